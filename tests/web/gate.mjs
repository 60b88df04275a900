// The parental gate's questions of a page opened with ?seed=N, as a grown-up would work them out
// from the card: the app logs neither question nor answer, so the test follows the same seeded
// generator the app's gate draws from (platform/core/random.cpp, parents/math_unlocker.cpp).
//
//   const gate = new SeededGate(seed);
//   gate.next()  // the answer of the question the gate shows now; call once per question shown

import { PNG } from 'pngjs';
import { compare } from './run.mjs';

const MASK64 = (1n << 64n) - 1n;

// PCG32 as the engine has it: one fixed stream, seeded by Seed(seed).
class Pcg32 {
  constructor(seed) {
    this.state = 0n;
    this.word();
    this.state = (this.state + BigInt(seed)) & MASK64;
    this.word();
  }

  word() {
    const old = this.state;
    this.state = (old * 6364136223846793005n + 1442695040888963407n) & MASK64;
    const xorshifted = Number((((old >> 18n) ^ old) >> 27n) & 0xffffffffn);
    const rot = Number(old >> 59n);
    return ((xorshifted >>> rot) | (xorshifted << ((32 - rot) & 31))) >>> 0;
  }

  // An int in [min, maxExclusive), rejecting the biased tail as the engine does.
  range(min, maxExclusive) {
    if (maxExclusive <= min) return min;
    const span = maxExclusive - min;
    const threshold = (2 ** 32 - span) % span;
    let w;
    do w = this.word(); while (w < threshold);
    return min + (w % span);
  }
}

function operate(op, a, b) {
  if (op === 2) return a - b;
  if (op === 3) return a * b;
  if (op === 4) return b !== 0 && a % b === 0 ? a / b : -123;
  return a + b;
}

export class SeededGate {
  constructor(seed) {
    // --seed N: the clock-seeded generators take words of the stream 0x5eed0000'00000000 | N; the
    // gate's is the run's first.
    const stream = new Pcg32((0x5eedn << 48n) | BigInt(seed));
    this.random = new Pcg32(BigInt(stream.word() & 0x7fffffff));
    this.answer = 0;
  }

  next() {
    const previous = this.answer;
    do this.answer = this.random.range(1, 9); while (this.answer === previous);
    const b = this.answer;
    const fits = {};
    const ops = [];
    for (let op = 1; op <= 4; ++op) {
      fits[op] = [];
      for (let a = 1; a <= 8; ++a) {
        const c = operate(op, a, b);
        const inRange = op === 2 || op === 4 ? c >= 0 : c <= 9;
        if (inRange && b !== a && b !== c) fits[op].push(a);
      }
      if (fits[op].length) ops.push(op);
    }
    const op = ops[this.random.range(0, ops.length)];
    this.random.range(0, fits[op].length);  // the first operand, shown on the card
    return b;
  }
}

// The gate's keypad at 1024x768 (CSS pixels from the top left): 1-5 on the upper row, 6-9 and 0
// below, and the confirm button.
export function gateDigit(d) {
  const index = d === 0 ? 9 : d - 1;
  return [262 + 100 * (index % 5), index < 5 ? 392 : 496];
}
const gateOk = [770, 444];

// Taps the parents' button on the main screen and waits until the gate's card covers the screen
// (the app says nothing about the gate on its console).
export async function openGate(t) {
  await t.settle();
  const before = PNG.sync.read(await t.page.screenshot());
  await t.tap(938, 84);  // parents
  const end = Date.now() + 30000;
  for (;;) {
    await t.settle();
    const d = compare(before, PNG.sync.read(await t.page.screenshot()));
    if (d.far > 0.25) return;
    t.expect(Date.now() < end, `the gate did not open (${(d.far * 100).toFixed(1)}% of the screen changed)`);
  }
}

// From the main screen of a page opened with ?seed=`seed` (its first gate of the run): the parents'
// button, then two right answers into the parents' area. `shot` names a picture of the gate.
export async function passGate(t, seed, shot) {
  const gate = new SeededGate(seed);
  let mark = t.logs.length;
  await openGate(t);
  if (shot) await t.shot(shot);
  for (let i = 0; i < 2; ++i) {
    mark = t.logs.length;
    await t.tap(...gateDigit(gate.next()));
    await t.tap(...gateOk);
  }
  await t.waitForLog(/scene 'ForParents' opened/, 60000, mark);
  const told = t.logs.filter((l) => /question|\? =/.test(l));
  t.expect(told.length === 0, `the console tells the gate's question: ${told.join('; ')}`);
}

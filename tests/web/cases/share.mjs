// A kept photo goes to the browser's share sheet where the browser can share files (phones and
// tablets). Headless Chromium has no share sheet, so the page gets one that records what it is
// handed: the photo as one JPEG file of the booth's name, and nothing else; no request leaves the
// page with it, and no download is started in its place.
const booth = [960, 60];     // the dress-up room's camera button
const shutter = [885, 323];
const keep = [885, 323];

// The browser's own stand-in camera, given without asking.
export const browserArgs = ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'];

export default async function (t) {
  const page = await t.open('?scene=Dressup&no-microphone', undefined, async (p) => {
    await p.evaluateOnNewDocument(() => {
      window.fhShared = [];
      window.fhDownloads = 0;
      navigator.canShare = (data) => !!(data && data.files && data.files.length);
      navigator.share = async (data) => {
        const files = [];
        for (const f of data.files || []) {
          const bytes = new Uint8Array(await f.arrayBuffer());
          files.push({ name: f.name, type: f.type, size: bytes.length, head: Array.from(bytes.slice(0, 3)),
            tail: Array.from(bytes.slice(-2)) });
        }
        window.fhShared.push({ keys: Object.keys(data), files });
      };
      // The fallback would click a download link: counted, and kept from leaving the page.
      const click = HTMLAnchorElement.prototype.click;
      HTMLAnchorElement.prototype.click = function () {
        if (this.download) { window.fhDownloads++; return; }
        click.call(this);
      };
    });
  });
  await t.waitForLog(/scene 'Dressup' opened/);
  await t.frames(60);

  let mark = t.logs.length;
  await t.tap(...booth);
  await t.waitForLog(/Camera authorization requested/, 20000, mark);
  await t.frames(120);
  await t.shot('booth');
  const sent = [];
  page.on('request', (r) => sent.push({ method: r.method(), url: r.url(), body: r.postData() || '' }));
  mark = t.logs.length;
  await t.tap(...shutter);
  await t.frames(30);
  await t.shot('shot');
  await t.tap(...keep);
  await t.waitForLog(/Gallery: "(Fernhollow\(.*\)\.jpg)" offered to the device \((.*)\)/, 20000, mark);
  await t.frames(30);

  const shared = await page.evaluate(() => window.fhShared);
  t.expect(shared.length === 1, `the share sheet was opened ${shared.length} times`);
  const [{ keys, files }] = shared;
  t.expect(keys.join() === 'files', `the share carries more than the photo: ${keys.join(', ')}`);
  t.expect(files.length === 1, `${files.length} files were shared`);
  const [f] = files;
  t.expect(/^Fernhollow\(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\)(_\d+)?\.jpg$/.test(f.name), `the file is named ${f.name}`);
  t.expect(f.type === 'image/jpeg', `the file's type is ${f.type}`);
  t.expect(f.head.join() === '255,216,255' && f.tail.join() === '255,217' && f.size > 2000,
    `the file is not a whole JPEG (${f.size} bytes, starts ${f.head}, ends ${f.tail})`);
  t.expect(t.logs.some((l) => /offered to the device \(share sheet\)/.test(l)), 'the log does not say share sheet');
  const downloads = await page.evaluate(() => window.fhDownloads);
  t.expect(downloads === 0, `a download was started as well (${downloads})`);
  const out = sent.filter((r) => r.method !== 'GET' || r.body);
  t.expect(out.length === 0, `requests with the photo's time: ${out.map((r) => `${r.method} ${r.url}`).join(', ')}`);
}

import puppeteer from 'puppeteer-core';
import fs from 'fs';
const [url, out, w, h, wait] = process.argv.slice(2);
const dir = fs.mkdtempSync('/tmp/chr-');
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox','--disable-gpu','--disable-quic','--no-first-run','--disable-background-networking','--disable-component-update','--disable-sync', `--user-data-dir=${dir}`]});
const page = await browser.newPage();
await page.setViewport({width: +w, height: +h});
page.on('console', m => console.log('console:', m.text()));
page.on('pageerror', e => console.log('pageerror:', e.message, e.stack));
await page.goto(url);
await new Promise(r => setTimeout(r, +wait));
await page.screenshot({path: out});
await browser.close();

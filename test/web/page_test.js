// SPDX-License-Identifier: MIT
// oildrop.html in headless Chromium, opened from a file:// URL, against the
// native programs of the same tree: the worked drops typed give the
// results `oildrop` writes for them, line for line; the example session,
// pasted and opened as a file, gives the report that `oildrop-report`
// writes, and its figure byte for byte, its CSV as near as the C libraries'
// pow allows; entries that are not
// numbers are marked at their field and give no drop; a session with a
// fault gives the reader's fault as `oildrop-report` states it. Throughout,
// the console has no error and no request leaves the page: every request
// but the page itself and data: and blob: URLs fails the test. Screenshots
// at 390x844 (a phone) and 1280x800 (a desktop), light and dark, are left
// in the screenshots directory for people to look at.
// Usage: node page_test.js --page oildrop.html --chromium PATH --oildrop PATH
//          --report PATH --session session.csv --screenshots DIR
'use strict';
const {spawnSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const {pathToFileURL} = require('url');
const puppeteer = require('puppeteer-core');

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) {
  options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
for (const name of ['page', 'chromium', 'oildrop', 'report', 'session', 'screenshots']) {
  if (!options[name]) {
    console.error(`page_test.js: --${name} is missing`);
    process.exit(2);
  }
}

const failures = [];
function expectEqual(what, expected, actual) {
  if (typeof expected === 'object' ? !Buffer.from(expected).equals(Buffer.from(actual))
                                   : expected !== actual) {
    failures.push(`${what}:\n  expected ${JSON.stringify(typeof expected === 'object' ?
        Buffer.from(expected).toString() : expected)}\n  actual   ${JSON.stringify(
        typeof actual === 'object' ? Buffer.from(actual).toString() : actual)}`);
  }
}
function expectTrue(what, condition) {
  if (!condition) {
    failures.push(what);
  }
}

// The CSV writes every bit of each charge, and the C libraries' pow may
// differ in the last bit (HACKING.md gives how often): each record as
// oildrop-report writes it, but the charge and the electron, which may be
// up to two units in the last place apart.
function expectCsv(what, expected, actual) {
  const records = (bytes) => Buffer.from(bytes).toString('latin1').split('\r\n');
  const bits = (text) => new BigInt64Array(new Float64Array([Number(text)]).buffer)[0];
  const want = records(expected);
  const got = records(actual);
  expectEqual(`${what}: records`, want.length, got.length);
  for (let i = 0; i < want.length; ++i) {
    const a = want[i].split(',');
    const b = (got[i] || '').split(',');
    const close = a.length === b.length && a.every((field, at) => {
      if (i === 0 || ![2, 4].includes(at)) {
        return field === b[at];
      }
      const apart = bits(field) - bits(b[at]);
      return apart >= -2n && apart <= 2n;
    });
    expectTrue(`${what}: record ${i} is ${JSON.stringify(got[i])}, not ${JSON.stringify(want[i])}`,
               close);
  }
}

// --- What the native programs write ---------------------------------------

function native(program, args, input) {
  const result = spawnSync(program, args, {input});
  if (result.error) {
    throw result.error;
  }
  return result;
}

// The worked drops of the calculator's tests and README.
const worked = [['200', '20'], ['100', '25'], ['300', '4'], ['1000', '40'], ['-200', '20']];
const captions = ['平衡电压voltage=', '下落时间time='];
const dialogue = native(options.oildrop, [], worked.map(([v, t]) => `${v}\n${t}\n`).join(''));
// After both prompts, each drop's three lines and an empty one.
const expectedDrops = dialogue.stdout.toString('utf8').split(captions[0] + captions[1])
    .slice(1).map((drop) => drop.split('\n\n')[0].split('\n'));
expectEqual('drops the native dialogue wrote', worked.length, expectedDrops.length);

const session = fs.readFileSync(options.session);
const expectedReport = native(options.report, [options.session]).stdout.toString('utf8');
const expectedCsv = native(options.report, ['--csv', options.session]).stdout;
const expectedSvg = native(options.report, ['--svg', '-', options.session]).stdout;
expectTrue('the native report is written', expectedReport.length > 0 && expectedSvg.length > 0);

const faulty = 'voltage,time\n151,18.4\n161,12,6\n';
const faultyRun = native(options.report, [], faulty);
const expectedFault = faultyRun.stderr.toString('utf8').split('\n')[0]
    .replace(/^oildrop-report: /, '');
expectTrue(`the native report refuses the faulty session (${expectedFault})`,
           faultyRun.status !== 0 && expectedFault.startsWith('-:3: '));

// --- The page ---------------------------------------------------------------

(async () => {
  const pageUrl = pathToFileURL(path.resolve(options.page)).href;
  const size = fs.statSync(options.page).size;
  expectTrue(`the page is under 400 KB (${size} bytes)`, size < 400 * 1024);

  const browser = await puppeteer.launch({
    executablePath: options.chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-default-apps', '--disable-sync'],
  });
  try {
    const page = await browser.newPage();
    // Not as a mobile device: a change of that reloads the page.
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 2});
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      const url = request.url();
      if (url === pageUrl || url.startsWith('data:') || url.startsWith('blob:')) {
        request.continue();
      } else {
        failures.push(`a request left the page: ${url}`);
        request.abort();
      }
    });
    page.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warn') {
        failures.push(`console ${message.type()}: ${message.text()}`);
      }
    });
    page.on('pageerror', (error) => failures.push(`page error: ${error.message}`));
    page.on('dialog', (dialog) => {
      failures.push(`a pop-up: ${dialog.message()}`);
      dialog.dismiss();
    });

    await page.goto(pageUrl, {waitUntil: 'load'});
    await page.waitForSelector('body[data-ready="true"]', {timeout: 30000});

    // The fields as the console asks for them, each with a numeric keypad.
    const fields = await page.evaluate(() => ['voltage', 'time'].map((id) => {
      const input = document.getElementById(id);
      const label = document.querySelector(`label[for="${id}"]`);
      return {text: label.textContent, inputmode: input.getAttribute('inputmode'),
              langs: [...label.querySelectorAll('[lang]')].map((span) => span.lang)};
    }));
    for (const [index, field] of fields.entries()) {
      expectEqual(`caption of field ${index}`, captions[index], field.text);
      expectEqual(`inputmode of field ${index}`, 'decimal', field.inputmode);
      expectEqual(`languages of caption ${index}`, 'zh-CN,en', field.langs.join(','));
    }

    // A drop typed as at the console: Enter after the voltage moves on,
    // Enter after the time gives the drop.
    async function typeDrop(voltage, time) {
      await page.click('#voltage');
      await page.keyboard.type(voltage);
      await page.keyboard.press('Enter');
      const focused = await page.evaluate(() => document.activeElement.id);
      expectEqual(`focus after Enter in the voltage ${voltage}`, 'time', focused);
      await page.keyboard.type(time);
      await page.keyboard.press('Enter');
    }
    const listed = () => page.$$eval('#drops li', (items) => items.map(
        (item) => [...item.querySelectorAll('.line')].map((line) => line.textContent)));

    for (const [voltage, time] of worked) {
      await typeDrop(voltage, time);
    }
    const shown = await listed();
    expectEqual('drops listed', worked.length, shown.length);
    for (let i = 0; i < worked.length; ++i) {
      // Newest first.
      expectEqual(`results of ${worked[i]}`, expectedDrops[i].join('\n'),
                  (shown[worked.length - 1 - i] || []).join('\n'));
    }

    // Entries that are not numbers: marked at their field, no drop.
    for (const [voltage, time, bad] of [['abc', '20', 'voltage'], ['200', '2O', 'time'],
                                        ['', '20', 'voltage'], ['200 20', '20', 'voltage']]) {
      await page.$eval('#voltage', (input) => { input.value = ''; });
      await page.$eval('#time', (input) => { input.value = ''; });
      await typeDrop(voltage, time);
      const marks = await page.evaluate(() => ['voltage', 'time'].map((id) => [
        document.getElementById(id).getAttribute('aria-invalid'),
        !document.getElementById(`${id}-fault`).hidden]));
      const expected = ['voltage', 'time'].map((id) => id === bad ? 'true,true' : 'false,false');
      expectEqual(`marks for ${JSON.stringify([voltage, time])}`, expected.join(' '),
                  marks.map((mark) => mark.join(',')).join(' '));
      expectEqual(`drops after ${JSON.stringify([voltage, time])}`, worked.length,
                  (await listed()).length);
    }
    await page.$eval('#voltage', (input) => { input.value = ''; });
    await page.$eval('#time', (input) => { input.value = ''; });
    // A number typed again takes the mark away.
    await typeDrop('102', '17.2');
    expectEqual('marks after a drop that reads', 'false false', await page.evaluate(
        () => ['voltage', 'time'].map((id) => document.getElementById(id)
            .getAttribute('aria-invalid')).join(' ')));
    expectEqual('drops after a drop that reads', worked.length + 1, (await listed()).length);

    // The pasted session: the report, the CSV and the figure of oildrop-report.
    async function shownReport() {
      return page.evaluate(async () => {
        const bytes = async (id) => [...new Uint8Array(
            await (await fetch(document.getElementById(id).href)).arrayBuffer())];
        return {table: document.getElementById('table').textContent,
                fault: document.getElementById('fault').hidden ? '' :
                    document.getElementById('fault').textContent,
                csv: await bytes('csv'), svg: await bytes('svg'),
                svgName: document.getElementById('svg').download};
      });
    }
    await page.$eval('#session', (area, text) => { area.value = text; }, session.toString('utf8'));
    await page.click('#make');
    let report = await shownReport();
    expectEqual('no fault for the pasted session', '', report.fault);
    expectEqual('report of the pasted session', expectedReport, report.table);
    expectCsv('CSV of the pasted session', expectedCsv, report.csv);
    expectEqual('SVG of the pasted session', expectedSvg, report.svg);

    // A fault, with its line, as oildrop-report states it.
    await page.$eval('#session', (area, text) => { area.value = text; }, faulty);
    await page.click('#make');
    expectEqual('fault of the faulty session', expectedFault,
                await page.$eval('#fault', (p) => (p.hidden ? '' : p.textContent)));
    expectTrue('no report beside the fault', await page.$eval('#result', (div) => div.hidden));

    // The session opened as a file, read in the page.
    const file = await page.$('#file');
    await file.uploadFile(path.resolve(options.session));
    await page.waitForFunction(() => !document.getElementById('result').hidden);
    report = await shownReport();
    expectEqual('report of the opened session', expectedReport, report.table);
    expectEqual('SVG of the opened session', expectedSvg, report.svg);
    expectEqual('name of the figure of the opened session',
                path.basename(options.session).replace(/\.[^.]*$/, '') + '.svg', report.svgName);

    // A phone's width, even 360 pixels, needs no sideways scrolling of the page.
    fs.mkdirSync(options.screenshots, {recursive: true});
    for (const width of [360, 390]) {
      await page.setViewport({width, height: 844, deviceScaleFactor: 2});
      const scroll = await page.evaluate(() => document.documentElement.scrollWidth);
      expectTrue(`the page fits ${width} pixels (${scroll} wide)`, scroll <= width);
    }
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({path: path.join(options.screenshots, 'oildrop-390x844.png')});
    await page.setViewport({width: 1280, height: 800});
    await page.screenshot({path: path.join(options.screenshots, 'oildrop-1280x800.png')});

    // The system's dark mode.
    const background = () => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    const light = await background();
    await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: 'dark'}]);
    const dark = await background();
    const brightness = (rgb) => rgb.match(/\d+/g).slice(0, 3).reduce((sum, c) => sum + Number(c), 0);
    expectTrue(`dark mode darkens the page (${light} -> ${dark})`,
               brightness(dark) < 150 && brightness(light) > 600);
    await page.screenshot({path: path.join(options.screenshots, 'oildrop-1280x800-dark.png')});
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 2});
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({path: path.join(options.screenshots, 'oildrop-390x844-dark.png')});

    // The clear button empties the list.
    await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: 'light'}]);
    expectEqual('drops before clear', worked.length + 1, (await listed()).length);
    await page.click('#clear');
    expectEqual('drops after clear', 0, (await listed()).length);
  } finally {
    await browser.close();
  }
  if (failures.length > 0) {
    console.error(failures.join('\n'));
    process.exit(1);
  }
  console.log(`oildrop.html (${size} bytes): the worked drops, the session's report, CSV and ` +
              `figure, the marks and the fault are those of the native programs; screenshots in ` +
              options.screenshots);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});

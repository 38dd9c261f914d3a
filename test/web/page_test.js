// SPDX-License-Identifier: MIT
// oildrop.html in headless Chromium, opened from a file:// URL, against the
// native programs of the same tree:
// - the worked drops typed give the results `oildrop` writes for them, line
//   for line, in the notebook's rows, numbered as the report numbers their
//   lines; entries read as the report reads a cell (units, full-width
//   digits, several timings averaged), and those that do not read say why
//   at their field and at their row, and give no drop; the rows survive a reload, can be edited, deleted and added,
//   and a clear can be undone;
// - the drops fill the report only over text they put there themselves,
//   else the page asks first;
// - the example session, pasted and opened as a file (whose text is then
//   shown), gives the report that `oildrop-report` writes: the result card,
//   the HTML table cell for cell, the summary line for line, the console
//   text, the figure byte for byte, and the CSV, made only when asked for,
//   as near as the C libraries' pow allows; focus moves to the card;
// - a session with doubtful drops shows each warning that `oildrop-report`
//   gives beside its row, and the row's exclude switch gives the report of
//   `--exclude` at once; the figure is drawn in the page, each flagged
//   point focusable and tappable with its reason, its text legible at 390
//   pixels;
// - the figure as PNG, made only when asked for, is the native SVG drawn;
//   printed, the report takes one or two A4 pages;
// - the apparatus constants, from the README's fall distances or typed,
//   give the report, figure, CSV and calculator rows of `oildrop-report`
//   with the same options, outlive a reload, and are refused where it
//   refuses them;
// - a list of charges gives the report of `oildrop-report --charges`;
// - the lines a session's reader does not take as drops or charges (a
//   comment line, a mean time that differs, a table across) are shown
//   above the table with their lines, as `oildrop-report` notes them on
//   standard error, a warning of a drop's line at its row too;
// - a session with a fault gives the reader's fault as `oildrop-report`
//   states it, with the pasted text named as such;
// - nothing in the report is wider than its box but the table and the
//   figure, whose boxes then show that they scroll; axe-core finds no
//   violation; without JavaScript the page says so and still has its
//   labels, and without WebAssembly or DecompressionStream it names what
//   is missing.
// Throughout, the console has no error and no request leaves the page:
// every request but the page itself and data: and blob: URLs fails the
// test. Screenshots at 390x844 (a phone) and 1280x800 (a desktop), light
// and dark, are left in the screenshots directory for people to look at.
// Usage: node page_test.js --page oildrop.html --chromium PATH --oildrop PATH
//          --report PATH --session session.csv --screenshots DIR
'use strict';
const {spawnSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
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

// The page's CSV writes every bit of each charge, and the C libraries' pow
// may differ in the last bit (HACKING.md gives how often): each record as
// `expected` has it, but a row's charge and electron, which may be up to two
// and three units in the last place apart, the bounds of web.charge_bits
// (the electron, a quotient of the charge, adds its own).
function expectCsv(what, expected, actual) {
  const records = (bytes) => Buffer.from(bytes).toString('utf8').split('\r\n');
  const bits = (text) => new BigInt64Array(new Float64Array([Number(text)]).buffer)[0];
  const want = records(expected);
  const got = records(actual);
  const rowsEnd = want.indexOf('');
  expectEqual(`${what}: records`, want.length, got.length);
  for (let i = 0; i < want.length; ++i) {
    const a = want[i].split(',');
    const b = (got[i] || '').split(',');
    const close = a.length === b.length && a.every((field, at) => {
      if (i === 0 || i >= rowsEnd || ![3, 5].includes(at)) {
        return field === b[at];
      }
      const apart = bits(field) - bits(b[at]);
      const bound = at === 3 ? 2n : 3n;
      return apart >= -bound && apart <= bound;
    });
    expectTrue(`${what}: record ${i} is ${JSON.stringify(got[i])}, not ${JSON.stringify(want[i])}`,
               close);
  }
}

// The JSON as oildrop-report --json writes it: every key, word, string,
// integer and line break byte for byte, and every number with a fraction or
// an exponent as written natively or, where the C libraries' pow, exp and
// log differ in the last bits (HACKING.md), within 1e-11 of it, relatively:
// the deviations in percent, differences of near numbers, carry those bits
// up by two orders. How many numbers differ, and by how much at most, is
// printed.
const jsonApart = [];
function expectJson(what, expected, actual) {
  const tokens = /"(?:[^"\\]|\\.)*"|-?\d[\d.eE+-]*/g;
  const lines = (bytes) => Buffer.from(bytes).toString('latin1').split('\n');
  const want = lines(expected);
  const got = lines(actual);
  expectEqual(`${what}: lines`, want.length, got.length);
  let differing = 0;
  let widest = 0;
  for (let i = 0; i < want.length; ++i) {
    const a = want[i].match(tokens) || [];
    const b = (got[i] || '').match(tokens) || [];
    const numeric = (token) => !token.startsWith('"');
    const shape = (line) => line.replace(tokens, (token) => (numeric(token) ? '#' : token));
    let close = shape(want[i]) === shape(got[i] || '') && a.length === b.length;
    for (let at = 0; close && at < a.length; ++at) {
      if (a[at] === b[at] || !numeric(a[at])) {
        continue;
      }
      const [x, y] = [Number(a[at]), Number(b[at])];
      const relative = Math.abs(x - y) / Math.max(Math.abs(x), Math.abs(y));
      close = /[.eE]/.test(a[at]) && /[.eE]/.test(b[at]) && relative <= 1e-11;
      differing += 1;
      widest = Math.max(widest, relative);
    }
    expectTrue(`${what}: line ${i + 1} is ${JSON.stringify(got[i])}, not ${JSON.stringify(want[i])}`,
               close);
  }
  jsonApart.push(`${what}: ${differing} numbers not as written natively, at most ${
    widest.toExponential(1)} apart`);
}

// --- What the native programs write ---------------------------------------

function native(program, args, input) {
  const result = spawnSync(program, args, {input});
  if (result.error) {
    throw result.error;
  }
  return result;
}

// The page's CSV as oildrop-report's outputs of the same session (`args`,
// its options and file, or `input`) give it: a header with the units; each
// record of --csv with the line of its row (--json's) before it; an empty
// record, then the result block, each line of the text report's summary as
// its label and its value after ": ", quoted as RFC 4180 quotes a field.
function pageCsv(args, input) {
  const records = native(options.report, ['--csv', ...args], input).stdout.toString('utf8')
      .split('\r\n');
  const lines = JSON.parse(native(options.report, ['--json', ...args], input).stdout).rows
      .map((row) => row.line);
  const text = native(options.report, args, input).stdout.toString('utf8').split('\n');
  const summary = text.slice(text.indexOf('') + 1).filter((line) => line !== '');
  const field = (value) => (/[",\r\n]/.test(value) ? `"${value.replace(/"/g, '""')}"` : value);
  const block = summary.map((line) => {
    const colon = line.indexOf(': ');
    return colon < 0 ? field(line) : `${field(line.slice(0, colon))},${field(line.slice(colon + 2))}`;
  });
  expectTrue(`the native CSV has a record for each row (${args.join(' ')})`,
             records.length === lines.length + 2 && records[lines.length + 1] === '');
  return Buffer.from(['line,voltage (V),time (s),electric_charge (C),number,electron (C)',
    ...lines.map((line, i) => `${line},${records[i + 1]}`), '', ...block, ''].join('\r\n'));
}

// The worked drops of the calculator's tests and README.
const worked = [['200', '20'], ['100', '25'], ['300', '4'], ['1000', '40'], ['-200', '20']];
const prompts = ['平衡电压voltage=', '下落时间time='];
// The lines that the native dialogue writes for each of `drops`: after
// both prompts, each drop's three lines and an empty one.
function dialogueLines(drops) {
  const dialogue = native(options.oildrop, [], drops.map(([v, t]) => `${v}\n${t}\n`).join(''));
  return dialogue.stdout.toString('utf8').split(prompts[0] + prompts[1])
      .slice(1).map((drop) => drop.split('\n\n')[0].split('\n'));
}
const expectedDrops = dialogueLines(worked);
expectEqual('drops the native dialogue wrote', worked.length, expectedDrops.length);

const session = fs.readFileSync(options.session);
const expectedReport = native(options.report, [options.session]).stdout.toString('utf8');
const expectedCsv = pageCsv([options.session]);
const expectedSvg = native(options.report, ['--svg', '-', options.session]).stdout;
expectTrue('the native report is written', expectedReport.length > 0 && expectedSvg.length > 0);

const faulty = 'voltage,time\n151,18.4\n161,12,6\n';
const faultyRun = native(options.report, [], faulty);
const pastedName = '粘贴的文本 pasted text';
const nativeFault = faultyRun.stderr.toString('utf8').split('\n')[0];
expectTrue(`the native report refuses the faulty session (${nativeFault})`,
           faultyRun.status !== 0 && nativeFault.startsWith('oildrop-report: -:3: '));
const expectedFault = nativeFault.replace(/^oildrop-report: -:/, `${pastedName}:`);

// The example session with an electron far out and between two counts
// (line 16) and a count too large to be decided (line 17): each warned of
// on standard error, after the notes that name its two comment lines.
const doubtful = `${session.toString('utf8')}140,15\n151,1.84\n`;
const doubtfulRun = native(options.report, [], doubtful);
const doubtfulErrors = doubtfulRun.stderr.toString('utf8').split('\n').filter((l) => l);
expectEqual('native notes of the comment lines', '1,2',
            doubtfulErrors.slice(0, 2)
                .map((line) => /^oildrop-report: -:(\d+): 跳过注释 /.exec(line))
                .map((match) => match && match[1]).join(','));
const expectedWarnings = doubtfulErrors.slice(2)
    .map((line) => /^oildrop-report: -:(\d+): warning: /.exec(line));
expectEqual('native warnings of the doubtful session', '16,16,17',
            expectedWarnings.map((match) => match && match[1]).join(','));
const nativeBetween = /the charge is (\S+) elementary charges, between the counts (\S+) and (\S+),/
    .exec(doubtfulRun.stderr.toString('utf8'));
expectTrue('the native report warns of a charge between two counts', nativeBetween !== null);
const doubtfulReport = doubtfulRun.stdout.toString('utf8');
const excludedReport = native(options.report, ['--exclude', '17'], doubtful).stdout.toString('utf8');
expectTrue('--exclude changes the native report', excludedReport !== doubtfulReport);

// The parts of a native text report: the table's header lines and rows as
// their cells, the summary's lines, the result from the mean and the
// status of the estimate from the charges alone.
function reportParts(text) {
  const lines = text.split('\n');
  const blank = lines.indexOf('');
  const cells = (line) => line.trim().split(/\s+/);
  const summary = lines.slice(blank + 1).filter((line) => line !== '');
  const after = (label) => {
    const line = summary.find((each) => each.startsWith(label));
    return line === undefined ? null : line.slice(label.length);
  };
  return {captions: cells(lines[0]), names: cells(lines[1]),
          rows: lines.slice(2, blank).map(cells), summary,
          result: after('结果(平均值) result (mean, each drop weighted alike): '),
          status: after('判定 status: ')};
}

// --- The page ---------------------------------------------------------------

let longestFrameGap = null;
// The times to a report, on the page and natively, as printed.
const timings = [];
(async () => {
  const pageUrl = pathToFileURL(path.resolve(options.page)).href;
  const size = fs.statSync(options.page).size;
  expectTrue(`the page is under 400 KB (${size} bytes)`, size < 400 * 1024);
  const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

  // Counts the service worker registrations that the page attempts.
  const registrationSpy = () => {
    window.registrationsAsked = 0;
    if (navigator.serviceWorker) {
      const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
      navigator.serviceWorker.register = (...args) => {
        window.registrationsAsked += 1;
        return register(...args);
      };
    }
  };

  const browser = await puppeteer.launch({
    executablePath: options.chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-default-apps', '--disable-sync'],
  });
  try {
    // The page with JavaScript on or off, and `without` (a global the page
    // needs of the browser) taken away, where given.
    async function openPage(javaScript, without) {
      const opened = await browser.newPage();
      await opened.setJavaScriptEnabled(javaScript);
      if (without) {
        await opened.evaluateOnNewDocument((name) => { delete window[name]; }, without);
      }
      await opened.evaluateOnNewDocument(registrationSpy);
      // Not as a mobile device: a change of that reloads the page.
      await opened.setViewport({width: 390, height: 844, deviceScaleFactor: 2});
      await opened.setRequestInterception(true);
      opened.on('request', (request) => {
        const url = request.url();
        if (url === pageUrl || url.startsWith('data:') || url.startsWith('blob:')) {
          request.continue();
        } else {
          failures.push(`a request left the page: ${url}`);
          request.abort();
        }
      });
      opened.on('console', (message) => {
        if (message.type() === 'error' || message.type() === 'warn') {
          failures.push(`console ${message.type()}: ${message.text()}`);
        }
      });
      opened.on('pageerror', (error) => failures.push(`page error: ${error.message}`));
      opened.on('dialog', (dialog) => {
        failures.push(`a pop-up: ${dialog.message()}`);
        dialog.dismiss();
      });
      await opened.goto(pageUrl, {waitUntil: 'load'});
      return opened;
    }

    // Without JavaScript the page says so, and its fields keep their labels.
    const bare = await openPage(false);
    const withoutScript = await bare.evaluate(() => {
      const note = document.querySelector('noscript');
      const label = (id) => document.querySelector(`label[for="${id}"]`).textContent;
      return {note: note ? note.textContent : '', voltage: label('voltage'), time: label('time')};
    });
    expectTrue(`without JavaScript the page says so (${withoutScript.note})`,
               withoutScript.note.includes('JavaScript') && withoutScript.note.includes('脚本'));
    expectEqual('voltage label without JavaScript', '平衡电压 voltage (V)', withoutScript.voltage);
    expectEqual('time label without JavaScript', '下落时间 time (s)', withoutScript.time);
    const shownNote = await bare.evaluate(() => {
      const note = document.getElementById('no-script');
      return note !== null && note.getBoundingClientRect().height > 0;
    });
    expectTrue('the note without JavaScript is shown', shownNote);
    await bare.close();

    // Without WebAssembly, or without the gzip that unpacks it, it says so
    // too, naming what is missing and nothing else.
    for (const [missing, other] of [['WebAssembly', 'DecompressionStream'],
                                    ['DecompressionStream', 'WebAssembly']]) {
      const noModule = await openPage(true, missing);
      await noModule.waitForSelector('body[data-ready="failed"]', {timeout: 30000});
      const moduleNote = await noModule.$eval('#no-module', (note) => (note.hidden ? '' :
        note.textContent));
      expectTrue(`without ${missing} the page says so (${moduleNote})`,
                 moduleNote.includes(missing) && !moduleNote.includes(other) &&
                 moduleNote.includes('浏览器') && moduleNote.includes('browser'));
      expectTrue(`without ${missing} nothing can be computed`,
                 await noModule.$eval('#compute', (button) => button.disabled));
      await noModule.close();
    }

    const page = await openPage(true);
    const ready = () => page.waitForSelector('body[data-ready="true"]', {timeout: 30000});
    await ready();
    // From a file, no service worker and no manifest: the page is all
    // there is (and every request fails the test).
    expectEqual('from a file: registrations, manifests, what is kept offline', '0 0 (none)',
                await page.evaluate(() => `${window.registrationsAsked} ${
                  document.querySelectorAll('link[rel="manifest"]').length} ${
                  document.body.dataset.offline ?? '(none)'}`));
    // A fresh notebook, whatever an earlier run left in this profile.
    await page.evaluate(() => localStorage.clear());
    await page.reload({waitUntil: 'load'});
    await ready();

    // What `action` starts, once the report it asks for is shown.
    async function made(action) {
      await page.evaluate(() => { document.body.dataset.report = 'asked'; });
      await action;
      await page.waitForFunction(() => document.body.dataset.report === 'done', {timeout: 60000});
    }

    async function axe(state) {
      const found = await page.evaluate(async (source) => {
        if (!window.axe) {
          // eslint-disable-next-line no-eval
          window.eval(source);
        }
        const result = await window.axe.run(document);
        return result.violations.map((violation) => `${violation.id}: ${violation.nodes.map(
            (node) => node.target.join(' ')).join(', ')}`);
      }, axeSource);
      expectEqual(`axe-core violations ${state}`, '', found.join('; '));
    }
    await axe('on a fresh page');

    // The fields with their units, each with a numeric keypad.
    const fields = await page.evaluate(() => ['voltage', 'time'].map((id) => {
      const input = document.getElementById(id);
      const label = document.querySelector(`label[for="${id}"]`);
      return {text: label.textContent, inputmode: input.getAttribute('inputmode'),
              langs: [...label.querySelectorAll('[lang]')].map((span) => span.lang)};
    }));
    for (const [index, field] of fields.entries()) {
      expectEqual(`caption of field ${index}`, ['平衡电压 voltage (V)', '下落时间 time (s)'][index],
                  field.text);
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
    // The notebook's rows, in order: the number, the entries, the results.
    const listed = () => page.$$eval('#drops li', (items) => items.map((item) => ({
      number: item.querySelector('.drop-number').textContent,
      voltage: item.querySelector('.drop-voltage').value,
      times: item.querySelector('.drop-times').value,
      lines: [...item.querySelectorAll('.line')].map((line) => line.textContent)})));
    function expectRows(what, drops, shown) {
      expectEqual(`${what}: rows`, drops.length, shown.length);
      const lines = dialogueLines(drops);
      for (let i = 0; i < drops.length; ++i) {
        const row = shown[i] || {lines: []};
        expectEqual(`${what}: row ${i + 1}`, `${i + 1} ${drops[i].join(' ')}`,
                    `${row.number} ${row.voltage} ${row.times}`);
        // The dialogue's "电荷电压electric_charge=v" as "电荷电压 electric_charge: v C".
        const labelled = lines[i].map((line, at) => line.replace(
            /^([^\x00-\x7f]*)([^=]*)=(.*)$/, '$1 $2: $3') + [' C', '', ' C'][at]);
        expectEqual(`${what}: results of ${drops[i]}`, labelled.join('\n'), row.lines.join('\n'));
      }
    }

    for (const [voltage, time] of worked) {
      await typeDrop(voltage, time);
    }
    expectRows('the worked drops typed', worked, await listed());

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
    let drops = [...worked, ['102', '17.2']];
    expectRows('after a drop that reads', drops, await listed());

    // The drops outlive a reload.
    await page.reload({waitUntil: 'load'});
    await ready();
    expectRows('after a reload', drops, await listed());

    // A row edited in place, one deleted, one added with several timings.
    async function setField(row, which, text) {
      const selector = `#drops li:nth-child(${row}) .${which}`;
      await page.$eval(selector, (input) => { input.value = ''; });
      await page.type(selector, text);
    }
    await setField(2, 'drop-times', '26.5');
    drops[1] = ['100', '26.5'];
    expectRows('after an edit', drops, await listed());
    await page.click('#drops li:nth-child(4) .remove');
    drops.splice(3, 1);
    expectRows('after a delete', drops, await listed());
    await page.click('#add-row');
    expectEqual('focus after add a row', 'drop-voltage',
                await page.evaluate(() => document.activeElement.className));
    expectEqual('nothing said of a row just added', '', await page.$eval(
        '#drops li:last-child .drop-results', (results) => results.textContent));
    // Entries read as the report reads a cell: each row gives what the
    // dialogue writes for the plain drop, or says why it gives none.
    const unread = '无法读作数字 not read as a number: ';
    const entries = [
      {name: 'units after the numbers', voltage: '200V', times: '20 s', plain: ['200', '20']},
      {name: 'full-width digits', voltage: '２００', times: '２０．５', plain: ['200', '20.5']},
      {name: 'three timings, their mean', voltage: '180', times: '11.25 11.5 11.75',
       plain: ['180', '11.5']},
      {name: 'timings separated by 、 with units', voltage: '-200 V', times: '19.5s、20.5s',
       plain: ['-200', '20']},
      {name: 'a number too small for a double', voltage: '1e-400', times: '20',
       plain: ['1e-400', '20']},
      {name: 'hexadecimal', voltage: '0x10', times: '20',
       fault: `${unread}"0x10" is not a number -- write it as a decimal number, such as 21.60`},
      {name: 'inf', voltage: '200', times: 'inf',
       fault: `${unread}"inf" is not a number -- write it as a decimal number, such as 21.60`},
      {name: 'nan among timings', voltage: '200', times: '20 nan',
       fault: `${unread}"nan" is not a number in "20 nan" -- write it as a decimal number, ` +
              'such as 21.60'},
      {name: 'a letter O', voltage: '18O', times: '20',
       fault: `${unread}"18O" is not a number -- a letter O for a zero?`},
      {name: 'beyond a double', voltage: '1e999', times: '20',
       fault: `${unread}"1e999" is beyond the range of a double -- check its exponent`},
      {name: 'two voltages', voltage: '200 210', times: '20',
       fault: '只能填一个电压 one voltage only: "200 210" holds more than one number -- give ' +
              'the drop its one balancing voltage'},
      {name: 'no timing', voltage: '200', times: ' s',
       fault: `${unread}"s" is not a number -- write it as a decimal number, such as 21.60`},
      {name: 'an empty voltage', voltage: ' ', times: '20',
       fault: '未填数字 empty -- type a number, such as 21.60'},
      {name: 'timings whose mean is too large', voltage: '200', times: '1.7e308 1.7e308',
       fault: '平均值超出范围 the mean of these timings is beyond the range of a double -- ' +
              'check their exponents'},
    ];
    const last = drops.length + 1;
    for (const entry of entries) {
      await setField(last, 'drop-voltage', entry.voltage);
      await setField(last, 'drop-times', entry.times);
      const shown = await page.$eval(`#drops li:nth-child(${last})`, (item) => ({
        fault: [...item.querySelectorAll('.entry-fault')].map((p) => p.textContent).join('|'),
        lines: [...item.querySelectorAll('.line')].map((line) => line.textContent)}));
      if (entry.fault) {
        expectEqual(`${entry.name}: why not, at its row`, entry.fault, shown.fault);
        expectEqual(`${entry.name}: no result`, 0, shown.lines.length);
      } else {
        const labelled = dialogueLines([entry.plain])[0].map((line, at) => line.replace(
            /^([^\x00-\x7f]*)([^=]*)=(.*)$/, '$1 $2: $3') + [' C', '', ' C'][at]);
        expectEqual(`${entry.name}: no fault`, '', shown.fault);
        expectEqual(`${entry.name}: the results`, labelled.join('\n'), shown.lines.join('\n'));
      }
    }
    // The calculator's own fields say the same, and take several timings.
    for (const entry of entries.filter((each) => each.fault)) {
      await page.$eval('#voltage', (input) => { input.value = ''; });
      await page.$eval('#time', (input) => { input.value = ''; });
      await typeDrop(entry.voltage, entry.times);
      const said = await page.evaluate(() => ['voltage', 'time'].map((id) => {
        const fault = document.getElementById(`${id}-fault`);
        return fault.hidden ? '' : fault.textContent;
      }).filter((text) => text).join('|'));
      expectEqual(`${entry.name}: why not, at the field`, entry.fault, said);
    }
    await page.$eval('#voltage', (input) => { input.value = ''; });
    await page.$eval('#time', (input) => { input.value = ''; });
    await setField(last, 'drop-voltage', '180');
    await setField(last, 'drop-times', '11.25 11.5 11.75');
    await page.reload({waitUntil: 'load'});
    await ready();
    const kept = await listed();
    expectEqual('rows kept after edits and a reload', drops.length + 1, kept.length);
    expectRows('the edits after a reload', drops, kept.slice(0, drops.length));

    // Clear, then undo.
    await page.click('#clear');
    expectEqual('rows after clear', 0, (await listed()).length);
    expectTrue('the undo is offered', await page.$eval('#undo-bar', (bar) => !bar.hidden));
    await page.reload({waitUntil: 'load'});
    await ready();
    expectEqual('rows after clear and a reload', 0, (await listed()).length);
    await page.click('#undo');
    const undone = await listed();
    expectEqual('rows after undo', drops.length + 1, undone.length);
    expectRows('the rows undone', drops, undone.slice(0, drops.length));
    expectTrue('no undo once undone', await page.$eval('#undo-bar', (bar) => bar.hidden));

    // The report from the drops: its line numbers are the rows' numbers.
    const shownTable = () => page.evaluate(() => {
      const cells = (row) => [...row.children].map((cell) => cell.textContent);
      return {
        zh: [...document.querySelectorAll('#rows thead th .zh')].map((span) => span.textContent),
        names: [...document.querySelectorAll('#rows thead th .name')].map((s) => s.textContent),
        rows: [...document.querySelectorAll('#rows tbody tr.drop-row')].map(
            (row) => cells(row).slice(1)),
        headers: [...document.querySelectorAll('#rows tbody tr.drop-row > th')].map(
            (cell) => `${cell.getAttribute('scope')} ${cell.cellIndex}`),
      };
    });
    await made(page.click('#from-drops'));
    const filled = await page.$eval('#session', (area) => area.value);
    const fromDrops = reportParts(native(options.report, [], filled).stdout.toString('utf8'));
    let table = await shownTable();
    expectEqual('line numbers of the report from the drops',
                kept.map((row) => row.number).join(' '),
                table.rows.map((row) => row[0]).join(' '));
    expectEqual('the table from the drops', JSON.stringify(fromDrops.rows),
                JSON.stringify(table.rows));
    expectEqual('captions of the table from the drops, repeated timings among them',
                fromDrops.captions.join(' '), table.zh.slice(1).join(' '));
    expectEqual('names of the table from the drops', fromDrops.names.join(' '),
                table.names.slice(1).join(' '));
    expectTrue(`the drops' table has the columns of repeated timings (${fromDrops.names})`,
               fromDrops.names.includes('sd'));
    expectEqual('row headers', table.rows.map(() => 'row 1').join(', '), table.headers.join(', '));

    // Filling from the drops asks before it replaces pasted text.
    const pasted = 'voltage time\n151 18.4\n161 12.6\n';
    await page.$eval('#session', (area, text) => { area.value = text; }, pasted);
    await page.click('#from-drops');
    expectTrue('the page asks before it replaces pasted text',
               await page.$eval('#replace-ask', (ask) => !ask.hidden));
    await page.click('#replace-no');
    expectEqual('pasted text kept', pasted, await page.$eval('#session', (area) => area.value));
    await page.click('#from-drops');
    await made(page.click('#replace-yes'));
    expectEqual('pasted text replaced when asked', filled,
                await page.$eval('#session', (area) => area.value));
    // The text box outlives a reload too, still known as the drops' own.
    await page.reload({waitUntil: 'load'});
    await ready();
    expectEqual('the text box after a reload', filled,
                await page.$eval('#session', (area) => area.value));
    await made(page.click('#from-drops'));
    expectTrue('the drops\' own text replaced without asking',
               await page.$eval('#replace-ask', (ask) => ask.hidden));

    // The pasted session: the report, the CSV and the figure of oildrop-report.
    async function shownReport() {
      return page.evaluate(async () => {
        const $ = (id) => document.getElementById(id);
        const bytes = async (url) => [...new Uint8Array(await (await fetch(url)).arrayBuffer())];
        const csvBefore = $('csv').getAttribute('href');
        const jsonBefore = $('json').getAttribute('href');
        // The click makes the CSV or the JSON; the download itself is held
        // back.
        if (!window.holding) {
          document.addEventListener('click', (event) => {
            if (event.target.closest('#csv, #json, #charges-json')) {
              event.preventDefault();
            }
          });
          window.holding = true;
        }
        $('csv').click();
        $('json').click();
        $('console').open = true;
        while (!$('csv').href || !$('json').href || $('table').textContent === '') {
          await new Promise((resolve) => setTimeout(resolve, 10));
        }
        return {console: $('table').textContent,
                card: $('card-value').textContent,
                relative: $('card-relative').textContent,
                status: $('card-status').textContent,
                summary: [...$('summary').children].map((line) => line.textContent),
                fault: $('fault').hidden ? '' : $('fault-text').textContent,
                csvBefore, csv: await bytes($('csv').href), jsonBefore,
                json: await bytes($('json').href), jsonName: $('json').download,
                svg: await bytes($('svg').href),
                svgName: $('svg').download, focused: document.activeElement.id,
                announced: $('announce').textContent,
                figure: $('figure-text').textContent, text: $('session').value};
      });
    }
    function expectReport(what, expectedText, shown, shownCells) {
      const want = reportParts(expectedText);
      expectEqual(`${what}: console text`, expectedText, shown.console);
      expectEqual(`${what}: card`, want.result, `${shown.card}, ${shown.relative}`);
      expectTrue(`${what}: status on the card (${shown.status})`,
                 shown.status.endsWith(`: ${want.status}`));
      expectEqual(`${what}: summary`, want.summary.join('\n'), shown.summary.join('\n'));
      expectEqual(`${what}: captions`, want.captions.join(' '), shownCells.zh.slice(1).join(' '));
      expectEqual(`${what}: names`, want.names.join(' '), shownCells.names.slice(1).join(' '));
      expectEqual(`${what}: table`, JSON.stringify(want.rows), JSON.stringify(shownCells.rows));
    }
    await page.$eval('#session', (area, text) => { area.value = text; }, session.toString('utf8'));
    await made(page.click('#make'));
    let report = await shownReport();
    expectEqual('no fault for the pasted session', '', report.fault);
    expectReport('the pasted session', expectedReport, report, await shownTable());
    expectEqual('no CSV before it is asked for', '(none)', report.csvBefore ?? '(none)');
    expectCsv('CSV of the pasted session', expectedCsv, report.csv);
    const csvText = Buffer.from(report.csv).toString('utf8');
    expectTrue(`the CSV gives the first drop with its line and the result with its label (${
      csvText.slice(0, 200)})`, csvText.includes('\r\n4,151,18.4,') &&
        csvText.includes('\r\n"结果(平均值) result (mean, each drop weighted alike)",' +
                         `"${reportParts(expectedReport).result}"\r\n`));
    expectEqual('no JSON before it is asked for', '(none)', report.jsonBefore ?? '(none)');
    expectJson('JSON of the pasted session',
               native(options.report, ['--json', options.session]).stdout, report.json);
    expectEqual('SVG of the pasted session', expectedSvg, report.svg);
    expectEqual('focus after the report', 'card', report.focused);
    expectTrue(`the result announced (${report.announced})`,
               report.announced.includes(report.card));
    expectTrue(`the figure described, its panels and the result (${report.figure})`,
               report.figure.includes('three panels') && report.figure.includes(report.card));

    // Copy gives the result line as the report writes it; the browser's
    // clipboard is stood in for, which a headless browser keeps to itself.
    await page.evaluate(() => Object.defineProperty(navigator, 'clipboard', {value: {
      writeText: async (text) => { window.copiedText = text; }}}));
    await page.click('#copy');
    await page.waitForFunction(() => document.getElementById('copied').textContent !== '');
    expectEqual('the result copied', reportParts(expectedReport).result,
                await page.evaluate(() => window.copiedText));
    expectEqual('the copy said', '已复制 copied', await page.$eval('#copied', (s) => s.textContent));

    // The figure as PNG, made only when asked for: the SVG that
    // oildrop-report writes, drawn at twice its size, pixel for pixel.
    const png = await page.evaluate(async (svgBytes) => {
      const $ = (id) => document.getElementById(id);
      const before = $('png').getAttribute('href');
      document.addEventListener('click', (event) => {
        if (event.target.closest('#png')) {
          event.preventDefault();
        }
      });
      $('png').click();
      while (!$('png').href) {
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
      const made = await (await fetch($('png').href)).blob();
      const head = [...new Uint8Array(await made.slice(0, 8).arrayBuffer())];
      const bitmap = await createImageBitmap(made);
      const pixels = (source, width, height) => {
        const canvas = document.createElement('canvas');
        Object.assign(canvas, {width, height});
        const context = canvas.getContext('2d');
        context.drawImage(source, 0, 0, width, height);
        return context.getImageData(0, 0, width, height).data;
      };
      const got = pixels(bitmap, bitmap.width, bitmap.height);
      const image = new Image();
      image.src = URL.createObjectURL(new Blob([new Uint8Array(svgBytes)], {type: 'image/svg+xml'}));
      await image.decode();
      const [width, height] = [image.naturalWidth * 2, image.naturalHeight * 2];
      const want = pixels(image, width, height);
      let differ = want.length === got.length ? 0 : want.length;
      let inked = 0;
      for (let i = 0; i < want.length && differ === 0; ++i) {
        differ += want[i] === got[i] ? 0 : 1;
        inked += i % 4 === 0 && got[i] < 128 ? 1 : 0;
      }
      return {before, head: head.join(' '), size: `${bitmap.width}x${bitmap.height}`,
              wantSize: `${width}x${height}`, differ, inked, name: $('png').download};
    }, [...expectedSvg]);
    expectEqual('no PNG before it is asked for', '(none)', png.before ?? '(none)');
    expectEqual('the PNG is a PNG', '137 80 78 71 13 10 26 10', png.head);
    expectEqual('the PNG at twice the size of the SVG', png.wantSize, png.size);
    expectEqual('pixels of the PNG unlike the native SVG drawn', 0, png.differ);
    expectTrue(`the PNG is no blank (${png.inked} dark pixels)`, png.inked > 10000);
    expectEqual('name of the PNG', 'oildrop.png', png.name);

    // The print view: the result, the table and the figure, on one or two
    // A4 pages; the print button asks the browser to print.
    const pdf = await page.pdf({format: 'A4', printBackground: true});
    const pages = (Buffer.from(pdf).toString('latin1').match(/\/Type\s*\/Page(?![a-z])/g) || []).length;
    expectTrue(`the printed report on one or two A4 pages (${pages})`, pages >= 1 && pages <= 2);
    fs.mkdirSync(options.screenshots, {recursive: true});
    fs.writeFileSync(path.join(options.screenshots, 'oildrop-print.pdf'), pdf);
    await page.emulateMediaType('print');
    await page.setViewport({width: 794, height: 1123});
    const printed = await page.evaluate(() => ['card', 'rows', 'summary', 'figure', 'calculator',
                                               'session', 'console', 'csv']
        .filter((id) => document.getElementById(id).getClientRects().length > 0).join(' '));
    expectEqual('what the print view shows', 'card rows summary figure', printed);
    await page.screenshot({path: path.join(options.screenshots, 'oildrop-print.png'),
                           fullPage: true});
    await page.emulateMediaType(null);
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 2});
    await page.evaluate(() => {
      window.printed = 0;
      window.print = () => { window.printed += 1; };
    });
    await page.click('#print');
    expectEqual('the print button prints', 1, await page.evaluate(() => window.printed));

    // Warnings beside their rows, and the exclude switch.
    await page.$eval('#session', (area, text) => { area.value = text; }, doubtful);
    await made(page.click('#make'));
    report = await shownReport();
    expectReport('the doubtful session', doubtfulReport, report, await shownTable());
    const notes = await page.evaluate(() => [...document.querySelectorAll('#rows tr.note-row')]
        .map((row) => ({of: row.dataset.noteOf,
                        after: row.previousElementSibling.dataset.line,
                        warnings: [...row.querySelectorAll('.warning')].map((w) => w.textContent),
                        langs: [...new Set([...row.querySelectorAll('.warning [lang]')]
                            .map((span) => span.lang))].sort().join(',')})));
    expectEqual('rows with a note', '16 17', notes.map((note) => note.of).join(' '));
    for (const note of notes) {
      expectEqual(`the note of line ${note.of} is beside it`, note.of, note.after);
      expectEqual(`warnings of line ${note.of}`,
                  expectedWarnings.filter((match) => match && match[1] === note.of).length,
                  note.warnings.length);
      expectEqual(`languages of the warning of line ${note.of}`, 'en,zh-CN', note.langs);
    }
    expectTrue(`line 16 is far from the median (${notes[0] && notes[0].warnings})`,
               notes[0] && /median/.test(notes[0].warnings[0]) && /typo/.test(notes[0].warnings[0]));
    const between = (notes[0] && notes[0].warnings[1]) || '';
    expectTrue(`line 16 lies between two counts, as the native report says (${between})`,
               nativeBetween !== null && /neither count is sure/.test(between) &&
               between.includes(`the charge is ${nativeBetween[1]} `) &&
               between.includes(`between the counts ${nativeBetween[2]} ${nativeBetween[3]}`) &&
               /apparatus constants/.test(between) && /exclude/.test(between));
    expectTrue(`line 17's count cannot be decided (${notes[1] && notes[1].warnings})`,
               notes[1] && /cannot be decided/.test(notes[1].warnings[0]) &&
               /smaller drop/.test(notes[1].warnings[0]));
    expectTrue(`the figure names the doubtful drops (${report.figure})`,
               report.figure.includes('16, 17'));

    // The figure drawn in the page, the SVG of oildrop-report: each flagged
    // point focusable and tappable, showing why it is flagged and its
    // row's warnings; its smallest labels legible on a phone.
    const drawnOf = (text) => ({
      circles: (text.match(/<circle /g) || []).length,
      texts: (text.match(/<text /g) || []).length,
      // The rings' titles and the doubtful arrows' of the drops past the
      // count axis.
      flagged: [...text.matchAll(
          /(?:<circle [^>]*>|<path class='doubtful'[^>]*>)<title>(line (\d+)[: ][^<]*)<\/title>/g)]
          .map((m) => m[1]),
    });
    const doubtfulSvg = native(options.report, ['--svg', '-'], doubtful).stdout.toString('utf8');
    const wantDrawn = drawnOf(doubtfulSvg);
    const inline = await page.evaluate(() => {
      const svg = document.querySelector('#figure > svg');
      return {images: document.querySelectorAll('#result img').length, svg: svg !== null,
              circles: svg ? svg.querySelectorAll('circle:not(.target)').length : 0,
              texts: svg ? svg.querySelectorAll('text').length : 0,
              points: [...document.querySelectorAll('#figure .point')].map((point) =>
                `${point.dataset.line} ${point.getAttribute('tabindex')} ` +
                `${point.getAttribute('role')}`)};
    });
    expectEqual('the figure is in the page, not an image', 'true 0',
                `${inline.svg} ${inline.images}`);
    expectEqual('circles and texts of the figure in the page', `${wantDrawn.circles} ` +
                `${wantDrawn.texts}`, `${inline.circles} ${inline.texts}`);
    expectEqual('the flagged points, each focusable',
                wantDrawn.flagged.map((said) => `${/\d+/.exec(said)[0]} 0 button`).join(', '),
                inline.points.join(', '));
    const pointSays = () => page.$eval('#figure-point', (note) => (note.hidden ? '' :
      note.textContent));
    expectEqual('nothing said of a point before one is chosen', '', await pointSays());
    // Focused from the keyboard: Tab from the figure's box.
    await page.focus('#figure');
    await page.keyboard.press('Tab');
    const focusedPoint = await page.evaluate(() => document.activeElement.dataset.line);
    let said = await pointSays();
    expectEqual('Tab from the figure goes to its first flagged point', '16', focusedPoint);
    expectTrue(`the first point says why it is flagged, and its warnings (${said})`,
               said.startsWith(wantDrawn.flagged[0]) && /median/.test(said) &&
               /neither count is sure/.test(said) && /typo/.test(said));
    // Tapped (clicked) where the phone shows it.
    await page.$eval('#figure .point[data-line="17"]', (point) => point.scrollIntoView(
        {block: 'center', inline: 'center'}));
    await (await page.$('#figure .point[data-line="17"] .target')).click();
    said = await pointSays();
    expectTrue(`the second point, tapped, says why (${said})`,
               said.startsWith(wantDrawn.flagged[1]) && /cannot be decided/.test(said));
    const legible = await page.evaluate(() => {
      const svg = document.querySelector('#figure > svg');
      const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
      return Math.min(...[...svg.querySelectorAll('text')].map((text) =>
        parseFloat(getComputedStyle(text).fontSize) * scale));
    });
    expectTrue(`the figure's smallest text at 390 pixels (${legible.toFixed(1)} px)`,
               legible >= 10);
    fs.mkdirSync(options.screenshots, {recursive: true});
    await page.$eval('#figure', (box) => { box.scrollLeft = 0; });
    await (await page.$('#result figure')).screenshot(
        {path: path.join(options.screenshots, 'oildrop-390x844-figure.png')});
    await axe('with warnings in the report');
    await made(page.click('tr[data-line="17"] .exclude'));
    report = await shownReport();
    expectReport('line 17 excluded', excludedReport, report, await shownTable());
    expectJson('line 17 excluded: the JSON',
               native(options.report, ['--json', '--exclude', '17'], doubtful).stdout, report.json);
    expectTrue(`the new result announced (${report.announced})`,
               report.announced.includes(reportParts(excludedReport).result.split(',')[0]));
    expectTrue('the switch keeps its focus and is on', await page.evaluate(() =>
      document.activeElement.matches('tr[data-line="17"] .exclude') &&
          document.activeElement.checked));
    await made(page.click('tr[data-line="17"] .exclude'));
    report = await shownReport();
    expectEqual('line 17 taken back', doubtfulReport, report.console);

    // The apparatus: a fall distance from the README's table, or constants
    // typed, give the report of oildrop-report with the same options, named
    // on the card and in the summary; the calculator's rows compute with
    // them; they outlive a reload; constants that oildrop-report refuses
    // the page refuses, at their field, in the report and in the rows.
    const apparatusLabel = '仪器常数 apparatus constants: ';
    const namedLine = (text) => text.split('\n').find((line) => line.startsWith(apparatusLabel)) ||
        null;
    // What `action` changes, once the report made again shows `want` (the
    // apparatus line of the native report, or null for none) on its card.
    async function applied(action, want) {
      await page.evaluate(() => { document.body.dataset.report = 'asked'; });
      await action();
      try {
        await page.waitForFunction((line) => {
          const named = document.getElementById('card-apparatus');
          return document.body.dataset.report === 'done' &&
              !document.getElementById('result').hidden &&
              (line === null ? named.hidden : !named.hidden && named.textContent === line);
        }, {timeout: 30000}, want);
      } catch (error) {
        failures.push(`the report made again never named the constants as ${want}: ${error}`);
      }
    }
    // A constant typed over what its field holds, then the field left.
    async function typeConstant(id, text) {
      await page.click(`#${id}`, {clickCount: 3});
      await page.keyboard.press('Backspace');
      await page.keyboard.type(text);
      await page.keyboard.press('Tab');
    }
    // Each notebook row's charge, number and electron against the native
    // report's table of the same drops with `args`.
    async function expectNotebookWith(what, args) {
      const rows = await listed();
      const text = rows.map((row) => `${row.voltage} ${row.times}`).join('\n') + '\n';
      const want = reportParts(native(options.report, args, text).stdout.toString('utf8'));
      const at = ['electric_charge', 'number', 'electron'].map((name) => want.names.indexOf(name));
      expectEqual(`${what}: rows`, want.rows.length, rows.length);
      rows.forEach((row, i) => {
        expectEqual(`${what}: drop ${i + 1}`, at.map((cell) => (want.rows[i] || [])[cell]).join(' '),
                    row.lines.map((line) => (/: (\S+)/.exec(line) || [])[1]).join(' '));
      });
    }
    await page.$eval('#session', (area, text) => { area.value = text; }, session.toString('utf8'));
    await made(page.click('#make'));
    await page.click('#apparatus > summary');
    expectEqual('the apparatus at first', '仪器常数 apparatus constants: 默认 default',
                await page.$eval('#apparatus > summary', (summary) => summary.textContent));
    // Each step changes one setting, from the one before it.
    const settings = [
      {name: '1.5 mm from the table', distance: '1.5',
       args: ['--charge-constant', '9.273e-15', '--correction-coefficient', '0.02265']},
      {name: '2.0 mm from the table', distance: '2.0',
       args: ['--charge-constant', '1.428e-14', '--correction-coefficient', '0.01961']},
      {name: 'back to the default', distance: '', args: []},
      {name: 'a charge constant typed, with a plus', field: 'charge-constant', text: '+7.1e-15',
       args: ['--charge-constant', '+7.1e-15']},
      {name: 'a correction coefficient typed beside it', field: 'correction-coefficient',
       text: '0.03', args: ['--charge-constant', '+7.1e-15', '--correction-coefficient', '0.03']},
    ];
    for (const setting of settings) {
      const wantText = native(options.report, [...setting.args, options.session]).stdout
          .toString('utf8');
      expectTrue(`${setting.name}: the native report names the constants given`,
                 (namedLine(wantText) === null) === (setting.args.length === 0));
      await applied(async () => {
        if (setting.field === undefined) {
          await page.focus('#fall-distance');
          await page.select('#fall-distance', setting.distance);
        } else {
          await typeConstant(setting.field, setting.text);
        }
      }, namedLine(wantText));
      report = await shownReport();
      expectReport(`${setting.name}: the report`, wantText, report, await shownTable());
      expectEqual(`${setting.name}: the figure`,
                  native(options.report, [...setting.args, '--svg', '-', options.session]).stdout,
                  report.svg);
      expectCsv(`${setting.name}: the CSV`, pageCsv([...setting.args, options.session]),
                report.csv);
      expectJson(`${setting.name}: the JSON`,
                 native(options.report, [...setting.args, '--json', options.session]).stdout,
                 report.json);
      expectEqual(`${setting.name}: the card names them`,
                  namedLine(wantText) === null ? '' : namedLine(wantText),
                  await page.$eval('#card-apparatus', (line) => (line.hidden ? '' :
                    line.textContent)));
      // The report made again leaves the focus where the student is.
      const focused = await page.evaluate(() => document.activeElement.id);
      expectTrue(`${setting.name}: focus stays with the settings (${focused})`,
                 setting.field === undefined ? focused === 'fall-distance' : focused !== 'card');
      await expectNotebookWith(`${setting.name}: the calculator`, setting.args);
    }
    fs.mkdirSync(options.screenshots, {recursive: true});
    await page.$eval('#apparatus', (details) => details.scrollIntoView());
    await page.screenshot({path: path.join(options.screenshots, 'oildrop-390x844-apparatus.png')});
    const ownArgs = settings[settings.length - 1].args;
    // An exclusion with them is oildrop-report's --exclude with them.
    await made(page.click('tr[data-line="5"] .exclude'));
    await made(page.click('tr[data-line="7"] .exclude'));
    report = await shownReport();
    expectEqual('an exclusion with the constants typed',
                native(options.report, [...ownArgs, '--exclude', '5', '--exclude', '7',
                                        options.session]).stdout.toString('utf8'),
                report.console);
    expectJson('an exclusion with the constants typed: the JSON',
               native(options.report, [...ownArgs, '--json', '--exclude', '5', '--exclude', '7',
                                       options.session]).stdout, report.json);
    await made(page.click('tr[data-line="7"] .exclude'));
    await made(page.click('tr[data-line="5"] .exclude'));
    // They outlive a reload, and the report made then uses them.
    await page.reload({waitUntil: 'load'});
    await ready();
    expectEqual('the apparatus after a reload', 'other +7.1e-15 0.03', await page.evaluate(() =>
      ['fall-distance', 'charge-constant', 'correction-coefficient']
          .map((id) => document.getElementById(id).value).join(' ')));
    await expectNotebookWith('the calculator after a reload', ownArgs);
    await page.$eval('#session', (area, text) => { area.value = text; }, session.toString('utf8'));
    await made(page.click('#make'));
    expectEqual('the report after a reload',
                native(options.report, [...ownArgs, options.session]).stdout.toString('utf8'),
                (await shownReport()).console);
    // Refused here as oildrop-report refuses them.
    await page.click('#apparatus > summary');
    for (const refused of ['abc', '0', '-7.1e-15', '+-2', '++2', 'inf', '1e999', '7.1e-15x']) {
      const run = native(options.report, ['--charge-constant', refused, options.session]);
      expectTrue(`oildrop-report refuses the charge constant ${refused}`, run.status !== 0 &&
                 run.stderr.toString('utf8').includes('a positive number is needed'));
      const said = `电荷常数 charge constant "${refused}" 不是正数 is not a positive number -- ` +
          'write it as a decimal number, such as 9.273e-15';
      await page.evaluate(() => { document.body.dataset.report = 'asked'; });
      await typeConstant('charge-constant', refused);
      await page.waitForFunction(() => document.body.dataset.report === 'done', {timeout: 60000});
      const shown = await page.evaluate(() => ({
        field: document.getElementById('charge-constant').getAttribute('aria-invalid'),
        at: document.getElementById('charge-constant-fault').textContent,
        other: document.getElementById('correction-coefficient').getAttribute('aria-invalid'),
        report: document.getElementById('fault').hidden ? '' :
          document.getElementById('fault-text').textContent,
        head: document.getElementById('apparatus-fault-head').hidden ? '' :
          document.getElementById('apparatus-fault-head').textContent,
        result: document.getElementById('result').hidden,
        rows: [...document.querySelectorAll('#drops .drop-results')].map((row) => row.textContent),
      }));
      expectEqual(`the charge constant ${refused}: marks`, 'true false',
                  `${shown.field} ${shown.other}`);
      expectEqual(`the charge constant ${refused}: at its field`, said, shown.at);
      expectEqual(`the charge constant ${refused}: in place of the report`,
                  `仪器常数有误： the apparatus constants cannot be used: | ${said} | true`,
                  `${shown.head} | ${shown.report} | ${shown.result}`);
      expectEqual(`the charge constant ${refused}: in each row`,
                  shown.rows.map(() => said).join('\n'), shown.rows.join('\n'));
    }
    await axe('with an apparatus constant refused');
    await applied(() => page.select('#fall-distance', ''), null);
    expectEqual('the default again', expectedReport, (await shownReport()).console);
    expectEqual('the default again, no field marked', 'false false', await page.evaluate(() =>
      ['charge-constant', 'correction-coefficient'].map((id) =>
        document.getElementById(id).getAttribute('aria-invalid')).join(' ')));
    await expectNotebookWith('the calculator with the default again', []);
    await page.click('#apparatus > summary');

    // A list of charges: the text report that oildrop-report --charges
    // writes of it, its status and result on a card; or its fault, the
    // pasted text named as such.
    const chargeLists = [
      {name: 'seven charges in coulombs, a line each',
       text: '3.2e-19\n4.8e-19\n1.6e-19\n6.41e-19\n8.0e-19\n3.19e-19\n4.81e-19\n'},
      {name: 'a column captioned as charges, in 10^-19 C, beside drop names',
       text: 'drop,charge (10^-19 C)\na,3.2\nb,4.8\nc,1.6\nd,6.41\ne,8.0\nf,3.19\ng,4.81\nh,9.62\n'},
      {name: 'too few to decide', text: '1\n2\n'},
      {name: 'two values on a line', text: '3.2e-19\n4.8e-19 1\n'},
      {name: 'a charge not positive', text: '3.2e-19\n-4.8e-19\n'},
    ];
    await page.click('#charges-mode');
    for (const list of chargeLists) {
      const run = native(options.report, ['--charges'], list.text);
      await page.$eval('#session', (area, text) => { area.value = text; }, list.text);
      await made(page.click('#make'));
      const shown = await page.evaluate(() => {
        const $ = (id) => document.getElementById(id);
        return {text: $('charges-result').hidden ? '' : $('charges-text').textContent,
                value: $('charges-value').textContent, status: $('charges-status').textContent,
                fault: $('fault').hidden ? '' : $('fault-text').textContent,
                report: !$('result').hidden, focused: document.activeElement.id};
      });
      expectEqual(`${list.name}: no report of drops`, false, shown.report);
      if (run.status === 0) {
        const want = run.stdout.toString('utf8');
        const lines = want.split('\n');
        const status = lines.findIndex((line) => line.startsWith('判定 status: '));
        expectEqual(`${list.name}: the text`, want, shown.text);
        expectEqual(`${list.name}: the card`, `${lines[status]} | ${lines[status + 1]}`,
                    `${shown.status} | ${shown.value}`);
        expectEqual(`${list.name}: no fault`, '', shown.fault);
        expectEqual(`${list.name}: focus on the card`, 'charges-card', shown.focused);
        const json = await page.evaluate(async () => {
          const link = document.getElementById('charges-json');
          const before = link.getAttribute('href');
          link.click();
          while (!link.href) {
            await new Promise((resolve) => setTimeout(resolve, 10));
          }
          return {before, json: [...new Uint8Array(await (await fetch(link.href)).arrayBuffer())]};
        });
        expectEqual(`${list.name}: no JSON before it is asked for`, '(none)', json.before ?? '(none)');
        expectJson(`${list.name}: the JSON`,
                   native(options.report, ['--charges', '--json'], list.text).stdout, json.json);
      } else {
        const said = run.stderr.toString('utf8').split('\n')[0];
        expectEqual(`${list.name}: the fault`,
                    said.replace(/^oildrop-report: -:/, `${pastedName}:`), shown.fault);
        expectEqual(`${list.name}: no text`, '', shown.text);
      }
    }
    await page.$eval('#session', (area, text) => { area.value = text; }, chargeLists[0].text);
    await made(page.click('#make'));
    await axe('with a report of charges');
    await page.$eval('#charges-result', (result) => result.scrollIntoView());
    await page.screenshot({path: path.join(options.screenshots, 'oildrop-390x844-charges.png')});
    await page.click('#charges-mode');

    // The lines the reader reads and does not take as drops: the page shows
    // each note that oildrop-report says of them on standard error, with
    // its line, above the table (a warning of a drop's line at its row too);
    // the doubtful drops' warnings, which end in how to leave them out, are
    // the table's own.
    const notedSessions = [
      {name: 'a comment line and a mean time that differs from the timings\' mean',
       text: '# session of 21 Dec\nvoltage,t1,t2,mean time\n151,18.4,18.6,18.5\n' +
             '161,12.0,12.2,12.5\n200,20,20.2,20.1\n', lines: '1,4', atRow: '4'},
      {name: 'a table whose drops run across its columns', text: 'U,200,210,220\nt,20,21,22\n',
       lines: '1', atRow: ''},
      {name: 'no note', text: 'voltage,time\n151,18.4\n161,12.1\n200,20\n', lines: '', atRow: ''},
      {name: 'charges with a comment line', charges: true,
       text: '# charges\n3.2e-19\n4.8e-19\n1.6e-19\n6.41e-19\n8.0e-19\n3.19e-19\n4.81e-19\n',
       lines: '1', atRow: ''},
    ];
    for (const noted of notedSessions) {
      const run = native(options.report, noted.charges ? ['--charges'] : [], noted.text);
      const said = run.stderr.toString('utf8').split('\n').filter((line) => line)
          .filter((line) => !/ --exclude \d+ leaves it out$/.test(line))
          .map((line) => /^oildrop-report: -:(\d+): (.*)$/.exec(line));
      expectEqual(`${noted.name}: the lines of the native notes`, noted.lines,
                  said.map((match) => match && match[1]).join(','));
      if (noted.charges) {
        await page.click('#charges-mode');
      }
      await page.$eval('#session', (area, text) => { area.value = text; }, noted.text);
      await made(page.click('#make'));
      const shown = await page.evaluate((charges) => {
        const box = document.getElementById(charges ? 'charges-notes' : 'notes');
        const table = document.getElementById(charges ? 'charges-text' : 'table-box');
        return {hidden: box.hidden,
                above: Boolean(box.compareDocumentPosition(table) &
                               Node.DOCUMENT_POSITION_FOLLOWING),
                notes: [...box.querySelectorAll('li')].map((item) =>
                  `${item.dataset.line}\t${item.querySelector('.text').textContent}`),
                zh: box.querySelector('li [lang="zh-CN"]') !== null,
                en: box.querySelector('li [lang="en"]') !== null,
                atRows: charges ? [] : [...document.querySelectorAll('#rows .read-note')]
                    .map((note) => `${note.closest('tr').dataset.noteOf}\t${note.textContent}`)};
      }, noted.charges === true);
      if (noted.charges) {
        await page.click('#charges-mode');
      }
      expectEqual(`${noted.name}: the notes shown`,
                  said.map((match) => match && `${match[1]}\t${match[2]}`).join('\n'),
                  shown.notes.join('\n'));
      expectEqual(`${noted.name}: the notes' box shown where there are notes, above the table`,
                  `${noted.lines === ''} true`, `${shown.hidden} ${shown.above}`);
      expectEqual(`${noted.name}: the notes in both languages`, `${noted.lines !== ''}`,
                  `${shown.zh && shown.en}`);
      expectEqual(`${noted.name}: the warnings of a drop's own line at its row`,
                  said.filter((match) => match && match[1] === noted.atRow &&
                                         match[2].startsWith('warning: '))
                      .map((match) => `${match[1]}\t⚠ ${match[2]}`).join('\n'),
                  shown.atRows.join('\n'));
      if (noted.atRow !== '') {
        expectTrue(`${noted.name}: a warning at row ${noted.atRow}`, shown.atRows.length > 0);
        await axe(`with the notes of ${noted.name}`);
      }
    }

    // A long session: its rows a thousand at a time, each of them there to see.
    const drawn = session.toString('utf8').split('\n').filter((line) => /^\d/.test(line));
    const long = Array.from({length: 1234}, (_, i) => drawn[i % drawn.length]).join('\n') + '\n';
    const longRows = reportParts(native(options.report, [], long).stdout.toString('utf8')).rows;
    await page.$eval('#session', (area, text) => { area.value = text; }, long);
    await made(page.click('#make'));
    const longShown = async () => ({rows: (await shownTable()).rows,
                                    more: await page.$eval('#more-rows', (b) => !b.hidden)});
    let shownLong = await longShown();
    expectEqual('rows shown of a long session', '1000 true',
                `${shownLong.rows.length} ${shownLong.more}`);
    await page.click('#more-rows');
    shownLong = await longShown();
    expectEqual('rows shown of a long session after one more', 'false', `${shownLong.more}`);
    expectEqual('the long session\'s table', JSON.stringify(longRows),
                JSON.stringify(shownLong.rows));
    await page.$eval('#session', (area, text) => { area.value = text; }, doubtful);
    await made(page.click('#make'));

    // 10^5 drops pasted: the report is made in a worker, and the page's
    // animation frames keep coming meanwhile.
    const many = Array.from({length: 100000}, (_, i) => drawn[i % drawn.length]).join('\n');
    await page.$eval('#session', (area, text) => { area.value = text; }, many);
    await page.$eval('#console', (details) => { details.open = false; });
    const frames = await page.evaluate(() => new Promise((resolve) => {
      let last = performance.now();
      let longest = 0;
      let going = true;
      const tick = (now) => {
        longest = Math.max(longest, now - last);
        last = now;
        if (going) {
          requestAnimationFrame(tick);
        }
      };
      requestAnimationFrame(tick);
      document.body.dataset.report = 'asked';
      document.getElementById('make').click();
      const wait = () => {
        if (document.body.dataset.report === 'done') {
          going = false;
          resolve({longest, engine: document.body.dataset.engine,
                   rows: document.querySelectorAll('#rows tr.drop-row').length});
        } else {
          setTimeout(wait, 5);
        }
      };
      wait();
    }));
    expectEqual('where 10^5 drops are reported', 'worker', frames.engine);
    expectEqual('rows shown of 10^5 drops', 1000, frames.rows);
    expectTrue(`the longest gap between frames while 10^5 drops are reported ` +
               `(${Math.round(frames.longest)} ms)`, frames.longest < 200);
    longestFrameGap = Math.round(frames.longest);

    // The time to a report of 100, 10^4 and 10^5 drops, from the click to
    // the report shown, against oildrop-report's on the same file: runs
    // interleaved, three of each, printed with their spread and never
    // asserted, as the machine is shared.
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'oildrop-timing-'));
    for (const count of [100, 10000, 100000]) {
      const text = Array.from({length: count}, (_, i) => drawn[i % drawn.length]).join('\n') +
          '\n';
      const file = path.join(scratch, `drops-${count}.csv`);
      fs.writeFileSync(file, text);
      await page.$eval('#session', (area, value) => { area.value = value; }, text);
      const onPage = [];
      const natively = [];
      for (let run = 0; run < 3; ++run) {
        const out = fs.openSync(path.join(scratch, 'report.txt'), 'w');
        const started = process.hrtime.bigint();
        const result = spawnSync(options.report, [file], {stdio: ['ignore', out, 'ignore']});
        natively.push(Number(process.hrtime.bigint() - started) / 1e6);
        fs.closeSync(out);
        expectEqual(`the native report of ${count} drops: its status`, 0, result.status);
        onPage.push(await page.evaluate(() => new Promise((resolve) => {
          const begun = performance.now();
          const seen = new MutationObserver(() => {
            if (document.body.dataset.report === 'done') {
              seen.disconnect();
              resolve(performance.now() - begun);
            }
          });
          seen.observe(document.body, {attributes: true, attributeFilter: ['data-report']});
          document.body.dataset.report = 'asked';
          document.getElementById('make').click();
        })));
        expectEqual(`the page's report of ${count} drops: rows shown`, Math.min(count, 1000),
                    await page.$$eval('#rows tr.drop-row', (rows) => rows.length));
      }
      const median = (values) => [...values].sort((a, b) => a - b)[1];
      const ms = (values) => `${median(values).toFixed(0)} ms (${Math.min(...values).toFixed(0)}` +
          `-${Math.max(...values).toFixed(0)})`;
      timings.push(`time to a report of ${count} drops: page ${ms(onPage)}, oildrop-report ` +
                   `${ms(natively)}, ratio ${(median(onPage) / median(natively)).toFixed(1)} (` +
                   `${(Math.min(...onPage) / Math.max(...natively)).toFixed(1)}-` +
                   `${(Math.max(...onPage) / Math.min(...natively)).toFixed(1)})`);
    }
    fs.rmSync(scratch, {recursive: true});
    await page.$eval('#session', (area, text) => { area.value = text; }, doubtful);
    await made(page.click('#make'));

    // Nothing of the report wider than its box but the table's box, which
    // then shows that it scrolls.
    fs.mkdirSync(options.screenshots, {recursive: true});
    for (const width of [360, 390, 1280]) {
      await page.setViewport({width, height: width > 400 ? 800 : 844, deviceScaleFactor: 2});
      const scroll = await page.evaluate(() => document.documentElement.scrollWidth);
      expectTrue(`the page fits ${width} pixels (${scroll} wide)`, scroll <= width);
      const wide = await page.evaluate(async () => {
        // The page answers a new width at its next frames.
        for (let i = 0; i < 2; ++i) {
          await new Promise((resolve) => requestAnimationFrame(resolve));
        }
        const box = document.getElementById('report').getBoundingClientRect();
        const found = [];
        for (const each of document.querySelectorAll('#report *')) {
          if (each.closest('#table-box, #figure, details:not([open])') ||
              each.getClientRects().length === 0) {
            continue;
          }
          const rect = each.getBoundingClientRect();
          if (rect.right > box.right + 0.5 || rect.left < box.left - 0.5) {
            found.push(`${each.tagName}#${each.id}.${each.className}`);
          }
        }
        const signs = {'table-box': 'scroll-sign', 'figure': 'figure-sign'};
        const shown = Object.entries(signs).map(([id, sign]) => {
          const box = document.getElementById(id);
          const scrolls = box.scrollWidth > box.clientWidth;
          const signed = box.classList.contains('scrolls') &&
              !document.getElementById(sign).hidden;
          const unsigned = !box.classList.contains('scrolls') &&
              document.getElementById(sign).hidden;
          return scrolls ? signed : unsigned;
        });
        return {found, shown};
      });
      expectEqual(`elements wider than the report at ${width}`, '', wide.found.join(' '));
      expectEqual(`the table's and the figure's boxes at ${width} show whether they scroll`,
                  'true true', wide.shown.join(' '));
    }

    // A fault, with its line, as oildrop-report states it.
    await page.$eval('#session', (area, text) => { area.value = text; }, faulty);
    await made(page.click('#make'));
    expectEqual('fault of the faulty session', expectedFault,
                await page.$eval('#fault', (div) => (div.hidden ? '' :
                    document.getElementById('fault-text').textContent)));
    expectTrue('no report beside the fault', await page.$eval('#result', (div) => div.hidden));
    await axe('with a fault');
    expectTrue('the fault in both languages', await page.$eval('#fault', (div) =>
      div.querySelector('[lang="zh-CN"]') !== null && div.querySelector('[lang="en"]') !== null));

    // The session opened as a file, read in the page and shown in the box.
    const file = await page.$('#file');
    await made(file.uploadFile(path.resolve(options.session)));
    report = await shownReport();
    expectReport('the opened session', expectedReport, report, await shownTable());
    expectEqual('SVG of the opened session', expectedSvg, report.svg);
    expectEqual('the opened file in the text box', session.toString('utf8'), report.text);
    expectEqual('the opened file named beside the text box',
                `文件 file: ${path.basename(options.session)}`,
                await page.$eval('#source', (note) => (note.hidden ? '' : note.textContent)));
    expectEqual('name of the figure of the opened session',
                path.basename(options.session).replace(/\.[^.]*$/, '') + '.svg', report.svgName);
    expectEqual('name of the JSON of the opened session',
                path.basename(options.session).replace(/\.[^.]*$/, '') + '-report.json',
                report.jsonName);

    // The screenshots: the report of the doubtful session.
    await page.$eval('#session', (area, text) => { area.value = text; }, doubtful);
    await made(page.click('#make'));
    expectTrue('other text is not called the file',
               await page.$eval('#source', (note) => note.hidden));
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 2});
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({path: path.join(options.screenshots, 'oildrop-390x844.png')});
    await page.screenshot({path: path.join(options.screenshots, 'oildrop-390x844-report.png'),
                           fullPage: true});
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
    await axe('in dark mode');
    await page.screenshot({path: path.join(options.screenshots, 'oildrop-1280x800-dark.png')});
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 2});
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({path: path.join(options.screenshots, 'oildrop-390x844-dark.png')});
    await page.screenshot({path: path.join(options.screenshots, 'oildrop-390x844-dark-report.png'),
                           fullPage: true});

    // Served from this machine over HTTP (node's http on 127.0.0.1), the
    // page links its manifest, registers its service worker, which keeps
    // it, and opens again once the server is gone.
    const served = path.dirname(options.page);
    const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                   '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml'};
    const server = http.createServer((request, response) => {
      const file = path.join(served, path.basename(new URL(request.url, 'http://here').pathname));
      if (!types[path.extname(file)] || !fs.existsSync(file)) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(file)],
                               'Cache-Control': 'no-store'});
      response.end(fs.readFileSync(file));
    });
    const sockets = new Set();
    server.on('connection', (socket) => {
      sockets.add(socket);
      socket.on('close', () => sockets.delete(socket));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const origin = `http://127.0.0.1:${server.address().port}`;
    const pageName = path.basename(options.page);
    const manifest = await (await fetch(`${origin}/oildrop.webmanifest`)).json();
    const icons = await Promise.all(manifest.icons.map(async (icon) =>
      `${icon.src} ${(await fetch(new URL(icon.src, `${origin}/`))).status}`));
    expectEqual('the manifest: its start, display and icons served',
                `${pageName} standalone oildrop-icon.svg 200`,
                `${manifest.start_url} ${manifest.display} ${icons.join(' ')}`);
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    tab.on('pageerror', (error) => failures.push(`served: page error: ${error.message}`));
    await tab.evaluateOnNewDocument(registrationSpy);
    await tab.goto(`${origin}/${pageName}`, {waitUntil: 'load'});
    await tab.waitForSelector('body[data-ready="true"]', {timeout: 30000});
    await tab.waitForSelector('body[data-offline]', {timeout: 30000});
    const servedState = await tab.evaluate(async () => {
      const kept = [];
      for (const name of await caches.keys()) {
        for (const request of await (await caches.open(name)).keys()) {
          kept.push(new URL(request.url).pathname);
        }
      }
      return `${window.registrationsAsked} ${document.body.dataset.offline} ${
        new URL(document.querySelector('link[rel="manifest"]').href).pathname} ${
        kept.sort().join(',')}`;
    });
    expectEqual('served: registrations, what is kept offline, the manifest, what is kept',
                `1 kept /oildrop.webmanifest /oildrop-icon.svg,/${pageName},/oildrop.webmanifest`,
                servedState);
    console.log(`served from ${origin}: ${servedState}`);
    server.close();
    for (const socket of sockets) {
      socket.destroy();
    }
    await tab.reload({waitUntil: 'load'});
    await tab.waitForSelector('body[data-ready]', {timeout: 30000});
    await tab.click('#voltage');
    await tab.keyboard.type('200');
    await tab.keyboard.press('Enter');
    await tab.keyboard.type('20');
    await tab.keyboard.press('Enter');
    const charge = expectedDrops[0][0].split('=')[1];
    const offline = await tab.evaluate(() => `${document.body.dataset.ready} ${
      (/: (\S+)/.exec(document.querySelector('#drops li .line')?.textContent ?? '') || [])[1]}`);
    console.log(`served, then offline: ${offline}`);
    expectEqual('served, then offline: the page opens and computes', `true ${charge}`, offline);
    await context.close();
  } finally {
    await browser.close();
  }
  console.log([...jsonApart, ...timings].join('\n'));
  if (failures.length > 0) {
    console.error(failures.join('\n'));
    process.exit(1);
  }
  console.log(`oildrop.html (${size} bytes): the worked drops, the notebook kept over reloads, ` +
              `the session's report, card, table, warnings, exclusion, CSV, JSON and figure, the ` +
              `marks and the fault are those of the native programs; axe-core finds nothing; ` +
              `the longest gap between frames while 10^5 drops were reported ` +
              `${longestFrameGap} ms; ` +
              `screenshots in ${options.screenshots}`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});

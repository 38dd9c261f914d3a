// SPDX-License-Identifier: MIT
// The page's behaviour. Every number and every text of a result comes from
// the C++ in the module (page.hpp); this only moves text between it and the
// page, keeps the student's drops in the browser's own storage, and never
// opens a connection.
'use strict';

function start(oildrop, engine) {
  const $ = (id) => document.getElementById(id);
  const caption = (which) => oildrop.ccall('oildrop_caption', 'string', ['number'], [which]);
  const isNumber = (entry) => oildrop.ccall('oildrop_is_number', 'number', ['string'], [entry]) === 1;

  // A text of the report in runs, each marked with its language: Chinese
  // characters and their punctuation as zh-CN, a run with a Latin letter as
  // en, anything else (numbers, signs, spaces) as it is.
  const chinese = '\u2e80-\u9fff\uf900-\ufaff\ufe30-\ufe4f\uff00-\uff60\uffe0-\uffe6\u3000-\u303f';
  const langRuns = new RegExp(`([${chinese}]+)|([^${chinese}]+)`, 'gu');
  function langNodes(text) {
    const nodes = [];
    for (const [, zh, other] of text.matchAll(langRuns)) {
      const span = document.createElement('span');
      if (zh) {
        span.lang = 'zh-CN';
        span.textContent = zh;
        nodes.push(span);
      } else if (/[A-Za-z]/.test(other)) {
        // The spaces around an English run stay outside it. Sliced, not
        // matched: a report of 10^5 drops is one run of megabytes.
        const start = other.length - other.trimStart().length;
        const end = other.trimEnd().length;
        const [before, inside, after] = [other.slice(0, start), other.slice(start, end),
                                         other.slice(end)];
        span.lang = 'en';
        span.textContent = inside;
        nodes.push(...(before ? [before] : []), span, ...(after ? [after] : []));
      } else {
        nodes.push(document.createTextNode(other));
      }
    }
    return nodes;
  }
  function element(tag, properties, ...children) {
    const made = document.createElement(tag);
    Object.assign(made, properties);
    made.append(...children);
    return made;
  }

  // "电荷电压electric_charge=" as its Chinese words and its name.
  function splitCaption(text) {
    const [, zh, name] = /^([^\x00-\x7f]*)([^=]*)=?$/s.exec(text);
    return {zh, name};
  }
  const resultLabels = [caption(2), caption(3), caption(4)];
  const resultUnits = ['C', '', 'C'];
  const labels = {meanResult: caption(5), quantumStatus: caption(6), quantumHeading: caption(7),
                  relativeError: caption(8)};

  // --- The notebook: the drops typed, kept in the browser ----------------

  const storageKey = 'oildrop.notebook';
  const clearedKey = 'oildrop.cleared';
  let storageWorks = true;
  function load(key) {
    try {
      const text = localStorage.getItem(key);
      return text === null ? null : JSON.parse(text);
    } catch (error) {
      storageWorks = false;
      return null;
    }
  }
  // Whether `value` was stored under `key` (or the key removed, for null).
  function tryStore(key, value) {
    try {
      if (value === null) {
        localStorage.removeItem(key);
      } else {
        localStorage.setItem(key, JSON.stringify(value));
      }
      return true;
    } catch (error) {
      return false;
    }
  }
  function store(key, value) {
    storageWorks = tryStore(key, value);
    $('storage-fault').hidden = storageWorks;
  }

  const saved = load(storageKey) || {};
  // Each drop as typed: its voltage and its timings, separated by spaces.
  let drops = Array.isArray(saved.drops) ?
    saved.drops.filter((drop) => drop && typeof drop.voltage === 'string' &&
                                 typeof drop.times === 'string') : [];
  const session = $('session');
  session.value = typeof saved.session === 'string' ? saved.session : '';
  // The text that the drops last put into the text box: replacing it loses nothing.
  let filledText = typeof saved.filled === 'string' ? saved.filled : null;

  // The drops first: a text box too large for the browser's storage (a
  // file of megabytes) is not kept, the drops still are.
  function save() {
    storageWorks = tryStore(storageKey, {drops, session: session.value, filled: filledText}) ||
                   tryStore(storageKey, {drops, session: '', filled: null});
    $('storage-fault').hidden = storageWorks;
  }

  const timingsOf = (times) => times.trim().split(/[\s,;]+/).filter((time) => time !== '');

  // The result lines that the console dialogue writes for a drop timed
  // once, or none.
  function dropResults(drop) {
    const times = timingsOf(drop.times);
    if (times.length !== 1 || !isNumber(drop.voltage.trim()) || !isNumber(times[0])) {
      return null;
    }
    return oildrop.ccall('oildrop_drop', 'string', ['string', 'string'],
                         [drop.voltage.trim(), times[0]]).split('\n').filter((line) => line);
  }

  function resultNodes(drop) {
    const lines = dropResults(drop);
    const times = timingsOf(drop.times);
    if (lines === null) {
      const why = times.length > 1 ?
        `${times.length} 次计时：结果见报告 ${times.length} timings: the report gives the result` :
        '不是数字 not a number';
      return [element('p', {className: times.length > 1 ? 'hint' : 'entry-fault'},
                      ...langNodes(why))];
    }
    // The dialogue's lines, their labels without "=" and with units.
    return lines.map((line, index) => {
      const label = resultLabels[index];
      const row = element('div', {className: 'line'});
      if (line.startsWith(label)) {
        const {zh, name} = splitCaption(label);
        row.append(element('span', {lang: 'zh-CN'}, zh), ' ', element('span', {lang: 'en'}, name),
                   ': ', element('output', {}, line.slice(label.length)),
                   resultUnits[index] ? ` ${resultUnits[index]}` : '');
      } else {
        row.append(element('output', {}, line));
      }
      return row;
    });
  }

  function showDrops(focusAt) {
    const items = drops.map((drop, index) => {
      const number = index + 1;
      const voltageField = element('input', {type: 'text', inputMode: 'decimal',
                                              value: drop.voltage, spellcheck: false});
      voltageField.setAttribute('aria-label', `第 ${number} 滴的平衡电压 voltage of drop ${number} (V)`);
      voltageField.className = 'drop-voltage';
      const timesField = element('input', {type: 'text', inputMode: 'decimal',
                                            value: drop.times, spellcheck: false});
      timesField.setAttribute('aria-label',
                              `第 ${number} 滴的下落时间 time of drop ${number} (s)`);
      timesField.className = 'drop-times';
      const results = element('div', {className: 'drop-results'}, ...resultNodes(drop));
      for (const [field, key] of [[voltageField, 'voltage'], [timesField, 'times']]) {
        field.addEventListener('input', () => {
          drops[index][key] = field.value;
          save();
          results.replaceChildren(...resultNodes(drops[index]));
        });
      }
      const remove = element('button', {type: 'button', className: 'quiet remove'}, '✕');
      remove.setAttribute('aria-label', `删除第 ${number} 滴 delete drop ${number}`);
      remove.addEventListener('click', () => {
        drops.splice(index, 1);
        save();
        showDrops(Math.min(index, drops.length - 1));
        if (drops.length === 0) {
          voltage.focus();
        }
      });
      const head = element('div', {className: 'drop-entries'},
                           element('span', {className: 'drop-number'}, `${number}`),
                           voltageField, timesField, remove);
      return element('li', {className: 'drop'}, head, results);
    });
    $('drops').replaceChildren(...items);
    $('clear').disabled = drops.length === 0;
    if (focusAt !== undefined && focusAt >= 0 && items[focusAt]) {
      items[focusAt].querySelector('.drop-voltage').focus();
    }
  }

  const voltage = $('voltage');
  const time = $('time');

  function mark(field, bad) {
    field.setAttribute('aria-invalid', bad ? 'true' : 'false');
    $(field.id + '-fault').hidden = !bad;
  }

  function compute() {
    const voltageText = voltage.value.trim();
    const timeText = time.value.trim();
    const voltageBad = !isNumber(voltageText);
    const timeBad = !isNumber(timeText);
    mark(voltage, voltageBad);
    mark(time, timeBad);
    if (voltageBad || timeBad) {
      (voltageBad ? voltage : time).focus();
      return;
    }
    drops.push({voltage: voltageText, times: timeText});
    save();
    showDrops();
    forgetCleared();
    voltage.value = '';
    time.value = '';
    voltage.focus();
  }

  voltage.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      time.focus();
    }
  });
  for (const field of [voltage, time]) {
    field.addEventListener('input', () => mark(field, false));
  }
  $('drop-form').addEventListener('submit', (event) => {
    event.preventDefault();
    compute();
  });
  // A new drop ends the chance to undo a clear.
  function forgetCleared() {
    if (!$('undo-bar').hidden) {
      $('undo-bar').hidden = true;
      store(clearedKey, null);
    }
  }
  $('add-row').addEventListener('click', () => {
    forgetCleared();
    drops.push({voltage: '', times: ''});
    save();
    showDrops(drops.length - 1);
  });
  // Clear keeps what it took, here and in storage, until undone or
  // replaced by the next clear.
  $('clear').addEventListener('click', () => {
    store(clearedKey, drops);
    $('undo-text').replaceChildren(...langNodes(
        `已清除 ${drops.length} 滴 ${drops.length} drops cleared`));
    drops = [];
    save();
    showDrops();
    $('undo-bar').hidden = false;
    $('undo').focus();
  });
  $('undo').addEventListener('click', () => {
    const cleared = load(clearedKey);
    if (Array.isArray(cleared)) {
      drops = cleared.concat(drops);
      store(clearedKey, null);
      save();
    }
    $('undo-bar').hidden = true;
    showDrops(drops.length - 1);
  });
  // What the text box shows, when it came from a file or the drops.
  let sourceText = null;
  session.addEventListener('input', () => {
    save();
    if (session.value !== sourceText) {
      showSource('');
    }
  });

  // --- The report -------------------------------------------------------

  let urls = [];


  function blobUrl(bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    urls.push(url);
    return url;
  }

  // The table shows its rows a thousand at a time, so that a session of
  // 10^5 drops does not make as many rows at once; every row can be shown.
  const rowsAtOnce = 1000;
  let shownRows = rowsAtOnce;
  $('more-rows').addEventListener('click', () => {
    shownRows += rowsAtOnce;
    showTable();
    fitTable();
  });

  // The lines excluded by the switches, for the session shown.
  let excluded = new Set();
  let stem = 'oildrop';

  // The table's columns: the console's captions, split in the Chinese above
  // and the name below, with the unit of each.
  function columns(timedAgain) {
    const of = (text) => splitCaption(text);
    const list = [{zh: caption(9), name: 'line', unit: ''},
                  {...of(caption(0)), unit: 'V'}, {...of(caption(1)), unit: 's'}];
    if (timedAgain) {
      list.push({zh: caption(10), name: 'times', unit: ''}, {zh: caption(11), name: 'sd', unit: 's'});
    }
    list.push({...of(caption(2)), unit: 'C'});
    if (timedAgain) {
      list.push({zh: caption(12), name: 'error', unit: 'C'});
    }
    list.push({...of(caption(3)), unit: ''}, {...of(caption(4)), unit: 'C'});
    return list;
  }

  function showTable() {
    const rows = shown.rows.split('\n').filter((line) => line)
        .map((line) => line.split('\t'));
    const warnings = new Map();
    for (const fields of shown.warnings.split('\n').filter((l) => l)
        .map((line) => line.split('\t'))) {
      const [line, ...parts] = fields;
      warnings.set(line, [...(warnings.get(line) || []), parts]);
    }
    const timedAgain = rows.some((fields) => Number(fields[3]) >= 2);
    const list = columns(timedAgain);
    // The switch first, where a phone shows it without scrolling.
    const headRow = element('tr', {}, element('th', {scope: 'col'},
        element('span', {lang: 'zh-CN', className: 'zh'}, '排除'),
        element('span', {lang: 'en', className: 'name'}, 'exclude')));
    for (const column of list) {
      const cell = element('th', {scope: 'col'},
                           element('span', {lang: 'zh-CN', className: 'zh'}, column.zh),
                           element('span', {lang: 'en', className: 'name'}, column.name));
      if (column.unit) {
        cell.append(element('span', {className: 'unit'}, `(${column.unit})`));
      }
      headRow.append(cell);
    }
    const body = element('tbody', {});
    for (const fields of rows.slice(0, shownRows)) {
      const [line, voltageText, timeText, timings, deviation, charge, error, number, electron,
             leftOut] = fields;
      const values = timedAgain ?
        [voltageText, timeText, timings, deviation, charge, error, number, electron] :
        [voltageText, timeText, charge, number, electron];
      const row = element('tr', {className: 'drop-row'});
      row.dataset.line = line;
      const toggle = element('input', {type: 'checkbox', checked: excluded.has(line)});
      toggle.setAttribute('aria-label', `排除第 ${line} 行 exclude line ${line}`);
      toggle.className = 'exclude';
      toggle.addEventListener('change', () => {
        if (toggle.checked) {
          excluded.add(line);
        } else {
          excluded.delete(line);
        }
        const asked = ++reports;
        document.body.dataset.report = 'busy';
        engine('exclude', [...excluded]).then((outputs) => {
          if (asked !== reports) {
            return;
          }
          const card = show(outputs);
          $('announce').textContent = `结果 result: ${card.value}`;
          const again = document.querySelector(`tr[data-line="${line}"] .exclude`);
          if (again) {
            again.focus();
          }
        }, failed);
      });
      row.append(element('td', {className: 'switch'}, toggle),
                 element('th', {scope: 'row'}, line),
                 ...values.map((value) => element('td', {}, value)));
      body.append(row);
      const notes = [];
      if (leftOut) {
        notes.push(element('p', {className: 'left-out'}, ...langNodes(leftOut)));
      }
      for (const [what, measure, advice, exclude] of warnings.get(line) || []) {
        notes.push(element('div', {className: 'warning'},
                           element('p', {className: 'what'}, '⚠ ', ...langNodes(what)),
                           element('p', {}, ...langNodes(measure)),
                           element('p', {}, ...langNodes(advice)),
                           element('p', {}, ...langNodes(exclude))));
      }
      if (notes.length > 0) {
        row.classList.add(warnings.has(line) ? 'doubtful' : 'left');
        const note = element('td', {colSpan: list.length + 1},
                             element('div', {className: 'note'}, ...notes));
        const noteRow = element('tr', {className: 'note-row'}, note);
        noteRow.dataset.noteOf = line;
        body.append(noteRow);
      }
    }
    $('rows').replaceChildren(element('thead', {}, headRow), body);
    const more = rows.length - Math.min(shownRows, rows.length);
    $('more-rows').hidden = more === 0;
    $('more-rows').replaceChildren(...langNodes(
        `显示后面的 ${Math.min(more, rowsAtOnce)} 行（还有 ${more} 行） show the next ` +
        `${Math.min(more, rowsAtOnce)} rows (${more} more)`));
    return [...warnings.keys()];
  }

  // The summary's lines, as the text report writes them after its table.
  function showSummary(text) {
    const lines = text.split('\n');
    const summary = lines.slice(lines.indexOf('') + 1);
    const nodes = [];
    for (const line of summary) {
      if (line === '') {
        continue;
      }
      if (line === labels.quantumHeading) {
        nodes.push(element('h4', {}, ...langNodes(line)));
        continue;
      }
      const colon = line.indexOf(': ');
      const paragraph = element('p', {});
      if (colon > 0) {
        paragraph.append(element('span', {className: 'label'}, ...langNodes(line.slice(0, colon + 1))),
                         ' ', element('span', {className: 'value'},
                                      ...langNodes(line.slice(colon + 2))));
      } else {
        paragraph.append(...langNodes(line));
      }
      nodes.push(paragraph);
    }
    $('summary').replaceChildren(...nodes);
    return summary.filter((line) => line !== '');
  }

  let copyText = '';
  // The card: e from the mean, its relative error, and the status of the
  // estimate from the charges alone, each as the text report says it.
  function showCard(summary) {
    const find = (label) => {
      const line = summary.find((each) => each.startsWith(`${label}: `));
      return line === undefined ? null : line.slice(label.length + 2);
    };
    const result = find(labels.meanResult);
    const status = find(labels.quantumStatus);
    const split = result === null ? -1 : result.indexOf(`, ${labels.relativeError}: `);
    const value = split < 0 ? (result === null ? summary[summary.length - 1] : result) :
                              result.slice(0, split);
    $('card-value').replaceChildren(...langNodes(value));
    $('card-relative').hidden = split < 0;
    $('card-relative').replaceChildren(...(split < 0 ? [] : langNodes(
        `${labels.relativeError}: ${result.slice(split + labels.relativeError.length + 4)}`)));
    $('card-status').hidden = status === null;
    $('card-status').replaceChildren(...(status === null ? [] : langNodes(
        `${labels.quantumStatus} (仅由电荷 from the charges alone): ${status}`)));
    copyText = result === null ? value : result;
    $('copied').textContent = '';
    return {value, status};
  }

  function describeFigure(card, flagged) {
    const text = '图有三栏：各滴的电荷对电子数，每个试探元电荷的得分，以及电荷本身的分布。' +
        'The figure has three panels: each drop\'s charge against its count, the score of each ' +
        `trial quantum, and the charges alone. 结果 result: ${card.value}` +
        (card.status === null ? '' : `; 判定 status: ${card.status}`) +
        (flagged.length === 0 ? '. 没有需要复查的油滴 no drop to check again.' :
          `. 需要复查的油滴 drops to check again: 行 line ${flagged.join(', ')}.`);
    $('figure').alt = text;
    $('figure-text').replaceChildren(...langNodes(text));
  }

  function fitTable() {
    const box = $('table-box');
    const wider = box.scrollWidth > box.clientWidth + 1;
    box.classList.toggle('scrolls', wider);
    $('scroll-sign').hidden = !wider;
  }

  // The writers' outputs last shown.
  let shown = null;

  function showConsole() {
    if ($('console').open && shown && $('table').childNodes.length === 0) {
      $('table').replaceChildren(...langNodes(shown.text));
    }
  }
  $('console').addEventListener('toggle', showConsole);

  // Shows `outputs`, what the engine wrote of the session read.
  function show(outputs) {
    shown = outputs;
    for (const url of urls) {
      URL.revokeObjectURL(url);
    }
    urls = [];
    // The console's text, megabytes for a long session, is laid out only
    // when it is opened.
    $('table').replaceChildren();
    showConsole();
    const flagged = showTable();
    const card = showCard(showSummary(outputs.text));
    describeFigure(card, flagged);
    const figure = blobUrl(outputs.svg, 'image/svg+xml');
    $('svg').href = figure;
    $('svg').download = `${stem}.svg`;
    $('figure').src = figure;
    $('csv').removeAttribute('href');
    $('csv').download = `${stem}-report.csv`;
    $('busy').hidden = true;
    document.body.dataset.report = 'done';
    $('result').hidden = false;
    fitTable();
    return card;
  }

  // Each report and exclusion asked for is numbered, so that an answer to
  // one asked before the last is never shown.
  let reports = 0;

  function failed(error) {
    $('busy').hidden = true;
    $('fault-text').replaceChildren(...langNodes(`${error}`));
    $('fault').hidden = false;
    document.body.dataset.report = 'done';
  }

  // The report of the session in `bytes`, called `name` in a fault.
  function report(bytes, name) {
    // Nothing of the session before stays on show while this one is read.
    $('result').hidden = true;
    $('fault').hidden = true;
    $('announce').textContent = '';
    $('busy').hidden = false;
    document.body.dataset.report = 'busy';
    const asked = ++reports;
    engine('read', bytes, name).then((outputs) => {
      if (asked !== reports) {
        return;
      }
      if (outputs.fault !== undefined) {
        failed(outputs.fault);
        return;
      }
      excluded = new Set();
      shownRows = rowsAtOnce;
      stem = name === pastedName ? 'oildrop' : name.replace(/\.[^.]*$/, '');
      const card = show(outputs);
      $('card').focus();
      $('announce').textContent = `结果 result: ${card.value}`;
    }, failed);
  }

  // The CSV is made when it is asked for, not with every report.
  $('csv').addEventListener('click', (event) => {
    if ($('csv').href) {
      return;
    }
    event.preventDefault();
    const asked = reports;
    engine('csv').then(({csv}) => {
      if (asked === reports) {
        $('csv').href = blobUrl(csv, 'text/csv');
        $('csv').click();
      }
    }, failed);
  });
  $('csv').addEventListener('keydown', (event) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      $('csv').click();
    }
  });
  $('copy').addEventListener('click', async () => {
    let done = false;
    try {
      await navigator.clipboard.writeText(copyText);
      done = true;
    } catch (error) {
      const area = element('textarea', {value: copyText});
      document.body.append(area);
      area.select();
      done = document.execCommand('copy');
      area.remove();
      $('copy').focus();
    }
    $('copied').replaceChildren(...langNodes(done ? '已复制 copied' : '复制不了 cannot copy'));
  });
  window.addEventListener('resize', () => {
    if (!$('result').hidden) {
      fitTable();
    }
  });

  // Pasted text has no file name: faults call it so.
  const pastedName = '粘贴的文本 pasted text';
  const sessionText = () => drops.map((drop) => {
    const times = timingsOf(drop.times);
    return [drop.voltage.trim(), ...times].filter((field) => field).join(' ');
  }).join('\n') + '\n';

  function showSource(text) {
    sourceText = text === '' ? null : session.value;
    $('source').hidden = text === '';
    $('source').replaceChildren(...langNodes(text));
  }
  function fillFromDrops() {
    session.value = sessionText();
    filledText = session.value;
    save();
    showSource('文本来自本次的油滴，第 N 行即第 N 滴 the text of the drops: line N is drop N');
    $('replace-ask').hidden = true;
    report(new TextEncoder().encode(session.value), pastedName);
  }
  $('make').addEventListener('click', () => {
    if (session.value !== sourceText) {
      showSource('');
    }
    report(new TextEncoder().encode(session.value), pastedName);
  });
  $('from-drops').addEventListener('click', () => {
    const current = session.value;
    if (current.trim() === '' || current === filledText || current === sessionText()) {
      fillFromDrops();
    } else {
      $('replace-ask').hidden = false;
      $('replace-no').focus();
    }
  });
  $('replace-yes').addEventListener('click', fillFromDrops);
  $('replace-no').addEventListener('click', () => {
    $('replace-ask').hidden = true;
    $('from-drops').focus();
  });

  // A file's text shown as the reader would read it, for the student to see
  // what a fault's line points at.
  function fileText(bytes) {
    if (bytes[0] === 0xff && bytes[1] === 0xfe) {
      return new TextDecoder('utf-16le').decode(bytes);
    }
    if (bytes[0] === 0xfe && bytes[1] === 0xff) {
      return new TextDecoder('utf-16be').decode(bytes);
    }
    try {
      return new TextDecoder('utf-8', {fatal: true}).decode(bytes);
    } catch (error) {
      return new TextDecoder('gbk').decode(bytes);
    }
  }
  $('file').addEventListener('change', () => {
    const file = $('file').files[0];
    if (!file) {
      return;
    }
    // Read here, never sent anywhere: the bytes as they are, whatever
    // their encoding, for the reader to tell.
    const reader = new FileReader();
    reader.onload = () => {
      const bytes = new Uint8Array(reader.result);
      session.value = fileText(bytes);
      filledText = null;
      save();
      showSource(`文件 file: ${file.name}`);
      report(bytes, file.name);
      $('file').value = '';
    };
    reader.readAsArrayBuffer(file);
  });

  showDrops();
  // A clear before the page was last closed can still be undone.
  const clearedBefore = load(clearedKey);
  if (Array.isArray(clearedBefore) && clearedBefore.length > 0) {
    $('undo-text').replaceChildren(...langNodes(
        `已清除 ${clearedBefore.length} 滴 ${clearedBefore.length} drops cleared`));
    $('undo-bar').hidden = false;
  }
  for (const id of ['compute', 'make', 'from-drops', 'file', 'add-row']) {
    $(id).disabled = false;
  }
  $('storage-fault').hidden = storageWorks;
  document.body.dataset.ready = 'true';
  voltage.focus();
}

function cannotStart() {
  document.getElementById('no-module').hidden = false;
  document.body.dataset.ready = 'failed';
}

// The report as the module makes it: the session read, and what each
// writer writes of it. In a worker of its own where the browser gives one,
// so that the page keeps moving while a long session is read; on the page
// otherwise. Self-contained, as its text is the worker's script.
function reportEngine(oildrop) {
  const utf8 = new TextDecoder('utf-8');
  function written(writer) {
    const at = oildrop.ccall(writer, 'number', [], []);
    return oildrop.HEAPU8.slice(at, at + oildrop._oildrop_written_length());
  }
  const writtenText = (writer) => utf8.decode(written(writer));
  const outputs = () => ({text: writtenText('oildrop_write_text'),
                          rows: writtenText('oildrop_write_rows'),
                          warnings: writtenText('oildrop_write_warnings'),
                          svg: written('oildrop_write_svg')});
  return {
    read(bytes, name) {
      const at = oildrop._malloc(Math.max(bytes.length, 1));
      oildrop.HEAPU8.set(bytes, at);
      const fault = oildrop.ccall('oildrop_read', 'string', ['number', 'number', 'string'],
                                  [at, bytes.length, name]);
      oildrop._free(at);
      return fault === '' ? outputs() : {fault};
    },
    exclude(lines) {
      oildrop.ccall('oildrop_exclude', 'string', ['string'], [lines.join(' ')]);
      return outputs();
    },
    csv() {
      return {csv: written('oildrop_write_csv')};
    },
  };
}

// The worker's script, after the module's own.
function workerMain() {
  const ready = createOildrop().then(reportEngine);
  self.onmessage = async ({data}) => {
    const engine = await ready;
    try {
      self.postMessage({id: data.id, reply: engine[data.kind](...data.args)});
    } catch (error) {
      self.postMessage({id: data.id, error: `${error}`});
    }
  };
}

// engine(kind, ...args): a promise of what reportEngine's `kind` gives, from
// the worker while it works, else from `oildrop` on the page.
function makeEngine(oildrop) {
  const local = reportEngine(oildrop);
  const onPage = (kind, args) => new Promise((resolve) => resolve(local[kind](...args)));
  let worker = null;
  const waiting = new Map();
  let next = 0;
  try {
    const source = `${document.getElementById('module').textContent}\n${reportEngine}\n` +
        `(${workerMain})();\n`;
    const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    worker = new Worker(url);
    worker.onmessage = ({data}) => {
      document.body.dataset.engine = 'worker';
      const asked = waiting.get(data.id);
      waiting.delete(data.id);
      if (data.error !== undefined) {
        asked.reject(data.error);
      } else {
        asked.resolve(data.reply);
      }
    };
    // A worker that cannot start leaves its work to the page.
    worker.onerror = (event) => {
      event.preventDefault();
      worker = null;
      document.body.dataset.engine = 'page';
      for (const asked of waiting.values()) {
        onPage(asked.kind, asked.args).then(asked.resolve, asked.reject);
      }
      waiting.clear();
    };
  } catch (error) {
    worker = null;
  }
  return (kind, ...args) => {
    if (worker === null) {
      return onPage(kind, args);
    }
    return new Promise((resolve, reject) => {
      const id = ++next;
      waiting.set(id, {resolve, reject, kind, args});
      worker.postMessage({id, kind, args});
    });
  };
}

if (typeof WebAssembly === 'object' && typeof createOildrop === 'function') {
  createOildrop().then((oildrop) => start(oildrop, makeEngine(oildrop)), cannotStart);
} else {
  cannotStart();
}

// SPDX-License-Identifier: MIT
// The page's behaviour. Every number and every text of a result comes from
// the C++ in the module (page.hpp); this only moves text between it and the
// page, and never opens a connection.
'use strict';

createOildrop().then((oildrop) => {
  const $ = (id) => document.getElementById(id);
  const caption = (which) => oildrop.ccall('oildrop_caption', 'string', ['number'], [which]);
  const isNumber = (entry) => oildrop.ccall('oildrop_is_number', 'number', ['string'], [entry]) === 1;
  const utf8 = new TextDecoder('utf-8');

  // "平衡电压voltage=" as its Chinese and its English part, each marked with
  // its language, as the console shows it in one piece.
  function captionNodes(text) {
    const parts = /^([^\x00-\x7f]*)(.*)$/s.exec(text);
    const nodes = [];
    for (const [part, lang] of [[parts[1], 'zh-CN'], [parts[2], 'en']]) {
      if (part) {
        const span = document.createElement('span');
        span.lang = lang;
        span.textContent = part;
        nodes.push(span);
      }
    }
    return nodes;
  }

  // The characters that a console gives two columns: CJK and Hangul, and
  // the full-width forms.
  const wide = '\u2e80-\ua4cf\uac00-\ud7a3\uf900-\ufaff\ufe30-\ufe4f\uff00-\uff60\uffe0-\uffe6';
  const runs = new RegExp(`([^${wide}]*)([${wide}]*)`, 'gu');
  // The report's text, each run of wide characters in a span two monospace
  // cells wide a character, as a console shows it: a browser's Chinese font
  // is not as wide as that, and the table's columns would not line up. The
  // text itself is unchanged.
  function consoleNodes(text) {
    const nodes = [];
    for (const [, narrowRun, wideRun] of text.matchAll(runs)) {
      if (narrowRun) {
        nodes.push(document.createTextNode(narrowRun));
      }
      if (wideRun) {
        const span = document.createElement('span');
        span.className = 'wide';
        span.lang = 'zh-CN';
        span.style.width = `${2 * [...wideRun].length}ch`;
        span.textContent = wideRun;
        nodes.push(span);
      }
    }
    return nodes;
  }

  const voltage = $('voltage');
  const time = $('time');
  $('voltage-caption').replaceChildren(...captionNodes(caption(0)));
  $('time-caption').replaceChildren(...captionNodes(caption(1)));
  const resultLabels = [caption(2), caption(3), caption(4)];

  // The drops typed, oldest first, as they were typed.
  const drops = [];

  function mark(field, bad) {
    field.setAttribute('aria-invalid', bad ? 'true' : 'false');
    $(field.id + '-fault').hidden = !bad;
  }

  function addDrop(voltageText, timeText, lines) {
    drops.push([voltageText, timeText]);
    const item = document.createElement('li');
    const entries = document.createElement('div');
    entries.className = 'entries';
    entries.append(`#${drops.length}  `, ...captionNodes(caption(0)), voltageText, '  ',
                   ...captionNodes(caption(1)), timeText);
    item.append(entries);
    for (const [index, line] of lines.entries()) {
      const label = resultLabels[index];
      const row = document.createElement('div');
      row.className = 'line';
      const value = document.createElement('output');
      value.textContent = line.startsWith(label) ? line.slice(label.length) : line;
      row.append(...captionNodes(line.startsWith(label) ? label : ''), value);
      item.append(row);
    }
    $('drops').prepend(item);
    $('clear').disabled = false;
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
    const written = oildrop.ccall('oildrop_drop', 'string', ['string', 'string'],
                                  [voltageText, timeText]);
    addDrop(voltageText, timeText, written.split('\n').filter((line) => line !== ''));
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
  $('clear').addEventListener('click', () => {
    drops.length = 0;
    $('drops').replaceChildren();
    $('clear').disabled = true;
    voltage.focus();
  });

  // --- The report -------------------------------------------------------

  let urls = [];

  // The bytes that the module's writer `writer` (oildrop_write_text,
  // oildrop_write_csv, oildrop_write_svg) gives of the session read.
  function written(writer) {
    const at = oildrop.ccall(writer, 'number', [], []);
    return oildrop.HEAPU8.slice(at, at + oildrop._oildrop_written_length());
  }

  function blobUrl(bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    urls.push(url);
    return url;
  }

  // The report of the session in `bytes`, called `name` in a fault.
  function report(bytes, name) {
    for (const url of urls) {
      URL.revokeObjectURL(url);
    }
    urls = [];
    const at = oildrop._malloc(Math.max(bytes.length, 1));
    oildrop.HEAPU8.set(bytes, at);
    const fault = oildrop.ccall('oildrop_read', 'string', ['number', 'number', 'string'],
                                [at, bytes.length, name]);
    oildrop._free(at);
    $('fault').hidden = fault === '';
    $('fault').textContent = fault;
    $('result').hidden = fault !== '';
    if (fault !== '') {
      return;
    }
    $('table').replaceChildren(...consoleNodes(utf8.decode(written('oildrop_write_text'))));
    const stem = name === '-' ? 'oildrop' : name.replace(/\.[^.]*$/, '');
    $('csv').href = blobUrl(written('oildrop_write_csv'), 'text/csv');
    $('csv').download = `${stem}-report.csv`;
    const figure = blobUrl(written('oildrop_write_svg'), 'image/svg+xml');
    $('svg').href = figure;
    $('svg').download = `${stem}.svg`;
    $('figure').src = figure;
  }

  const session = $('session');
  $('make').addEventListener('click', () => report(new TextEncoder().encode(session.value), '-'));
  $('from-drops').addEventListener('click', () => {
    session.value = ['voltage,time', ...drops.map(([v, t]) => `${v},${t}`)].join('\n') + '\n';
    report(new TextEncoder().encode(session.value), '-');
  });
  $('file').addEventListener('change', () => {
    const file = $('file').files[0];
    if (!file) {
      return;
    }
    // Read here, never sent anywhere: the bytes as they are, whatever
    // their encoding, for the reader to tell.
    const reader = new FileReader();
    reader.onload = () => {
      report(new Uint8Array(reader.result), file.name);
      $('file').value = '';
    };
    reader.readAsArrayBuffer(file);
  });

  for (const id of ['compute', 'make', 'from-drops', 'file']) {
    $(id).disabled = false;
  }
  document.body.dataset.ready = 'true';
  voltage.focus();
});

// SPDX-License-Identifier: MIT
// The report of a session: the result card, the drops' table with each
// warning beside its row and a switch that leaves the drop out, the
// summary, the figure and the downloads, from what the report engine
// (page.js) writes.
'use strict';

// Starts the report on the module `oildrop`, with `engine` to make it,
// `notebook` (startNotebook's) for the text box and the drops, and the
// constants of `apparatus` (startApparatus's).
function startReport(oildrop, engine, notebook, apparatus) {
  const caption = (which) => oildrop.ccall('oildrop_caption', 'string', ['number'], [which]);
  const session = notebook.session;
  // Pasted text has no file name: faults call it so.
  const pastedName = '粘贴的文本 pasted text';
  const labels = {meanResult: caption(5), quantumStatus: caption(6), quantumHeading: caption(7),
                  relativeError: caption(8), apparatus: caption(14)};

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

  // The warnings of each line, for the session shown.
  let warningsOf = new Map();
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

  // The lines of the session read and not taken, each with its line, as
  // oildrop-report says them on standard error, in `box`; their texts by
  // line.
  function showNotes(box, text) {
    const byLine = new Map();
    const items = [];
    for (const each of text.split('\n').filter((l) => l)) {
      const tab = each.indexOf('\t');
      const line = each.slice(0, tab);
      const what = each.slice(tab + 1);
      byLine.set(line, [...(byLine.get(line) || []), what]);
      const item = element('li', {}, element('span', {className: 'line'}, `行 line ${line}: `),
                           element('span', {className: 'text'}, ...langNodes(what)));
      item.dataset.line = line;
      items.push(item);
    }
    $(box).hidden = items.length === 0;
    $(box).replaceChildren(...(items.length === 0 ? [] : [
      element('p', {className: 'what'}, ...langNodes('读入时未当作数据的行 lines read and not taken:')),
      element('ul', {}, ...items)]));
    return byLine;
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
    warningsOf = warnings;
    // A warning the reader gave of a drop's own line is also shown at its row.
    const noted = showNotes('notes', shown.notes);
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
      for (const what of (noted.get(line) || []).filter((each) => each.startsWith('warning: '))) {
        notes.push(element('p', {className: 'read-note'}, '⚠ ', ...langNodes(what)));
      }
      for (const [what, measure, advice, exclude] of warnings.get(line) || []) {
        notes.push(element('div', {className: 'warning'},
                           element('p', {className: 'what'}, '⚠ ', ...langNodes(what)),
                           element('p', {}, ...langNodes(measure)),
                           element('p', {}, ...langNodes(advice)),
                           element('p', {}, ...langNodes(exclude))));
      }
      if (notes.length > 0) {
        if (warnings.has(line) || leftOut) {
          row.classList.add(warnings.has(line) ? 'doubtful' : 'left');
        }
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
    const constants = find(labels.apparatus);
    $('card-apparatus').hidden = constants === null;
    $('card-apparatus').replaceChildren(...(constants === null ? [] : langNodes(
        `${labels.apparatus}: ${constants}`)));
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
    $('figure-text').replaceChildren(...langNodes(text));
  }

  // The figure drawn in the page itself, so that each flagged point, a
  // ring of the figure's doubtful drops or the arrow of one whose count is
  // past the count axis, can be focused or tapped to show why it is
  // flagged, and the warnings of its row.
  function showFigure(bytes) {
    const parsed = new DOMParser().parseFromString(new TextDecoder('utf-8').decode(bytes),
                                                   'image/svg+xml');
    const svg = document.importNode(parsed.documentElement, true);
    for (const ring of svg.querySelectorAll('g.doubtful circle, g.off-axis path.doubtful')) {
      const why = ring.querySelector('title');
      const said = why ? why.textContent : '';
      const line = (/^line (\d+)/.exec(said) || [])[1];
      if (line === undefined) {
        continue;
      }
      const ns = 'http://www.w3.org/2000/svg';
      const point = document.createElementNS(ns, 'g');
      point.setAttribute('class', 'point');
      point.setAttribute('tabindex', '0');
      point.setAttribute('role', 'button');
      point.setAttribute('aria-label', `${said} 行 line ${line}`);
      point.dataset.line = line;
      // A target a finger can take, around the ring, or the arrow whose
      // tip the path starts at, 10 wide.
      let [x, y] = [ring.getAttribute('cx'), ring.getAttribute('cy')];
      if (ring.localName === 'path') {
        const [, tipX, tipY, left] = /^M (\S+) (\S+) l (-?)/.exec(ring.getAttribute('d'));
        [x, y] = [String(Number(tipX) + (left ? -5 : 5)), tipY];
      }
      const target = document.createElementNS(ns, 'circle');
      for (const [name, value] of [['cx', x], ['cy', y], ['r', '16'], ['class', 'target']]) {
        target.setAttribute(name, value);
      }
      ring.replaceWith(point);
      point.append(target, ring);
      const tell = () => showPoint(line, said);
      point.addEventListener('focus', tell);
      point.addEventListener('click', tell);
    }
    $('figure').replaceChildren(svg);
    $('figure-point').hidden = true;
  }

  // Why the drop of `line` is flagged (`said`, the figure's own words),
  // with the warnings of its row.
  function showPoint(line, said) {
    const nodes = [element('p', {className: 'what'}, ...langNodes(said))];
    for (const [what, measure, advice] of warningsOf.get(line) || []) {
      nodes.push(element('p', {}, '⚠ ', ...langNodes(`${what}: ${measure}; ${advice}`)));
    }
    $('figure-point').replaceChildren(...nodes);
    $('figure-point').hidden = false;
  }

  function fitTable() {
    for (const [box, sign] of [[$('table-box'), $('scroll-sign')], [$('figure'), $('figure-sign')]]) {
      const wider = box.scrollWidth > box.clientWidth + 1;
      box.classList.toggle('scrolls', wider);
      sign.hidden = !wider;
    }
  }

  // The writers' outputs last shown.
  let shown = null;

  // A console's text: each Chinese character two columns wide, as a
  // console shows it, so that the columns line up; the characters
  // themselves not spread.
  function consoleNodes(text) {
    const nodes = langNodes(text);
    for (const node of nodes) {
      if (node.lang === 'zh-CN') {
        node.className = 'wide';
        node.style.width = `${2 * [...node.textContent].length}ch`;
      }
    }
    return nodes;
  }

  function showConsole() {
    if ($('console').open && shown && $('table').childNodes.length === 0) {
      $('table').replaceChildren(...consoleNodes(shown.text));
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
    showFigure(outputs.svg);
    $('csv').removeAttribute('href');
    $('csv').download = `${stem}-report.csv`;
    $('json').removeAttribute('href');
    $('json').download = `${stem}-report.json`;
    $('png').removeAttribute('href');
    $('png').download = `${stem}.png`;
    $('busy').hidden = true;
    document.body.dataset.report = 'done';
    $('result').hidden = false;
    fitTable();
    return card;
  }

  // Each report and exclusion asked for is numbered, so that an answer to
  // one asked before the last is never shown.
  let reports = 0;

  // Shows `error`, a fault of the measurements or, where `ofApparatus`, of
  // the apparatus constants.
  function failed(error, ofApparatus) {
    $('fault-head').hidden = ofApparatus === true;
    $('apparatus-fault-head').hidden = ofApparatus !== true;
    $('busy').hidden = true;
    $('fault-text').replaceChildren(...langNodes(`${error}`));
    $('fault').hidden = false;
    document.body.dataset.report = 'done';
  }

  // The session last asked for, made again when the constants change.
  let last = null;

  // The report of the session in `bytes`, called `name` in a fault; where
  // `again`, the same session made again with other constants, its
  // exclusions kept and the focus left where it is.
  function report(bytes, name, again) {
    last = {bytes, name};
    // Nothing of the session before stays on show while this one is read.
    $('result').hidden = true;
    $('charges-result').hidden = true;
    $('fault').hidden = true;
    $('announce').textContent = '';
    $('busy').hidden = false;
    document.body.dataset.report = 'busy';
    const asked = ++reports;
    if ($('charges-mode').checked) {
      chargesReport(bytes, name, asked, again);
      return;
    }
    const kept = again ? [...excluded] : [];
    engine('read', bytes, name, apparatus.constants()).then((outputs) => {
      if (asked !== reports) {
        return null;
      }
      if (outputs.fault !== undefined) {
        failed(outputs.fault, outputs.apparatus);
        return null;
      }
      return kept.length === 0 ? outputs : engine('exclude', kept);
    }).then((outputs) => {
      if (outputs === null || asked !== reports) {
        return;
      }
      excluded = new Set(kept);
      shownRows = rowsAtOnce;
      stem = name === pastedName ? 'oildrop' : name.replace(/\.[^.]*$/, '');
      const card = show(outputs);
      if (!again) {
        $('card').focus();
      }
      $('announce').textContent = `结果 result: ${card.value}`;
    }, failed);
  }
  // The report of the charges in `bytes`, as oildrop-report --charges
  // writes it, with its verdict on a card of its own.
  function chargesReport(bytes, name, asked, again) {
    engine('charges', bytes, name).then((outputs) => {
      if (asked !== reports) {
        return;
      }
      if (outputs.fault !== undefined) {
        failed(outputs.fault);
        return;
      }
      const lines = outputs.text.split('\n');
      const status = lines.findIndex((line) => line.startsWith(`${labels.quantumStatus}: `));
      $('charges-status').replaceChildren(...langNodes(status < 0 ? '' : lines[status]));
      $('charges-value').replaceChildren(...langNodes(status < 0 ? '' : lines[status + 1]));
      showNotes('charges-notes', outputs.notes);
      $('charges-text').replaceChildren(...consoleNodes(outputs.text));
      $('charges-json').removeAttribute('href');
      $('charges-json').download = `${name === pastedName ? 'oildrop' :
        name.replace(/\.[^.]*$/, '')}-charges.json`;
      $('busy').hidden = true;
      $('charges-result').hidden = false;
      document.body.dataset.report = 'done';
      if (!again) {
        $('charges-card').focus();
      }
      $('announce').textContent = status < 0 ? '' : lines[status];
    }, failed);
  }

  apparatus.onChange(() => {
    if (last !== null) {
      report(last.bytes, last.name, true);
    }
  });

  // The CSV and the JSON are made when they are asked for, not with every
  // report.
  for (const [id, kind, type] of [['csv', 'csv', 'text/csv'], ['json', 'json', 'application/json'],
                                  ['charges-json', 'chargesJson', 'application/json']]) {
    $(id).addEventListener('click', (event) => {
      if ($(id).href) {
        return;
      }
      event.preventDefault();
      const asked = reports;
      engine(kind).then((made) => {
        if (asked === reports) {
          $(id).href = blobUrl(made[kind], type);
          $(id).click();
        }
      }, failed);
    });
  }
  // The figure as PNG, drawn from the SVG shown when it is asked for: twice
  // the SVG's size, for print and slides.
  function drawnPng() {
    return new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => {
        const scale = 2;
        const canvas = element('canvas', {width: image.naturalWidth * scale,
                                          height: image.naturalHeight * scale});
        canvas.getContext('2d').drawImage(image, 0, 0, canvas.width, canvas.height);
        canvas.toBlob((png) => (png ? resolve(png) : reject(new Error('no PNG'))), 'image/png');
      };
      image.onerror = () => reject(new Error('the figure cannot be drawn'));
      image.src = $('svg').href;
    });
  }
  $('png').addEventListener('click', (event) => {
    if ($('png').href) {
      return;
    }
    event.preventDefault();
    const asked = reports;
    drawnPng().then((png) => {
      if (asked === reports) {
        $('png').href = blobUrl(png, 'image/png');
        $('png').click();
      }
    }, failed);
  });
  for (const link of [$('csv'), $('json'), $('charges-json'), $('png')]) {
    link.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        link.click();
      }
    });
  }
  $('print').addEventListener('click', () => window.print());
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

  function fillFromDrops() {
    session.value = notebook.sessionText();
    notebook.filled = session.value;
    notebook.showSource('文本来自本次的油滴，第 N 行即第 N 滴 the text of the drops: line N is drop N');
    $('replace-ask').hidden = true;
    report(new TextEncoder().encode(session.value), pastedName);
  }
  $('make').addEventListener('click', () => {
    if (!notebook.unchanged()) {
      notebook.showSource('');
    }
    report(new TextEncoder().encode(session.value), pastedName);
  });
  $('from-drops').addEventListener('click', () => {
    const current = session.value;
    if (current.trim() === '' || current === notebook.filled ||
        current === notebook.sessionText()) {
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
      notebook.filled = null;
      notebook.showSource(`文件 file: ${file.name}`);
      report(bytes, file.name);
      $('file').value = '';
    };
    reader.readAsArrayBuffer(file);
  });
}

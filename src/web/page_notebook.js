// SPDX-License-Identifier: MIT
// The notebook: the calculator's drops as rows that can be edited, deleted
// and added, kept in the browser's own storage as they change, with a
// clear that can be undone; and the text box of the report, kept with them.
'use strict';

// Starts the notebook on the module `oildrop`, computing with the
// constants of `apparatus` (startApparatus's); returns what the report
// needs of it.
function startNotebook(oildrop, apparatus) {
  const caption = (which) => oildrop.ccall('oildrop_caption', 'string', ['number'], [which]);
  // Why `entry` does not read as the report reads a voltage (or, with
  // `timings`, a drop's timings), in both languages; '' where it reads.
  const entryFault = (entry, timings) =>
    oildrop.ccall('oildrop_entry_fault', 'string', ['string', 'number'], [entry, timings ? 1 : 0]);
  const resultLabels = [caption(2), caption(3), caption(4)];
  const resultUnits = ['C', '', 'C'];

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

  // The result lines that the console dialogue writes for a drop, from
  // the mean of its timings; or why it has none.
  function dropResults(drop) {
    const [voltage, times] = [drop.voltage.trim(), drop.times.trim()];
    const fault = entryFault(voltage, false) || entryFault(times, true) || apparatus.fault;
    if (fault) {
      return {fault};
    }
    return {lines: oildrop.ccall('oildrop_drop', 'string', ['string', 'string'],
                                 [voltage, times]).split('\n').filter((line) => line)};
  }

  function resultNodes(drop) {
    // A row just added is not yet wrong.
    if (drop.voltage.trim() === '' && drop.times.trim() === '') {
      return [];
    }
    const {fault, lines} = dropResults(drop);
    if (fault) {
      return [element('p', {className: 'entry-fault'}, ...langNodes(fault))];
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

  // Marks `field` with `fault`, why it does not read, or unmarks it for ''.
  function mark(field, fault) {
    field.setAttribute('aria-invalid', fault ? 'true' : 'false');
    const said = $(field.id + '-fault');
    said.hidden = !fault;
    if (fault) {
      said.replaceChildren(...langNodes(fault));
    }
  }

  function compute() {
    const voltageText = voltage.value.trim();
    const timeText = time.value.trim();
    const voltageBad = entryFault(voltageText, false);
    const timeBad = entryFault(timeText, true);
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
    field.addEventListener('input', () => mark(field, ''));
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

  const sessionText = () => drops.map((drop) => {
    const times = timingsOf(drop.times);
    return [drop.voltage.trim(), ...times].filter((field) => field).join(' ');
  }).join('\n') + '\n';

  // Says where the text box's text came from, while it is unchanged; ''
  // says nothing.
  function showSource(text) {
    sourceText = text === '' ? null : session.value;
    $('source').hidden = text === '';
    $('source').replaceChildren(...langNodes(text));
  }

  showDrops();
  // Each row's results again, with the constants now in use.
  apparatus.onChange(() => {
    [...$('drops').children].forEach((item, index) => {
      item.querySelector('.drop-results').replaceChildren(...resultNodes(drops[index]));
    });
  });
  // A clear before the page was last closed can still be undone.
  const clearedBefore = load(clearedKey);
  if (Array.isArray(clearedBefore) && clearedBefore.length > 0) {
    $('undo-text').replaceChildren(...langNodes(
        `已清除 ${clearedBefore.length} 滴 ${clearedBefore.length} drops cleared`));
    $('undo-bar').hidden = false;
  }
  $('storage-fault').hidden = storageWorks;

  return {
    session,
    save,
    // The drops as a session's text: a line each, its voltage and timings.
    sessionText,
    showSource,
    // Whether the text box holds what a file or the drops put there.
    unchanged: () => session.value === sourceText,
    // The text that the drops last put into the text box, or null.
    get filled() { return filledText; },
    set filled(text) { filledText = text; save(); },
  };
}

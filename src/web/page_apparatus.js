// SPDX-License-Identifier: MIT
// The apparatus: the charge constant and the correction coefficient that
// the calculator and the report compute with, as oildrop-report's
// --charge-constant and --correction-coefficient give them, typed or taken
// from the README's table of fall distances, and kept in the browser.
'use strict';

// Starts the settings on the module `oildrop`; returns what the calculator
// and the report need of them.
function startApparatus(oildrop) {
  // Why the constants do not read, in both languages, or ''; the module
  // computes with them from then on where they read.
  const use = (charge, correction) => oildrop.ccall('oildrop_apparatus', 'string',
                                                    ['string', 'string'], [charge, correction]);
  const storageKey = 'oildrop.apparatus';
  const distance = $('fall-distance');
  const fields = [$('charge-constant'), $('correction-coefficient')];
  const listeners = [];

  let saved = null;
  try {
    saved = JSON.parse(localStorage.getItem(storageKey));
  } catch (error) {
    saved = null;
  }
  if (saved && typeof saved === 'object' && Array.isArray(saved.constants) &&
      saved.constants.length === 2 && saved.constants.every((text) => typeof text === 'string')) {
    fields.forEach((field, at) => { field.value = saved.constants[at]; });
    if ([...distance.options].some((option) => option.value === saved.distance)) {
      distance.value = saved.distance;
    }
  }

  const constants = () => fields.map((field) => field.value.trim());
  let fault = '';

  // Each field marked with why it does not read, alone; then both given to
  // the module, and what is in use said in the summary.
  function apply() {
    const [charge, correction] = constants();
    const faults = [use(charge, ''), use('', correction)];
    fields.forEach((field, at) => {
      field.setAttribute('aria-invalid', faults[at] ? 'true' : 'false');
      const said = $(`${field.id}-fault`);
      said.hidden = !faults[at];
      said.replaceChildren(...langNodes(faults[at]));
    });
    fault = use(charge, correction);
    const chosen = distance.selectedOptions[0];
    let shown = '默认 default';
    if (fault) {
      shown = '有误 not usable';
    } else if (charge !== '' || correction !== '') {
      shown = distance.value === 'other' || distance.value === '' ?
        `自填 your own: ${charge || '-'}, ${correction || '-'}` : chosen.textContent;
    }
    $('apparatus-shown').replaceChildren(...langNodes(shown));
  }

  function save() {
    try {
      localStorage.setItem(storageKey, JSON.stringify({distance: distance.value,
                                                       constants: constants()}));
    } catch (error) {
      // The notebook says when the browser keeps nothing.
    }
  }

  // The calculator and the report are told at once of a fall distance
  // chosen or a constant left, and a moment after the last key of a
  // constant typed.
  let waiting = null;
  // What the calculator and the report were last told of, so that a field
  // left after its last key tells them nothing new.
  let told = JSON.stringify(constants());
  function changed(atOnce) {
    clearTimeout(waiting);
    const tell = () => {
      save();
      const now = JSON.stringify(constants());
      if (now === told) {
        return;
      }
      told = now;
      apply();
      for (const listener of listeners) {
        listener();
      }
    };
    if (atOnce) {
      tell();
    } else {
      waiting = setTimeout(tell, 300);
    }
  }
  distance.addEventListener('change', () => {
    const chosen = distance.selectedOptions[0];
    if (distance.value === '') {
      fields.forEach((field) => { field.value = ''; });
    } else if (chosen.dataset.chargeConstant) {
      fields[0].value = chosen.dataset.chargeConstant;
      fields[1].value = chosen.dataset.correctionCoefficient;
    }
    changed(true);
  });
  for (const field of fields) {
    // A constant typed is the student's own, whatever the table says.
    field.addEventListener('input', () => {
      distance.value = 'other';
      changed(false);
    });
    field.addEventListener('change', () => changed(true));
  }
  apply();

  return {
    // The two constants as typed, '' for one not given.
    constants,
    // Why they cannot be used, or ''.
    get fault() { return fault; },
    // Calls `listener` after each change of the constants.
    onChange(listener) { listeners.push(listener); },
    // The module's constants made these again, after another caller's.
    apply,
  };
}

// SPDX-License-Identifier: MIT
// What every part of the page's script shares: an element by its id, new
// elements, and a text split in runs marked with their language.
'use strict';

const $ = (id) => document.getElementById(id);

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

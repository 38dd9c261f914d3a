// SPDX-License-Identifier: MIT
// The page's behaviour, last of its scripts (page_text.js,
// page_apparatus.js, page_notebook.js, page_report.js before it): the
// report engine and the start. Every number and every text of a result
// comes from the C++ in the module (page.hpp); the scripts only move text
// between it and the page and keep the student's drops in the browser's
// own storage. Opened from a file they open no connection; served over
// HTTPS or from this machine, they link the manifest and register the
// service worker that keeps the page offline.
'use strict';

// What the page needs of the browser, named in the message where it is
// missing; the module failing to start for any other cause names
// WebAssembly.
const needed = ['WebAssembly', 'DecompressionStream'];
function cannotStart(missing) {
  const names = Array.isArray(missing) && missing.length > 0 ? missing.join(', ') : needed[0];
  for (const name of document.querySelectorAll('#no-module .missing')) {
    name.textContent = names;
  }
  document.getElementById('no-module').hidden = false;
  document.body.dataset.ready = 'failed';
}

// The module, its WebAssembly unpacked from oildropPackedWasm (gzipped in
// base64 beside the module's script) by the browser's own gzip, with
// nothing fetched. Self-contained, as the worker's script holds it too.
function loadOildrop() {
  const packed = Uint8Array.from(atob(oildropPackedWasm), (c) => c.charCodeAt(0));
  const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Response(unpacked).arrayBuffer()
      .then((wasmBinary) => createOildrop({wasmBinary}));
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
  // What the reader `reader` says of `bytes`, called `name` in a fault.
  function given(reader, bytes, name) {
    const at = oildrop._malloc(Math.max(bytes.length, 1));
    oildrop.HEAPU8.set(bytes, at);
    const fault = oildrop.ccall(reader, 'string', ['number', 'number', 'string'],
                                [at, bytes.length, name]);
    oildrop._free(at);
    return fault;
  }
  const outputs = () => ({text: writtenText('oildrop_write_text'),
                          rows: writtenText('oildrop_write_rows'),
                          warnings: writtenText('oildrop_write_warnings'),
                          notes: writtenText('oildrop_write_notes'),
                          svg: written('oildrop_write_svg')});
  return {
    // `constants`: the apparatus's two, as startApparatus gives them.
    read(bytes, name, constants) {
      const wrong = oildrop.ccall('oildrop_apparatus', 'string', ['string', 'string'], constants);
      if (wrong !== '') {
        return {fault: wrong, apparatus: true};
      }
      const fault = given('oildrop_read', bytes, name);
      return fault === '' ? outputs() : {fault};
    },
    // The session as a list of charges, and the text report of them.
    charges(bytes, name) {
      const fault = given('oildrop_charges', bytes, name);
      return fault === '' ? {text: writtenText('oildrop_write_charges_text'),
                             notes: writtenText('oildrop_write_notes')} : {fault};
    },
    exclude(lines) {
      oildrop.ccall('oildrop_exclude', 'string', ['string'], [lines.join(' ')]);
      return outputs();
    },
    csv() {
      return {csv: written('oildrop_write_csv')};
    },
    json() {
      return {json: written('oildrop_write_json')};
    },
    chargesJson() {
      return {chargesJson: written('oildrop_write_charges_json')};
    },
  };
}

// The worker's script, after the module's own.
function workerMain() {
  const ready = loadOildrop().then(reportEngine);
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
    const source = `${document.getElementById('module').textContent}\n${loadOildrop}\n` +
        `${reportEngine}\n(${workerMain})();\n`;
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

function start(oildrop) {
  const apparatus = startApparatus(oildrop);
  startReport(oildrop, makeEngine(oildrop), startNotebook(oildrop, apparatus), apparatus);
  for (const id of ['compute', 'make', 'from-drops', 'file', 'add-row', 'fall-distance',
                  'charge-constant', 'correction-coefficient', 'charges-mode']) {
    $(id).disabled = false;
  }
  document.body.dataset.ready = 'true';
  $('voltage').focus();
}

// Served over HTTPS or from this machine (a secure context), the page is
// installable: its manifest, and a service worker that keeps it for
// offline use, both beside it. From a file it asks for nothing.
function whenServed() {
  const served = ['https:', 'http:'].includes(location.protocol) && window.isSecureContext;
  if (!served || !('serviceWorker' in navigator)) {
    return;
  }
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'oildrop.webmanifest';
  document.head.append(manifest);
  const page = location.pathname.slice(location.pathname.lastIndexOf('/') + 1) || 'oildrop.html';
  navigator.serviceWorker.register(`oildrop-sw.js?page=${encodeURIComponent(page)}`)
      .then(() => navigator.serviceWorker.ready)
      .then(() => { document.body.dataset.offline = 'kept'; },
            () => { document.body.dataset.offline = 'not kept'; });
}
whenServed();

const missing = needed.filter((name) => !(name in self));
if (missing.length === 0 && typeof createOildrop === 'function') {
  loadOildrop().then(start, cannotStart);
} else {
  cannotStart(missing);
}

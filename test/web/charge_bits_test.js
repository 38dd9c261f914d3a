// SPDX-License-Identifier: MIT
// How many drops give the web build's compute_charge the bits of the native
// build's: the six worked drops and 200,000 drops drawn (from a fixed seed)
// across what a lab measures and beyond, 200,006 in all, through the same
// checker built twice (charge_bits.cpp). The C libraries' pow may differ in
// the last bit, so the figure is printed, not demanded; what fails is a
// difference beyond what that bit can make after the two divisions that
// follow it: another count, a charge more than two units in the last place
// apart, or an electron, one rounded division further, more than three.
// Usage: node charge_bits_test.js NATIVE_CHECKER WEB_CHECKER.js
'use strict';
const {spawnSync} = require('child_process');

const [native, web] = process.argv.slice(2);
if (!native || !web) {
  console.error('usage: node charge_bits_test.js NATIVE_CHECKER WEB_CHECKER.js');
  process.exit(2);
}

// xorshift64*, so that every run draws the same drops.
let state = 0x9e3779b97f4a7c15n;
function uniform() {
  state ^= state >> 12n;
  state ^= (state << 25n) & 0xffffffffffffffffn;
  state ^= state >> 27n;
  const out = (state * 0x2545f4914f6cdd1dn) & 0xffffffffffffffffn;
  return Number(out >> 11n) / 2 ** 53;
}

const drops = [[200, 20], [100, 25], [300, 4], [1000, 40], [-200, 20], [102, 17.2]];
for (let i = 0; i < 200000; ++i) {
  // Most within a lab's range (50 to 600 V, 3 to 60 s), some over decades.
  const wide = i % 10 === 0;
  const voltage = wide ? 10 ** (uniform() * 8 - 3) : 50 + uniform() * 550;
  const time = wide ? 10 ** (uniform() * 6 - 2) : 3 + uniform() * 57;
  drops.push([voltage, time]);
}
// Exact in both directions: a double's shortest decimal reads back to it.
const input = drops.map(([v, t]) => `${v} ${t}\n`).join('');

function run(command, args) {
  const result = spawnSync(command, args, {input, maxBuffer: 1 << 28, encoding: 'utf8'});
  if (result.status !== 0) {
    console.error(`${command} ${args.join(' ')}: status ${result.status}\n${result.stderr}`);
    process.exit(1);
  }
  return result.stdout.trimEnd().split('\n');
}
const nativeLines = run(native, []);
const webLines = run(process.execPath, [web]);
if (nativeLines.length !== drops.length || webLines.length !== drops.length) {
  console.error(`expected ${drops.length} results, native gave ${nativeLines.length}, ` +
                `web ${webLines.length}`);
  process.exit(1);
}

let identical = 0;
const apart = [];
for (let i = 0; i < drops.length; ++i) {
  if (nativeLines[i] === webLines[i]) {
    ++identical;
    continue;
  }
  const [charge, number, electron] = nativeLines[i].split(' ');
  const [webCharge, webNumber, webElectron] = webLines[i].split(' ');
  const ulps = (a, b) => {
    const d = BigInt('0x' + a) - BigInt('0x' + b);
    return d < 0n ? -d : d;
  };
  if (number !== webNumber || ulps(charge, webCharge) > 2n || ulps(electron, webElectron) > 3n) {
    apart.push(`${drops[i][0]} V, ${drops[i][1]} s: native ${nativeLines[i]}, web ${webLines[i]}`);
  }
}
console.log(`${identical} of ${drops.length} drops give the native bits; ` +
            `${drops.length - identical - apart.length} differ in the last bits only`);
if (apart.length > 0) {
  console.error(`${apart.length} differ by more than that:\n${apart.slice(0, 20).join('\n')}`);
  process.exit(1);
}

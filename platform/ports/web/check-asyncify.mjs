// Checks the browser build's Asyncify list against the program itself: every function that can
// be on the stack while the program waits (a key, a delay, a save) must be on the list, or its
// state is lost when the wait hands the browser its thread back; a listed one that cannot wait
// only costs bytes. Runs as the link command's launcher of a second link of the program that
// keeps its function names and asks Emscripten which imports can wait (-sASYNCIFY_ADVISE),
// then reads that program's text form (wasm-dis). Calls through exception trampolines
// (invoke_*, which a build that catches exceptions has) are followed to their constant target,
// and through the dynCall_* export that the trampoline calls it with. Calls through a function pointer,
// std::function or a virtual function are not followed: none leads to a wait, as the page's
// tests, which play every wait, show.
//
// Usage: node check-asyncify.mjs LIST WASM_DIS -- LINK_COMMAND...
// Fails, naming them, when a function that can wait is missing from LIST or a listed one
// cannot wait. LIST holds one name a line (# starts a comment), as the name section spells it,
// `*` standing for any characters.
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync, rmSync } from 'node:fs';

const separator = process.argv.indexOf('--');
const [listFile, wasmDis] = process.argv.slice(2, separator);
const link = process.argv.slice(separator + 1);
if (separator < 0 || !wasmDis || link.length === 0) {
  console.error('usage: node check-asyncify.mjs LIST WASM_DIS -- LINK_COMMAND...');
  process.exit(2);
}

const linked = spawnSync(link[0], link.slice(1), { encoding: 'utf8', maxBuffer: 64 << 20 });
const advice = (linked.stdout ?? '') + (linked.stderr ?? '');
// The advice is a line for each function; the rest is the linker's own word.
process.stderr.write(advice.split('\n').filter(line => line && !line.startsWith('[asyncify]')).map(line => line + '\n').join(''));
if (linked.status !== 0) process.exit(linked.status ?? 1);
const script = link[link.indexOf('-o') + 1];
const wasmFile = script.replace(/\.js$/, '.wasm');
const fail = () => {
  // Linked again next time, so the check is not passed over.
  rmSync(script, { force: true });
  rmSync(wasmFile, { force: true });
  process.exit(1);
};

// The name section's escapes (\28 for "(", \20 for a space, ...) read back as characters.
const unescape = name => name.replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));

const NAME = '\\$((?:\\\\[0-9a-f]{2}|[^\\s()\\\\])+)';
const IMPORT = new RegExp(`^ \\(import "[^"]*" "[^"]*" \\(func ${NAME}`);
const FUNC = new RegExp(`^ \\(func ${NAME}`);
const CALL = new RegExp(`\\(call ${NAME}(?:\\)|$)`);
const ELEM = /^ \(elem \(i32\.const (\d+)\)(.*)$/;

const lines = execFileSync(wasmDis, [wasmFile], { encoding: 'utf8', maxBuffer: 256 << 20 }).split('\n');
const imports = new Set();
const functions = new Map();
const table = [];
const trampolined = [];
let calls = null;
for (let i = 0; i < lines.length; ++i) {
  const line = lines[i];
  let m;
  if ((m = IMPORT.exec(line))) {
    imports.add(m[1]);
  } else if ((m = FUNC.exec(line))) {
    calls = new Set();
    functions.set(m[1], calls);
  } else if ((m = ELEM.exec(line))) {
    [...m[2].matchAll(new RegExp(NAME, 'g'))].forEach((f, k) => { table[Number(m[1]) + k] = f[1]; });
  } else if (calls && (m = CALL.exec(line))) {
    // invoke_X(target, args...) calls the table's entry `target`, through the export dynCall_X.
    const target = m[1].startsWith('invoke_') && imports.has(m[1]) ? /^\s*\(i32\.const (\d+)\)/.exec(lines[i + 1] ?? '') : null;
    calls.add(target ? { tableIndex: Number(target[1]) } : m[1]);
    if (target) trampolined.push({ via: m[1].replace(/^invoke_/, 'dynCall_'), tableIndex: Number(target[1]) });
  }
}

// The imports Emscripten names as able to wait, less the trampolines, which are followed.
const waiting = [...advice.matchAll(/\[asyncify\] (\S+) is an import that can change the state/g)]
  .map(m => m[1]).filter(name => !/^(legalimport\$)?invoke_/.test(name));
if (waiting.length === 0) {
  console.error('check-asyncify: Emscripten named no import that can wait (no -sASYNCIFY_ADVISE?)');
  fail();
}

// Every function from which a waiting import is reached, with the call that reaches it.
const callers = new Map();
for (const [name, called] of functions) {
  for (const call of called) {
    const callee = typeof call === 'string' ? call : table[call.tableIndex];
    if (!callers.has(callee)) callers.set(callee, new Set());
    callers.get(callee).add(name);
  }
}
for (const { via, tableIndex } of trampolined) {
  const callee = table[tableIndex];
  if (!functions.has(via)) continue;
  if (!callers.has(callee)) callers.set(callee, new Set());
  callers.get(callee).add(via);
}
const reaches = new Map(waiting.map(name => [name, null]));
const queue = [...waiting];
while (queue.length > 0) {
  const callee = queue.shift();
  for (const caller of callers.get(callee) ?? []) {
    if (reaches.has(caller)) continue;
    reaches.set(caller, callee);
    queue.push(caller);
  }
}
const canWait = [...reaches.keys()].filter(name => functions.has(name));

const patterns = readFileSync(listFile, 'utf8').split('\n').map(line => line.replace(/#.*/, '').trim()).filter(Boolean);
const matchers = patterns.map(pattern =>
  new RegExp('^' + pattern.split('*').map(part => part.replace(/[.+?^${}()|[\]\\]/g, '\\$&')).join('.*') + '$'));
const listed = name => matchers.some(regex => regex.test(unescape(name)));

const missing = canWait.filter(name => !listed(name));
// A name left on the list after its function was renamed or inlined away instruments nothing,
// and hides where the waits went.
const unmatched = patterns.filter((pattern, k) => ![...functions.keys()].some(name => matchers[k].test(unescape(name))));
const needless = [...functions.keys()].filter(name => listed(name) && !reaches.has(name));
for (const name of missing) {
  const chain = [];
  for (let step = name; step !== null; step = reaches.get(step)) chain.push(unescape(step));
  console.error(`check-asyncify: ${chain[0]} can wait but is not in ${listFile}: ${chain.join(' -> ')}`);
}
for (const name of needless) console.error(`check-asyncify: ${unescape(name)} is in ${listFile} but never waits`);
for (const pattern of unmatched) console.error(`check-asyncify: ${pattern} is in ${listFile} but the program has no such function`);
if (missing.length > 0 || needless.length > 0 || unmatched.length > 0) fail();

// Runs a WASI program under Node, as a native program runs: its arguments,
// environment, standard streams and exit status, and paths as the shell
// means them.
//   node --no-warnings wasi-node.mjs PROGRAM.wasm [ARG...]
//
// wasi-libc resolves a path through the preopened folder with the longest
// matching name, a relative path matching the name "." (its own working
// folder is "/"). So each folder at the root is preopened under its own
// absolute name, and the working folder as ".". A relative path that climbs
// above the working folder is refused: give it absolutely.
import { readdirSync, readFileSync } from 'node:fs';
import { WASI } from 'node:wasi';

const [program, ...args] = process.argv.slice(2);
const preopens = {};
for (const entry of readdirSync('/', { withFileTypes: true }))
  if (entry.isDirectory()) preopens[`/${entry.name}`] = `/${entry.name}`;
preopens['.'] = process.cwd();

const wasi = new WASI({ version: 'preview1', args: [program, ...args], env: process.env, preopens,
                        returnOnExit: true });
const module = await WebAssembly.compile(readFileSync(program));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);

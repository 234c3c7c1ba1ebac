// The drawing libraries as the page calls them: vemora.wasm, the same C++ as
// the desktop program and vemora-render, compiled for WebAssembly. Its C
// library asks the host for little: an environment, which is empty here;
// writes to standard output and error, which go to the console; and an exit,
// which only a failure takes. Anything else it might ask for is refused.

const ENOSYS = 52;
const ESPIPE = 70;

// What the module's C library imports from WASI.
function wasiImports(memory) {
  const decoder = new TextDecoder();
  const pending = { 1: '', 2: '' };
  const known = {
    fd_write(fd, iovs, iovsLength, writtenAt) {
      const view = new DataView(memory().buffer);
      let written = 0;
      for (let i = 0; i < iovsLength; i++) {
        const base = view.getUint32(iovs + i * 8, true);
        const length = view.getUint32(iovs + i * 8 + 4, true);
        pending[fd] = (pending[fd] ?? '') + decoder.decode(new Uint8Array(memory().buffer, base, length));
        written += length;
      }
      const lines = pending[fd].split('\n');
      pending[fd] = lines.pop();
      for (const line of lines) (fd === 2 ? console.error : console.log)(`vemora.wasm: ${line}`);
      view.setUint32(writtenAt, written, true);
      return 0;
    },
    fd_close: () => 0,
    fd_seek: () => ESPIPE,
    environ_sizes_get(countAt, sizeAt) {
      const view = new DataView(memory().buffer);
      view.setUint32(countAt, 0, true);
      view.setUint32(sizeAt, 0, true);
      return 0;
    },
    environ_get: () => 0,
    proc_exit(status) {
      throw new Error(`vemora.wasm exited with status ${status}`);
    },
  };
  return new Proxy(known, { get: (target, name) => target[name] ?? (() => ENOSYS) });
}

export class Vemora {
  static async load(url = 'vemora.wasm') {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    let exports;
    const { instance } = await WebAssembly.instantiate(await response.arrayBuffer(), {
      wasi_snapshot_preview1: wasiImports(() => exports.memory),
    });
    exports = instance.exports;
    exports._initialize();
    return new Vemora(exports);
  }

  constructor(exports) {
    this.wasm = exports;
    this.encoder = new TextEncoder();
    this.decoder = new TextDecoder();
  }

  // The dialog's showcase, at its client size.
  paintShowcase({ trace = false } = {}) {
    this.wasm.vemora_paint_showcase(trace ? 1 : 0);
  }

  // Paints a script on a width x height canvas cleared to background, limited
  // to update ([l, t, r, b]) if given. Returns null, or the first bad line and
  // the renderer's message for it; the last painting is then kept.
  paintScript(text, { width, height, background, update = null, trace = false }) {
    this.input(text);
    const [l, t, r, b] = update ?? [0, 0, 0, 0];
    const line = this.wasm.vemora_paint_script(width, height, background, update ? 1 : 0,
                                               l, t, r, b, trace ? 1 : 0);
    if (line === 0) return null;
    return { line, message: this.text(this.wasm.vemora_message(), this.wasm.vemora_message_length()) };
  }

  // The last painting: width, height and RGBA pixels.
  picture() {
    const width = this.wasm.vemora_width();
    const height = this.wasm.vemora_height();
    const at = this.wasm.vemora_rgba();
    const rgba = new Uint8ClampedArray(this.wasm.memory.buffer, at, width * height * 4).slice();
    return { width, height, rgba };
  }

  // The last painting's operations as vemora-render --trace writes them (cut
  // short for a very long trace), and how many there were.
  trace() {
    return {
      text: this.text(this.wasm.vemora_trace(), this.wasm.vemora_trace_length()),
      count: this.wasm.vemora_trace_count() >>> 0,
    };
  }

  // The routines a script may call, one a line with their parameters.
  routines() {
    const at = this.wasm.vemora_routines();  // may grow the memory: view it after
    const memory = new Uint8Array(this.wasm.memory.buffer);
    return this.text(at, memory.indexOf(0, at) - at);
  }

  // An integer as a script writes it; kind 'signed' (32-bit) or 'colour'.
  // Returns { value } or { problem: 'not an integer' | 'out of range' }.
  parseInteger(text, kind) {
    this.input(text);
    const problem = this.wasm.vemora_parse_integer(kind === 'colour' ? 1 : 0);
    if (problem === 0) return { value: this.wasm.vemora_integer_value() };
    return { problem: problem === 1 ? 'not an integer' : 'out of range' };
  }

  input(text) {
    const bytes = this.encoder.encode(text);
    const at = this.wasm.vemora_input(bytes.length);
    new Uint8Array(this.wasm.memory.buffer, at, bytes.length).set(bytes);
  }

  text(at, length) {
    return this.decoder.decode(new Uint8Array(this.wasm.memory.buffer, at >>> 0, length >>> 0));
  }
}

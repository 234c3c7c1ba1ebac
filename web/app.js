// The page: the showcase, the script editor with its live picture, the
// magnifiers and the gallery, all painted by vemora.wasm.
import { Vemora } from './vemora.js';
import { GALLERY, GALLERY_SIZE } from './gallery.js';

const MAX_SIDE = 4096;  // of the page's canvas: a larger one is more than a page shows
const SHOWCASE_WARM_UP = 20;
const SHOWCASE_RUNS = 21;
const DEFAULT_SCRIPT = `# One call per line: a routine and its arguments; colours are 0xBBGGRR.
FillGradient 0 0 256 256 0x6464FF 0xFF6464 3
DrawRaisedFrame 16 16 240 240 0xC8C8FF 0xFFC8C8 0xFFC8C8 0xC8C8FF 8
DesaturatePixels 64 64 192 192 50
`;

const $ = (id) => document.getElementById(id);

// What the page has done, for anyone who looks (the browser tests do).
const state = {
  ready: false,
  pending: false,       // a change waits for the next frame to be checked
  checks: 0,            // playground scripts and settings checked
  paints: 0,            // playground paintings that succeeded
  painted: null,        // the script and settings of the picture shown
  error: null,          // the bad line or setting keeping the previous picture
  showcaseTiming: null, // { median, first, runs } in milliseconds
};
window.vemoraPage = state;

// 0xBBGGRR, as the library writes colours.
function colourText(r, g, b) {
  return '0x' + ((b << 16) | (g << 8) | r).toString(16).toUpperCase().padStart(6, '0');
}
function cssColour(colourref) {
  const r = colourref & 0xFF, g = (colourref >>> 8) & 0xFF, b = (colourref >>> 16) & 0xFF;
  return `rgb(${r}, ${g}, ${b})`;
}

// Draws a painting on a canvas, sized to it, and keeps its pixels for the
// magnifier.
function show(canvas, { width, height, rgba }) {
  canvas.width = width;
  canvas.height = height;
  canvas.getContext('2d').putImageData(new ImageData(rgba, width, height), 0, 0);
  canvas.pixels = { width, height, rgba };
}

// A magnifier beside a canvas: the 11x11 pixels around the one under the
// pointer, 16 screen pixels each with a grid, that pixel's coordinates and
// its colour.
function magnify(canvas, panel) {
  const SPAN = 11, CELL = 16;
  const view = document.createElement('canvas');
  view.width = view.height = SPAN * CELL;
  const readout = document.createElement('div');
  readout.className = 'readout';
  panel.append(view, readout);
  const context = view.getContext('2d');
  const idle = () => {
    context.fillStyle = '#f0f1f4';
    context.fillRect(0, 0, view.width, view.height);
    readout.textContent = 'Point at the picture to see its pixels.';
  };
  idle();
  canvas.addEventListener('mouseleave', idle);
  canvas.addEventListener('mousemove', (event) => {
    const pixels = canvas.pixels;
    if (!pixels) return;
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * pixels.width / box.width);
    const y = Math.floor((event.clientY - box.top) * pixels.height / box.height);
    if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height) return idle();
    const half = (SPAN - 1) / 2;
    for (let row = 0; row < SPAN; row++) {
      for (let column = 0; column < SPAN; column++) {
        const px = x - half + column, py = y - half + row;
        if (px < 0 || py < 0 || px >= pixels.width || py >= pixels.height) {
          context.fillStyle = '#f0f1f4';
        } else {
          const i = (py * pixels.width + px) * 4;
          context.fillStyle = `rgb(${pixels.rgba[i]}, ${pixels.rgba[i + 1]}, ${pixels.rgba[i + 2]})`;
        }
        context.fillRect(column * CELL, row * CELL, CELL, CELL);
      }
    }
    context.strokeStyle = 'rgba(0, 0, 0, 0.22)';
    context.lineWidth = 1;
    context.beginPath();
    for (let k = 0; k <= SPAN; k++) {
      context.moveTo(k * CELL + 0.5, 0);
      context.lineTo(k * CELL + 0.5, view.height);
      context.moveTo(0, k * CELL + 0.5);
      context.lineTo(view.width, k * CELL + 0.5);
    }
    context.stroke();
    context.strokeStyle = '#000';
    context.strokeRect(half * CELL + 0.5, half * CELL + 0.5, CELL - 1, CELL - 1);
    context.strokeStyle = '#fff';
    context.strokeRect(half * CELL + 1.5, half * CELL + 1.5, CELL - 3, CELL - 3);

    const i = (y * pixels.width + x) * 4;
    const colour = colourText(pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]);
    readout.innerHTML = '';
    const swatch = document.createElement('span');
    swatch.className = 'swatch';
    swatch.style.background = `rgb(${pixels.rgba[i]}, ${pixels.rgba[i + 1]}, ${pixels.rgba[i + 2]})`;
    readout.append(`(${x}, ${y})`, document.createElement('br'), swatch, ` ${colour}`);
    readout.dataset.x = x;
    readout.dataset.y = y;
    readout.dataset.colour = colour;
  });
}

// The showcase, painted at load.
function paintShowcase(vemora) {
  const start = performance.now();
  vemora.paintShowcase();
  const first = performance.now() - start;
  show($('showcase'), vemora.picture());
  return first;
}

// Times the showcase's painting once the page is up, a painting at a time so
// the page stays responsive: the first few let the browser compile the
// module's busy code fully, the median of the rest is the figure.
async function timeShowcase(vemora, first) {
  const times = [];
  for (let run = 0; run < SHOWCASE_WARM_UP + SHOWCASE_RUNS; run++) {
    await new Promise((resolve) => setTimeout(resolve));
    const start = performance.now();
    vemora.paintShowcase();
    times.push(performance.now() - start);
  }
  const timed = times.slice(SHOWCASE_WARM_UP).sort((a, b) => a - b);
  const median = timed[Math.floor(timed.length / 2)];
  state.showcaseTiming = { median, first, runs: timed.length };
  $('showcase-time').textContent =
    `Painted by WebAssembly in ${median.toFixed(2)} ms: the median of ${timed.length} paintings ` +
    `after ${SHOWCASE_WARM_UP} to warm up (the first, at load, took ${first.toFixed(2)} ms).`;
}

// The editor: line numbers, and a bad line marked with its message.
class Editor {
  constructor(textarea) {
    this.textarea = textarea;
    this.root = textarea.parentElement;
    this.gutter = this.root.querySelector('.gutter');
    this.band = this.root.querySelector('.line-band');
    this.message = this.root.querySelector('.line-message');
    this.badLine = 0;
    textarea.addEventListener('scroll', () => this.layout());
    textarea.addEventListener('input', () => this.numberLines());
  }

  numberLines() {
    const count = this.textarea.value.split('\n').length;
    this.gutter.innerHTML = '';
    for (let line = 1; line <= count; line++) {
      const number = document.createElement('span');
      number.textContent = String(line);
      if (line === this.badLine) number.className = 'bad';
      this.gutter.append(number, '\n');
    }
    this.layout();
  }

  mark(line, text) {
    this.badLine = line;
    this.message.textContent = text;
    this.message.title = text;
    this.message.dataset.line = line;
    this.numberLines();
  }

  clear() {
    if (this.badLine === 0) return;
    this.badLine = 0;
    delete this.message.dataset.line;
    this.numberLines();
  }

  // The band lies on the bad line, and the message just after its text; a
  // message too long for the room left there goes just under the line.
  layout() {
    this.gutter.scrollTop = this.textarea.scrollTop;
    const shown = this.badLine > 0;
    this.band.hidden = this.message.hidden = !shown;
    if (!shown) return;
    const style = getComputedStyle(this.textarea);
    const lineHeight = parseFloat(style.lineHeight);
    const top = parseFloat(style.paddingTop) + (this.badLine - 1) * lineHeight - this.textarea.scrollTop;
    this.band.style.top = `${top}px`;

    const measure = (this.measure ??= document.createElement('canvas').getContext('2d'));
    const textStart = this.textarea.offsetLeft + parseFloat(style.paddingLeft);
    measure.font = `${style.fontSize} ${style.fontFamily}`;
    const line = (this.textarea.value.split('\n')[this.badLine - 1] ?? '').replace(/\t/g, '        ');
    const after = textStart + measure.measureText(line).width - this.textarea.scrollLeft + 16;
    const messageStyle = getComputedStyle(this.message);
    measure.font = `${messageStyle.fontSize} ${messageStyle.fontFamily}`;
    const needed = measure.measureText(this.message.textContent).width +
                   parseFloat(messageStyle.paddingLeft) + parseFloat(messageStyle.paddingRight) + 2;
    const beside = after + needed <= this.root.clientWidth - 8;
    this.message.style.top = `${beside ? top : top + lineHeight}px`;
    this.message.style.left = `${beside ? after : textStart}px`;
    this.message.classList.toggle('under', !beside);
  }
}

// The playground's settings, each checked as vemora-render checks its options.
function readSettings(vemora) {
  const problems = [];
  const side = (input, name) => {
    const value = Number(input.value);
    const ok = /^[0-9]+$/.test(input.value.trim()) && value >= 1 && value <= MAX_SIDE;
    input.classList.toggle('bad', !ok);
    if (!ok) problems.push(`${name}: '${input.value}' is not a number of pixels from 1 to ${MAX_SIDE}`);
    return value;
  };
  const width = side($('width'), 'width');
  const height = side($('height'), 'height');

  const backgroundInput = $('background');
  const background = vemora.parseInteger(backgroundInput.value.trim(), 'colour');
  backgroundInput.classList.toggle('bad', 'problem' in background);
  if ('problem' in background) {
    problems.push(`background: '${backgroundInput.value}' is ${background.problem === 'out of range'
      ? 'not an unsigned 32-bit colour' : 'not an integer'}`);
  } else {
    $('background-swatch').style.background = cssColour(background.value);
  }

  const updateInput = $('update');
  let update = null;
  if (updateInput.value.trim() !== '') {
    const parts = updateInput.value.split(',').map((part) => vemora.parseInteger(part.trim(), 'signed'));
    const ok = parts.length === 4 && parts.every((part) => 'value' in part);
    if (ok) update = parts.map((part) => part.value);
    else problems.push(`update rectangle: '${updateInput.value}' is not L,T,R,B in signed 32-bit integers`);
    updateInput.classList.toggle('bad', !ok);
  } else {
    updateInput.classList.remove('bad');
  }
  return { width, height, background: background.value, update, problems };
}

function setStatus(text, bad = false) {
  const status = $('status');
  status.textContent = text;
  status.classList.toggle('bad', bad);
}

function showTrace(vemora) {
  const panel = $('trace-panel');
  panel.hidden = !$('trace-toggle').checked;
  if (panel.hidden) return;
  const { text, count } = vemora.trace();
  const shownCount = text === '' ? 0 : text.split('\n').length - 1;
  $('trace-count').textContent = shownCount < count
    ? `(${count} operations; the first ${shownCount} shown)` : `(${count} operations)`;
  $('trace').textContent = text;
}

// Paints the editor's script with the settings; a bad line or setting keeps
// the previous picture.
function paintPlayground(vemora, editor) {
  state.checks++;
  const script = editor.textarea.value;
  const settings = readSettings(vemora);
  if (settings.problems.length > 0) {
    state.error = { setting: settings.problems[0] };
    setStatus(`${settings.problems[0]}. The picture is the last one painted.`, true);
    showTrace(vemora);
    return;
  }
  const trace = $('trace-toggle').checked;
  const bad = vemora.paintScript(script, { ...settings, trace });
  if (bad) {
    state.error = bad;
    editor.mark(bad.line, bad.message);
    setStatus(`${bad.message}. The picture is the last one painted.`, true);
    // Asked for the trace of a picture painted without one: paint it again.
    if (trace && state.painted && !state.painted.trace) {
      vemora.paintScript(state.painted.script, { ...state.painted, trace });
      state.painted.trace = true;
    }
    showTrace(vemora);
    return;
  }
  state.error = null;
  editor.clear();
  show($('picture'), vemora.picture());
  const { width, height, background, update } = settings;
  state.painted = { script, width, height, background, update, trace };
  state.paints++;
  setStatus(`Painted ${width}\u00D7${height}${update ? `, limited to ${update.join(',')}` : ''}.`);
  showTrace(vemora);
}

function download() {
  $('picture').toBlob((blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'vemora.png';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }, 'image/png');
}

function buildGallery(vemora, load) {
  const list = $('gallery');
  for (const entry of GALLERY) {
    const failed = vemora.paintScript(entry.script, { ...GALLERY_SIZE, background: 0xF0F0F0 });
    if (failed) throw new Error(`gallery entry ${entry.title}: ${failed.message}`);
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.title = entry.title;
    const canvas = document.createElement('canvas');
    show(canvas, vemora.picture());
    const title = document.createElement('span');
    title.className = 'title';
    title.textContent = entry.title;
    const code = document.createElement('code');
    const lines = entry.script.split('\n');
    const shown = document.createElement('span');
    shown.className = 'shown';
    shown.textContent = lines.pop();
    if (lines.length > 0) code.append(lines.join('\n') + '\n');
    code.append(shown);
    button.append(canvas, title, code);
    button.addEventListener('click', () => load(entry));
    item.append(button);
    list.append(item);
  }
}

async function main() {
  let vemora;
  try {
    vemora = await Vemora.load();
  } catch (error) {
    $('showcase-time').textContent = `The WebAssembly module could not be loaded: ${error.message}`;
    throw error;
  }
  magnify($('showcase'), document.querySelector('.magnifier[data-for="showcase"]'));
  magnify($('picture'), document.querySelector('.magnifier[data-for="picture"]'));
  const first = paintShowcase(vemora);
  $('showcase-time').textContent = 'Timing the showcase\u2019s painting\u2026';
  $('routines').textContent = vemora.routines();

  const editor = new Editor($('script'));
  // Changes are checked and painted once a frame, however fast they come.
  const schedule = () => {
    if (state.pending) return;
    state.pending = true;
    requestAnimationFrame(() => {
      paintPlayground(vemora, editor);
      state.pending = false;
    });
  };
  for (const id of ['script', 'width', 'height', 'background', 'update']) $(id).addEventListener('input', schedule);
  $('trace-toggle').addEventListener('change', schedule);
  $('download').addEventListener('click', download);

  buildGallery(vemora, (entry) => {
    editor.textarea.value = entry.script + '\n';
    $('width').value = GALLERY_SIZE.width;
    $('height').value = GALLERY_SIZE.height;
    $('background').value = '0xF0F0F0';
    $('update').value = '';
    editor.numberLines();
    paintPlayground(vemora, editor);
    $('playground').scrollIntoView({ behavior: 'smooth' });
  });

  editor.textarea.value = DEFAULT_SCRIPT;
  editor.numberLines();
  paintPlayground(vemora, editor);
  state.ready = true;
  timeShowcase(vemora, first);
}

main();

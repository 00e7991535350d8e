// The marks for the back of the room (the halo round the newest point, the
// step count in large type, the magnifier), drawn by the program as the
// window draws them, on a canvas of their own over the picture: a saved
// picture and a recording read the picture's canvas and never have them.
// A pointer held on the picture shows the magnifier under it; a tap stays
// what it was (the picture takes the focus).
import { pointer as POINTER } from './bits.js';

const WIDTH = 640;
const HEIGHT = 480;
const HOLD_MS = 300;  // a press this long without moving is a hold

export function createMarks(app) {
  const { el } = app;
  const layer = document.createElement('canvas');
  layer.id = 'marks';
  layer.width = WIDTH;
  layer.height = HEIGHT;
  layer.setAttribute('aria-hidden', 'true');
  el.canvas.insertAdjacentElement('afterend', layer);
  const context = layer.getContext('2d');
  const image = context ? context.createImageData(WIDTH, HEIGHT) : null;
  let shown = false;

  function update() {
    if (!image || !app.state.running) return;
    const at = Module._anglestep_web_marks();
    if (!at) return;
    image.data.set(Module.HEAPU8.subarray(at, at + WIDTH * HEIGHT * 4));
    context.putImageData(image, 0, 0);
    shown = image.data.some((byte, i) => i % 4 === 3 && byte !== 0);
    app.root.dataset.marks = shown ? 'shown' : 'none';  // for whoever waits on it
  }

  // Where a pointer event is, in picture pixels (kept inside the picture).
  function at(event) {
    const r = el.canvas.getBoundingClientRect();
    const x = Math.floor(((event.clientX - r.left) * WIDTH) / Math.max(1, r.width));
    const y = Math.floor(((event.clientY - r.top) * HEIGHT) / Math.max(1, r.height));
    return [Math.min(WIDTH - 1, Math.max(0, x)), Math.min(HEIGHT - 1, Math.max(0, y))];
  }
  let pressed = null;  // the pointer held down, and the timer that makes it a hold
  function tell(kind, event) {
    if (!app.state.running) return 0;
    const tap = Module._anglestep_web_pointer(kind, ...at(event));
    update();
    return tap;
  }
  el.canvas.addEventListener('pointerdown', (event) => {
    if (event.button !== 0 || pressed) return;
    pressed = { id: event.pointerId, timer: setTimeout(update, HOLD_MS + 20) };
    tell(POINTER.down, event);
  });
  el.canvas.addEventListener('pointermove', (event) => {
    if (pressed && event.pointerId === pressed.id) tell(POINTER.move, event);
  });
  const release = (event) => {
    if (!pressed || event.pointerId !== pressed.id) return;
    clearTimeout(pressed.timer);
    pressed = null;
    app.root.dataset.pointer = tell(POINTER.up, event) ? 'tap' : 'hold';  // for whoever waits on it
  };
  el.canvas.addEventListener('pointerup', release);
  el.canvas.addEventListener('pointercancel', release);
  // Ctrl+Insert and Ctrl+Delete show or hide them: drawn at the next frame,
  // after the program has had the key.
  document.addEventListener('keydown', () => app.picture.presentSoon(), true);
  // A long press on a touch screen is the magnifier, not the browser's menu.
  el.canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  return { update, shown: () => shown };
}

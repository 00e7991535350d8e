// The picture's size: the largest that fits the room its layout gives it,
// sharp (a whole number of device pixels per picture pixel) where that
// keeps most of the size. The style sheet decides the layout (--beside and
// --bar-below say which); this reads the room it leaves and sets the size only when it
// changes, so that a page at rest is never laid out again.
const WIDTH = 640;
const HEIGHT = 480;
const SHARP_SHARE = 0.9;
// Between two pictures and round them: room for the keyboard's frames.
const GAP = 12;

export function createLayout(app) {
  const { el, root } = app;
  let last = '';

  function room() {
    if (document.fullscreenElement === el.stage) return [el.stage.clientWidth, el.stage.clientHeight];
    // Beside: what the column beside (with the mirror) leaves, above the
    // bar where it is below. Narrow: the
    // full width, with the mirror and the keys right under the picture on
    // the screen; the rest comes after, where the page scrolls.
    const style = getComputedStyle(el.app);
    if (style.getPropertyValue('--beside').trim() === '1') {
      const bar = style.getPropertyValue('--bar-below').trim() === '0' ? 0 : el.bar.offsetHeight;
      return [el.stage.clientWidth, window.innerHeight - bar];
    }
    return [el.app.clientWidth, window.innerHeight - el.keypad.offsetHeight - el.mirror.offsetHeight];
  }

  function fit() {
    let [width, height] = room();
    // Two pictures side by side (or one above the other) share the room,
    // at one scale, with the strip under them.
    let across = 1;
    let down = 1;
    if (app.compare) {
      const beside = document.fullscreenElement === el.stage ? width > height
        : getComputedStyle(el.app).getPropertyValue('--beside').trim() === '1';
      [across, down] = app.compare.arrange(beside);
      // Beside each other the strip under them keeps its room; one above
      // the other (a phone) it comes after them, where the page scrolls.
      width -= GAP * across;
      height -= GAP * down + (across > 1 ? app.compare.strip.offsetHeight : 0);
    }
    const ratio = window.devicePixelRatio || 1;
    const largest = Math.max(0.1, Math.min(width / (WIDTH * across), height / (HEIGHT * down)));
    const whole = Math.floor(largest * ratio) / ratio;
    const scale = whole >= SHARP_SHARE * largest ? whole : largest;
    const size = `${WIDTH * scale}x${HEIGHT * scale}x${(app.frames || []).length}`;
    if (size !== last) {
      last = size;
      for (const frame of app.frames || [el.frame]) {
        frame.style.width = `${WIDTH * scale}px`;
        frame.style.height = `${HEIGHT * scale}px`;
      }
    }
    const fitted = `${window.innerWidth}x${window.innerHeight}`;
    if (root.dataset.fitted !== fitted) root.dataset.fitted = fitted;  // for whoever waits on it
  }

  new ResizeObserver(fit).observe(el.app);
  new ResizeObserver(fit).observe(el.bar);
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (el.stage.requestFullscreen) el.stage.requestFullscreen().catch(() => {});
  }
  return { fit, toggleFullscreen };
}

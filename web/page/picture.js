// The picture: the program's 640 x 480 pixels on the canvas, drawn only when
// they changed (the program says so), at the frames the page gives it. The
// other parts that follow the program (the readout, the mirror) are read
// at the same frames.
const WIDTH = 640;
const HEIGHT = 480;

export function createPicture(app) {
  const { el } = app;
  const context = el.canvas.getContext('2d', { alpha: false });
  const image = context ? context.createImageData(WIDTH, HEIGHT) : null;
  let pending = false;

  function present() {
    pending = false;
    if (!app.state.running || !image) return;
    const at = Module._anglestep_web_frame();
    if (at) {
      image.data.set(Module.HEAPU8.subarray(at, at + WIDTH * HEIGHT * 4));
      context.putImageData(image, 0, 0);
    }
    app.marks.update();
    app.readout.update();
    app.mirror.update();
    if (app.compare) app.compare.update();
  }

  function presentSoon() {
    if (pending) return;
    pending = true;
    window.requestAnimationFrame(present);
  }

  return {
    ready: Boolean(image),
    present,
    presentSoon,
    // Once more, for a recorder that needs a frame.
    redraw: () => { if (image && app.state.running) context.putImageData(image, 0, 0); },
  };
}

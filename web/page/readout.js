// The readout: the walk explained in text beside the picture. Its lines
// change only with the walk, and only the lines that changed are touched;
// what is news (a walk's turn, its close, a near return) goes to the
// mirror's log region.
const CALM_UPDATE_MS = 250;

export function createReadout(app) {
  const { el, text } = app;
  const heading = document.createElement('h2');
  heading.id = 'readout-heading';
  heading.textContent = text.readoutHeading;
  const lines = document.createElement('div');
  lines.id = 'readout-lines';
  el.readout.setAttribute('aria-labelledby', 'readout-heading');
  el.readout.append(heading, lines);

  function setLines(list) {
    const shown = lines.children;
    for (let i = 0; i < list.length; ++i) {
      if (i >= shown.length) lines.appendChild(document.createElement('p'));
      if (shown[i].textContent !== list[i]) shown[i].textContent = list[i];
    }
    while (shown.length > list.length) shown[shown.length - 1].remove();
  }

  // At the page's frames: the panel's lines when they changed, at most
  // a few times a second (a running walk's step count changes at every
  // frame; a reader needs it no faster, and the page is laid out less).
  let lastAt = -Infinity;
  function update(now = performance.now()) {
    if (now - lastAt < CALM_UPDATE_MS) return;
    lastAt = now;
    const at = Module._anglestep_web_readout();
    if (!at) return;
    setLines(Module.UTF8ToString(at).split('\n').filter((l) => l));
    // Each line is "!" (kept) or "-" (may give way to a newer one), then the words.
    const news = Module.UTF8ToString(Module._anglestep_web_readout_news()).split('\n').filter((l) => l);
    for (const line of news) app.mirror.tell(line.slice(1), line[0] === '!');
  }

  function show(visible) {
    el.readout.hidden = !visible;
    const control = app.controls.button('show-readout');
    if (control) control.setAttribute('aria-pressed', visible ? 'true' : 'false');
  }

  return {
    update,
    show,
    toggle: () => show(el.readout.hidden),
    ended: () => {
      setLines([text.readoutEnded]);
      lastAt = -Infinity;
    },
  };
}

// On a phone held upright the readout lies after the controls, where the
// page scrolls to it. "Why?" brings it up at once over the keys and the
// controls, from under the mirror to the bottom, the picture staying where
// it is; Close (or "Why?" again, or Escape) puts it back.
import { makeButton } from './controls.js';

export function createSheet(app) {
  const { el, text, root } = app;
  let wasHidden = false;

  const open = makeButton(app, 'readout-open', text.why, () => toggle());
  open.dataset.keep = '1';  // the readout says the end too
  open.setAttribute('aria-controls', 'readout');
  open.setAttribute('aria-expanded', 'false');
  el.controls.prepend(open);  // the first of the row, never scrolled away
  const close = makeButton(app, 'readout-close', text.close, () => toggle(false));
  el.readout.prepend(close);

  const isOpen = () => root.dataset.sheet === 'open';
  function toggle(show = !isOpen()) {
    if (show === isOpen()) return;
    if (show) {
      // The picture in view, and the sheet from just under the mirror.
      window.scrollTo(0, 0);
      root.style.setProperty('--sheet-top', `${el.mirror.getBoundingClientRect().bottom}px`);
      wasHidden = el.readout.hidden;
      el.readout.hidden = false;
      root.dataset.sheet = 'open';
    } else {
      delete root.dataset.sheet;
      el.readout.hidden = wasHidden;
    }
    open.setAttribute('aria-expanded', String(show));
    // From the keyboard, the focus goes along (a tap gives it the picture).
    if (document.activeElement === open || document.activeElement === close) (show ? close : open).focus();
  }

  el.readout.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && isOpen()) {
      e.stopPropagation();
      toggle(false);
    }
  }, true);
  // Turned on its side the readout is beside the picture again.
  window.matchMedia('(orientation: portrait)').addEventListener('change', () => toggle(false));

  return { toggle };
}

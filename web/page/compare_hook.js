// The side-by-side view of two programs (?compare=1, or ?with=nl / en for
// the other edition on the right) is a script of its own, loaded only when
// the address asks for it; the page then makes two instances of the one
// program it loads.
export const compareWanted = (query) => query.get('compare') === '1' || ['nl', 'en'].includes(query.get('with'));

export function withCompare(app, unreachable, then) {
  if (!compareWanted(app.query)) {
    then([window.Module]);
    return;
  }
  const script = document.createElement('script');
  script.src = 'anglestep-compare.js';
  script.onerror = unreachable;
  script.onload = () => {
    if (typeof window.anglestepCompare !== 'function') {
      unreachable();
      return;
    }
    app.compare = window.anglestepCompare(app);
    then([window.Module, app.compare.module]);
  };
  document.body.appendChild(script);
}

// What the two walks are, beside each other under the pictures: each one's
// turn (and so when it closes) and where it stands, and, once both have
// walked, the step at which their points first land on different pixels
// ("apart after N steps"), found from the pixels each program keeps of its
// walk's steps, compared as they come.
const CALM_UPDATE_MS = 250;
// The panel's lines that say the turn and where the walk stands.
const TURN_LINE = 1;
const STEPS_LINE = 4;

export function createSummary(app, words, right) {
  const box = document.createElement('div');
  box.id = 'compare-readout';
  const columns = ['left', 'right'].map((s) => {
    const column = document.createElement('div');
    column.id = `compare-${s}`;
    const name = document.createElement('h2');
    name.textContent = words.sides[s];
    column.append(name, document.createElement('p'), document.createElement('p'));
    box.appendChild(column);
    return column;
  });
  const apartLine = document.createElement('p');
  apartLine.id = 'apart';
  box.appendChild(apartLine);

  let rightLines = [];
  let lastAt = -Infinity;
  const pair = { walks: [0, 0], compared: 0, apart: 0 };

  function show(column, lines) {
    const brief = lines.length > STEPS_LINE ? [lines[TURN_LINE], lines[STEPS_LINE]] : [lines[0] || '', ''];
    brief.forEach((line, i) => {
      const p = column.children[i + 1];
      if (p.textContent !== line) p.textContent = line;
    });
  }

  // Both walks' pixels, compared from where the last look stopped.
  function follow(left, other) {
    const walks = [left._anglestep_web_walks(), other._anglestep_web_walks()];
    if (walks[0] !== pair.walks[0] || walks[1] !== pair.walks[1]) {
      pair.walks = walks;
      pair.compared = 0;
      pair.apart = 0;
      apartLine.textContent = '';
    }
    if (!walks[0] || !walks[1] || pair.apart) return;
    const n = Math.min(left._anglestep_web_walk_steps(), other._anglestep_web_walk_steps());
    if (n <= pair.compared) return;
    const a = left.HEAPU32.subarray(left._anglestep_web_walk_pixels() >> 2);
    const b = other.HEAPU32.subarray(other._anglestep_web_walk_pixels() >> 2);
    for (let k = pair.compared; k < n; ++k) {
      if (a[k] !== b[k]) {
        pair.apart = k + 1;
        apartLine.textContent = words.apart(pair.apart);
        app.mirror.tell(apartLine.textContent, true);
        app.root.dataset.apart = String(pair.apart);
        return;
      }
    }
    pair.compared = n;
  }

  function update(now = performance.now()) {
    if (!app.state.running || !right.state.running) return;
    follow(window.Module, right.module);
    if (now - lastAt < CALM_UPDATE_MS) return;
    lastAt = now;
    const at = right.module._anglestep_web_readout();
    if (at) rightLines = right.module.UTF8ToString(at).split('\n').filter((l) => l);
    show(columns[0], [...document.querySelectorAll('#readout-lines p')].map((p) => p.textContent));
    show(columns[1], rightLines);
  }

  return { box, update, apart: () => pair.apart };
}

// The one clock of two walks side by side: a count of steps that moves on
// with the page's frames at the one speed (the slower of the two sides'),
// stands still while held (the pair's Pause, or either program paused)
// and moves by one for a single step. A walking side may take the steps the count
// gained since its walk began, and waits there until the count moves on;
// both wait at the same count, so that two walks begun together show the
// same step count at every frame. Walks begun within half a second of each
// other count as begun together (keys given to both reach each program at
// its own moment): the later one takes the earlier one's start.
const TOGETHER_MS = 500;
const MAX_SPEED = 1000000;  // steps a second at the speed "max"
const LONGEST_FRAME_MS = 100;  // a page held up longer does not make up for it

// `sides`: [{ wake(), paused(), speed() }, ...], left first.
export function createGate(sides) {
  let count = 0;
  let last = 0;
  let frame = 0;
  let holding = false;
  const walkers = sides.map(() => ({ walking: false, start: 0, began: -Infinity }));
  const held = () => holding || sides.some((s) => s.paused());
  const speed = () => Math.min(...sides.map((s) => s.speed() || MAX_SPEED));
  const wakeAll = () => { for (const s of sides) s.wake(); };

  function tick(now) {
    frame = 0;
    if (!walkers.some((w) => w.walking)) return;
    if (!held()) count += speed() * Math.min(now - last, LONGEST_FRAME_MS) / 1000;
    last = now;
    wakeAll();
    frame = window.requestAnimationFrame(tick);
  }

  return {
    // Side `i`'s walk has taken `steps` steps: how many more it may take now.
    allowed(i, steps) {
      const w = walkers[i];
      if (!w.walking) {
        w.walking = true;
        w.began = performance.now();
        w.start = Math.floor(count);
        const other = walkers[1 - i];
        if (other.walking && w.began - other.began < TOGETHER_MS) w.start = other.start;
        if (!frame) {
          last = performance.now();
          frame = window.requestAnimationFrame(tick);
        }
      }
      return Math.max(0, Math.floor(count) - w.start - steps);
    },
    stopped(i) {
      walkers[i].walking = false;
      if (!walkers.some((w) => w.walking)) holding = false;
    },
    walking: () => walkers.some((w) => w.walking),
    holding: () => holding,
    // Held, both walks go up to the same step and wait there.
    hold(h) {
      holding = h;
      count = Math.floor(count);
      wakeAll();
    },
    // A single step while held: both walks take one more.
    step() {
      if (!held()) return;
      count = Math.floor(count) + 1;
      wakeAll();
    },
  };
}

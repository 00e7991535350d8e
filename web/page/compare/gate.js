// The one clock of two walks side by side: a count of steps that moves on
// with time at the one speed (the slower of the two sides'), stands still
// while held (the pair's Pause, or either program paused) and moves by one
// for a single step. A walking side may take the steps the count gained
// since its walk began; ahead of it, it waits (its program sleeps a frame,
// or longer while its picture stands still, and asks again). Walks begun
// within half a second of each other count as begun together: the later
// one takes the earlier one's start, so that both count the same steps. A
// walk begins when its program has taken the key that begins it and done
// what comes first (a second or two later, more on a busy page); the moment
// counted is that of the last key handed to its program (or, with none, the
// walk's own), so that one key given to both begins two walks together.
const TOGETHER_MS = 500;
const MAX_SPEED = 1000000;  // steps a second at the speed "max"
const LONGEST_GAP_MS = 1000;  // a page held up longer does not make up for it

// `sides`: [{ wake(), paused(), speed() }, ...], left first.
export function createGate(sides) {
  let count = 0;
  let last = 0;
  let holding = false;
  const walkers = sides.map(() => ({ walking: false, start: 0, began: -Infinity, keyAt: -Infinity }));
  const held = () => holding || sides.some((s) => s.paused());
  const speed = () => Math.min(...sides.map((s) => s.speed() || MAX_SPEED));
  const wakeAll = () => { for (const s of sides) s.wake(); };
  const walking = () => walkers.some((w) => w.walking);

  function advance(now) {
    if (!held()) count += (speed() * Math.min(now - last, LONGEST_GAP_MS)) / 1000;
    last = now;
  }

  return {
    // Side `i`'s walk has taken `steps` steps: how many more it may take now.
    allowed(i, steps) {
      const now = performance.now();
      const w = walkers[i];
      if (!w.walking) {
        if (!walking()) last = now;
        w.walking = true;
        w.began = w.keyAt > -Infinity ? w.keyAt : now;
        // Steps taken before it first asks (a link's, played at once) count as taken.
        w.start = Math.floor(count) - steps;
        const other = walkers[1 - i];
        if (other.walking && Math.abs(w.began - other.began) < TOGETHER_MS) w.start = other.start;
      }
      advance(now);
      return Math.max(0, Math.floor(count) - w.start - steps);
    },
    // A key was handed to side `i` at `at` (one moment for a key to both).
    keyGiven(i, at) {
      walkers[i].keyAt = at;
    },
    stopped(i) {
      walkers[i].walking = false;
      if (!walking()) holding = false;
    },
    walking,
    holding: () => holding,
    // Held, both walks go up to the same step and wait there.
    hold(h) {
      advance(performance.now());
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

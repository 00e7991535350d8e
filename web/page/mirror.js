// The text mirror: what the program's text screen says, as real text. The
// line being written (the prompt and what is typed at it) in large type
// beside the picture, and a log region that says each prompt, each answer
// as it is entered, a walk's start and end and the program's end, one at a
// time at a calm pace: what must be said waits its turn, and of the lines
// that may give way (near returns) only the newest waits.
const CALM_MS = 1200;
const LOG_LINES = 50;  // older lines leave the log region

export function createMirror(app) {
  const { el, text } = app;
  el.mirror.setAttribute('aria-hidden', 'true');  // the log region speaks for it
  el.log.setAttribute('aria-label', text.log);
  const queue = [];
  let timer = 0;
  let saidAt = -Infinity;

  // On <html>, data-log: "speaking" while lines wait their turn, else "quiet".
  const setLog = (state) => { if (app.root.dataset.log !== state) app.root.dataset.log = state; };
  function sayNext() {
    timer = 0;
    const next = queue.shift();
    if (!next) {
      setLog('quiet');
      return;
    }
    const p = document.createElement('p');
    p.textContent = next.line;
    el.log.appendChild(p);
    while (el.log.children.length > LOG_LINES) el.log.firstChild.remove();
    saidAt = performance.now();
    if (queue.length) timer = setTimeout(sayNext, CALM_MS);
    else setLog('quiet');
  }

  function tell(line, kept = true) {
    const last = queue[queue.length - 1];
    if (last && !last.kept) queue.pop();
    queue.push({ line, kept });
    setLog('speaking');
    if (!timer) timer = setTimeout(sayNext, Math.max(0, saidAt + CALM_MS - performance.now()));
  }

  function show(line) {
    if (el.mirror.textContent !== line) el.mirror.textContent = line;
  }

  // At the page's frames: the line when it changed, and what is news.
  // Each news line is a letter and the words: p a prompt, a an answer,
  // w the end of a walk (the words are its steps), n a notice, s a
  // lesson's caption (empty: none any more).
  function update() {
    const at = Module._anglestep_web_mirror();
    if (at) show(Module.UTF8ToString(at));
    const news = Module.UTF8ToString(Module._anglestep_web_mirror_news()).split('\n').filter((l) => l);
    for (const item of news) {
      const words = item.slice(1);
      if (item[0] === 'p') tell(words);
      else if (item[0] === 'a') tell(text.answered(words));
      else if (item[0] === 'w') tell(text.walkEnded(words));
      else if (item[0] === 's') app.lessons.say(words);
      else if (item[0] === 'n') {
        tell(words);
        app.notify(words);
      }
    }
  }

  function reset() {
    queue.length = 0;
    if (timer) clearTimeout(timer);
    timer = 0;
    el.log.textContent = '';
    setLog('quiet');
    show('');
  }

  return { update, tell, show, reset };
}

// The lessons: a menu of the edition's own (each a ?lesson= address), and
// while one plays its caption under the mirror and Back and Next controls.
// They are PageUp and PageDown, the presenter's clicker's keys, through the
// program's key path.
import { makeMenu } from './controls.js';

export function createLessons(app) {
  const { el, text, query, root } = app;
  const name = query.get('lesson') || '';

  // First in the bar, its room kept for the whole lesson, so that the
  // picture keeps its size as the captions come and go.
  const caption = document.createElement('p');
  caption.id = 'caption';
  caption.hidden = !name;
  el.bar.prepend(caption);

  const { list } = makeMenu(app, 'lessons', text.lessons);

  // Shown only while a lesson may hold, so that the bar keeps its rows otherwise.
  const presenter = (id, key) => {
    const b = app.controls.add(id, text[id], () => app.keys.send(key, key, 0), { into: el.explore });
    b.hidden = !name;
    b.disabled = true;
    return b;
  };
  const back = presenter('back', 'PageUp');
  const next = presenter('next', 'PageDown');

  // The program's list, once it has loaded: "name title" a line.
  function fillMenu() {
    list.textContent = '';
    for (const line of Module.UTF8ToString(Module._anglestep_web_lessons()).split('\n').filter((l) => l)) {
      const [lesson, ...title] = line.split(' ');
      const params = new URLSearchParams();
      params.set('lesson', lesson);
      if (query.has('embed')) params.set('embed', query.get('embed'));
      const a = document.createElement('a');
      a.href = `?${params.toString()}`;
      a.textContent = title.join(' ') || lesson;
      if (lesson === name) a.setAttribute('aria-current', 'page');
      const li = document.createElement('li');
      li.appendChild(a);
      list.appendChild(li);
    }
  }

  function say(line) {
    caption.textContent = line;
    if (line) app.mirror.tell(line);
  }

  // `hold`: how many holds were reached; `canBack`: one lies behind.
  function held(isHeld, hold, canBack) {
    root.dataset.lesson = isHeld ? 'held' : 'playing';
    root.dataset.hold = String(hold);
    next.disabled = !isHeld;
    back.disabled = !canBack;
  }

  function reset() {
    say('');
    delete root.dataset.lesson;
    delete root.dataset.hold;
    next.disabled = back.disabled = true;
  }

  return { name, fillMenu, say, held, reset };
}

// The shareable link: this page's address with the speed and the walk's
// keys so far as a key script, shown under the picture and copied where the
// browser allows. A page opened from the disk has an address no other
// computer can open: that is said instead of pretending to share it.
export function createLinks(app) {
  const { text, query, config } = app;
  let line = null;

  function copyLink() {
    if (!app.state.running && !app.state.ended) return;
    if (line) line.remove();
    if (window.location.protocol === 'file:') {
      line = app.say(text.diskLink, 'link');
      return;
    }
    const params = new URLSearchParams();
    if (query.has('edition')) params.set('edition', config.edition);
    params.set('speed', app.state.speed === 0 ? 'max' : String(app.state.speed));
    if (query.has('speaker')) params.set('speaker', query.get('speaker'));
    if (query.has('embed')) params.set('embed', query.get('embed'));
    // During a lesson, the lesson itself.
    const lesson = app.lessons.name && app.root.dataset.lesson ? app.lessons.name : '';
    const script = app.state.running && !lesson ? Module.UTF8ToString(Module._anglestep_web_walk_script()) : '';
    if (lesson) params.set('lesson', lesson);
    if (script) params.set('keys', script);
    const url = `${window.location.href.split(/[?#]/)[0]}?${params.toString()}`;
    line = app.say('', 'link');
    const label = document.createElement('span');
    label.textContent = `${text.linkHere} `;
    const a = document.createElement('a');
    a.id = 'walk-link';
    a.href = url;
    a.textContent = url;
    line.append(label, a);
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(url).then(() => { label.textContent = `${text.copied} `; }, () => {});
    }
  }
  return { copyLink };
}

// What the page saves: the picture as PNG, the run as a key script, and
// the canvas as the browser's own video (WebM).
export function createRecording(app) {
  const { el, text } = app;
  function offer(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }
  const savedName = (extension) =>
    Module.UTF8ToString(Module._anglestep_web_picture_name()).replace(/\.png$/, extension);

  function savePicture() {
    const name = savedName('.png');
    el.canvas.toBlob((blob) => { if (blob) offer(blob, name); }, 'image/png');
  }

  // The run so far as a key script (what the program took, and when), which
  // a headless run of the same edition replays to the picture shown now;
  // once the program has ended, the whole run.
  function saveKeys() {
    if (!app.state.running && app.root.dataset.state !== 'ended') return;
    const script = Module.UTF8ToString(Module._anglestep_web_run_script());
    offer(new Blob([script], { type: 'text/plain' }), savedName('.keys'));
  }

  // The record control: the canvas as the browser's own video (WebM),
  // offered as a download named like a saved picture when it stops.
  // The canvas's stream has a frame only when the canvas is drawn, and the
  // recorder keeps only frames it has encoded: a still picture, or a stop
  // soon after the start, would give an empty file. So the picture is
  // drawn again at the start and at the stop, and the recorder stops only
  // once it has given some data (drawing again until it does); a
  // recording that still has none is refused with a word, not offered.
  const RECORD_GIVE_UP = 3000;  // ms
  let recording = null;
  function redraw() {
    app.picture.redraw();
  }
  function stopWhenData() {
    const r = recording;
    if (r.parts.length || performance.now() - r.stopAt > RECORD_GIVE_UP) {
      if (r.recorder.state !== 'inactive') r.recorder.stop();
      return;
    }
    redraw();
    setTimeout(() => { if (recording === r) stopWhenData(); }, 40);
  }
  function toggleRecording() {
    const control = document.getElementById('record');
    if (recording) {
      if (!recording.stopAt) {
        recording.stopAt = performance.now();
        redraw();
        recording.recorder.requestData();
        stopWhenData();
      }
      return;
    }
    if (!app.state.running) return;
    const name = savedName('.webm');
    const r = { parts: [], stopAt: 0, recorder: new MediaRecorder(el.canvas.captureStream(25), { mimeType: 'video/webm' }) };
    recording = r;
    r.recorder.ondataavailable = (event) => { if (event.data.size) r.parts.push(event.data); };
    r.recorder.onstop = () => {
      recording = null;
      control.textContent = text.record;
      control.setAttribute('aria-pressed', 'false');
      if (!r.parts.length) {
        app.say(text.recordingEmpty, 'problem');
        return;
      }
      offer(new Blob(r.parts, { type: 'video/webm' }), name);
    };
    r.recorder.start(100);
    redraw();
    control.textContent = text.stopRecording;
    control.setAttribute('aria-pressed', 'true');
  }


  return { savePicture, saveKeys, toggleRecording, available: Boolean(el.canvas.captureStream && window.MediaRecorder) };
}

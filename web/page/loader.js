// Loads the program: its script, which fetches its WebAssembly itself; on a
// page opened from the disk, which may fetch nothing, the WebAssembly first,
// as a script of its own that hands over its bytes (base64).
export function loadProgram(program, unreachable, damaged) {
  const load = (src, then) => {
    const script = document.createElement('script');
    script.src = src;
    script.onerror = unreachable;
    script.onload = then;
    document.body.appendChild(script);
  };
  const loadScript = () => load(program, () => {
    // A file cut off in transit runs nothing: its last statements are missing.
    if (typeof Module.callMain !== 'function') damaged();
  });
  if (window.location.protocol !== 'file:') {
    loadScript();
    return;
  }
  load(program.replace(/\.js$/, '.wasm.js'), () => {
    try {
      const bytes = atob(window.anglestepWasm);
      const wasm = new Uint8Array(bytes.length);
      for (let i = 0; i < bytes.length; ++i) wasm[i] = bytes.charCodeAt(i);
      Module.wasmBinary = wasm;
      delete window.anglestepWasm;
      loadScript();
    } catch (e) {
      damaged();
    }
  });
}

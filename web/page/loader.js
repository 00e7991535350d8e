// Loads the program once and makes an instance of it for each module given
// (the side-by-side view makes two). Its script defines anglestepProgram();
// alone, an instance fetches its WebAssembly itself; two share one fetch
// and one compilation. On a page opened from the disk, which may fetch
// nothing, the WebAssembly comes first, as a script of its own that hands
// over its bytes (base64).
export function loadProgram(program, modules, unreachable, damaged) {
  const load = (src, then) => {
    const script = document.createElement('script');
    script.src = src;
    script.onerror = unreachable;
    script.onload = then;
    document.body.appendChild(script);
  };
  const instantiate = (bytes) => {
    // A file cut off in transit runs nothing: its last statements are missing.
    if (typeof window.anglestepProgram !== 'function') {
      damaged();
      return;
    }
    if (bytes && modules.length > 1) {
      const compiled = bytes.then((b) => WebAssembly.compile(b));
      compiled.catch(() => {});
      for (const m of modules) {
        m.instantiateWasm = (imports, done) => {
          compiled.then((c) => WebAssembly.instantiate(c, imports).then((i) => done(i, c)))
            .catch((e) => m.onAbort(String(e)));
          return {};
        };
      }
    } else if (bytes) {
      bytes.then((b) => { modules[0].wasmBinary = b; });
    }
    // A program that fails says so through its onAbort; its promise is not
    // left to fail unheard.
    Promise.resolve(bytes).then(() => {
      for (const m of modules) window.anglestepProgram(m).catch(() => {});
    }, unreachable);
  };
  const wasm = program.replace(/\.js$/, '.wasm');
  if (window.location.protocol !== 'file:') {
    load(program, () => instantiate(modules.length > 1 ? fetch(wasm).then((r) => {
      if (!r.ok) throw new Error(r.status);
      return r.arrayBuffer();
    }) : null));
    return;
  }
  load(`${wasm}.js`, () => {
    let wasmBytes;
    try {
      const bytes = atob(window.anglestepWasm);
      wasmBytes = new Uint8Array(bytes.length);
      for (let i = 0; i < bytes.length; ++i) wasmBytes[i] = bytes.charCodeAt(i);
      delete window.anglestepWasm;
    } catch (e) {
      damaged();
      return;
    }
    load(program, () => instantiate(Promise.resolve(wasmBytes)));
  });
}

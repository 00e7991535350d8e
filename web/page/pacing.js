// How a program sleeps on the page: for a time, or until a key comes (a
// key's verdict wakes it through `wake`), or until the next frame, which it
// presents. Each program on the page has one of its own.
export function createPacing(yieldNow, present, presentSoon) {
  let keyWake = null;  // ends a sleep that waits for keys
  return {
    sleep(ms, untilKey) {
      presentSoon();
      return new Promise((resolve) => {
        let done = false;
        let timer = 0;
        const finish = () => {
          if (done) return;
          done = true;
          if (timer) clearTimeout(timer);
          if (keyWake === finish) keyWake = null;
          resolve();
        };
        if (ms > 0) timer = setTimeout(finish, ms);
        else yieldNow(finish);
        if (untilKey) keyWake = finish;
      });
    },
    nextFrame() {
      // A frame, then a task of our own; a hidden page draws no frames.
      return new Promise((resolve) => {
        let done = false;
        const go = () => {
          if (done) return;
          done = true;
          present();
          yieldNow(resolve);
        };
        window.requestAnimationFrame(go);
        setTimeout(go, 100);
      });
    },
    wake() {
      if (keyWake) keyWake();
    },
  };
}

// The main thread's busy share of a page over 5 s (Chromium's task time),
// with how often it was laid out and woken (timers, frames) meanwhile, from
// a trace: for the figures tools.
export async function busyShare(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const get = (name) => metrics.find((m) => m.name === name).value;
    return { busy: get('TaskDuration'), at: get('Timestamp') };
  };
  const events = [];
  cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
  const complete = new Promise((done) => cdp.once('Tracing.tracingComplete', done));
  await cdp.send('Tracing.start', { categories: 'devtools.timeline' });
  const first = await metric();
  await new Promise((done) => setTimeout(done, 5000));
  const last = await metric();
  await cdp.send('Tracing.end');
  await complete;
  const seconds = last.at - first.at;
  const rate = (name) => (events.filter((e) => e.name === name && e.ph === 'X').length / seconds).toFixed(1);
  return `${(((last.busy - first.busy) / seconds) * 100).toFixed(2)} % (layouts ${rate('Layout')}/s, ` +
         `timers ${rate('TimerFire')}/s, frames ${rate('FireAnimationFrame')}/s)`;
}

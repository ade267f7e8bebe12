// The pie's opening: from a hot-key press typed into the input queue to the pie page having drawn the new
// payload, against a bare event round trip page → native → page, both timed by the page's own clock in the
// same run (goal: p95 of the opening at most 50 ms). Run by scripts/bench with ORIVANE_EXE naming the release
// program.
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launchBrowser, startProgram } from "../e2e/program";
import { editWorld } from "../e2e/world";

const presses = 200;

function benchConfig(dataDir: string) {
  const path = join(dataDir, "config.json");
  const config = JSON.parse(readFileSync(path, "utf8"));
  config.settings = { ...config.settings, pieTrigger: "tap", pieRunning: false };
  writeFileSync(path, JSON.stringify(config));
}

// Runs in the pie page. The hot key (Alt+Q) goes down and up through the control page's input queue, as a
// person's key reaches the hook; the time ends one frame after the page shows the next seq. A second press
// closes the pie again before the next round.
const openOnce = () =>
  new Promise<number>((resolve, reject) => {
    const main = document.querySelector("main")!;
    const seq = main.dataset.seq;
    const token = new URLSearchParams(location.search).get("token") ?? "";
    const press = () =>
      fetch(`/shell/input/keys?steps=164.down,81.down,81.up,164.up&token=${token}`, { method: "POST" });
    const started = performance.now();
    const observer = new MutationObserver(() => {
      if (main.dataset.shown !== "true" || main.dataset.seq === seq) return;
      observer.disconnect();
      requestAnimationFrame(() => {
        const took = performance.now() - started;
        const closed = new MutationObserver(() => {
          if (main.dataset.shown !== "false") return;
          closed.disconnect();
          resolve(took);
        });
        closed.observe(main, { attributes: true });
        void press();
      });
    });
    observer.observe(main, { attributes: true });
    press().then((response) => response.ok || reject(new Error(`keys: ${response.status}`)), reject);
  });

// Runs in the pie page: an event it sends to a window of the program comes back to it through the native side,
// over a socket of its own under a label that no other page holds here. The socket's opening is outside the time.
const echoOnce = (label: string) =>
  new Promise<number>((resolve) => {
    const token = new URLSearchParams(location.search).get("token") ?? "";
    const socket = new WebSocket(`ws://${location.host}/bridge?label=${label}&token=${token}`);
    socket.onopen = () => {
      const started = performance.now();
      socket.onmessage = (event) => {
        const message = JSON.parse(event.data as string);
        if (message.kind !== "event" || message.event !== "bench-echo") return;
        requestAnimationFrame(() => {
          socket.close();
          resolve(performance.now() - started);
        });
      };
      socket.send(JSON.stringify({ kind: "emit", event: "bench-echo", payload: started, target: label }));
    };
  });

// `between` runs before each round, outside its time.
async function timedRounds(round: () => Promise<number>, between = () => {}): Promise<number[]> {
  const times: number[] = [];
  for (let i = 0; i < presses; i++) {
    between();
    times.push(await round());
  }
  return times;
}

// The simulated world keeps the last 1,000 keys it delivered and every change rewrites it whole, so without
// this each press would cost more than the one before it: the time measured would be the world's, not ours.
function forgetDeliveredKeys(worldDir: string) {
  editWorld(
    worldDir,
    (state) => {
      const input = state.input as { delivered?: unknown[]; sent?: unknown[] } | undefined;
      if (input) {
        input.delivered = [];
        input.sent = [];
      }
    },
    null,
  );
}

const quantile = (values: number[], q: number) => [...values].sort((a, b) => a - b)[Math.ceil(values.length * q) - 1]!;
const p95 = (values: number[]) => quantile(values, 0.95);

const program = await startProgram({ demo: { monitors: 1 }, prepare: benchConfig });
const browser = await launchBrowser();
try {
  const address = (await program.waitForLine(/^orivane: page pie (\S+)$/))[1]!;
  const page = await browser.newPage();
  await page.goto(address);
  await page.locator('main[data-view="PieView"]').waitFor();
  const opening = await timedRounds(
    () => page.evaluate(openOnce),
    () => forgetDeliveredKeys(program.worldDir!),
  );
  const echo = await timedRounds(() => page.evaluate(echoOnce, "overlay-0"));
  const ratio = p95(opening) / p95(echo);
  console.log(
    `pie opening over ${presses} presses: median ${quantile(opening, 0.5).toFixed(1)} ms, ` +
      `p95 ${p95(opening).toFixed(1)} ms (goal <= 50 ms); ` +
      `event round trip p95 ${p95(echo).toFixed(1)} ms; ratio ${ratio.toFixed(1)}`,
  );
} finally {
  await browser.close();
  program.process.kill("SIGTERM");
  await program.exited;
}

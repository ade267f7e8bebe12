// The overlay page's first render of 200 fences holding 2,000 items, against a static HTML page of the same
// fences in the same Chromium in the same run (goal: at most 1.5 times as long), and the native process's
// resident memory with 5,000 desktop items and its overlay page open (goal: at most 40 MB).
// Run by scripts/bench with ORIVANE_EXE naming the release program.
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { launchBrowser, startProgram } from "../e2e/program";

const fenceCount = 200;
const perFence = 10;
// The static page alone swings between about 340 and 750 ms, as its parser does or does not yield to a frame
// midway: eleven runs of each keep the medians steady.
const runs = 11;

// Reports when every fence and item is laid out, the same way on both pages. The report goes out as a
// console message, which reaches the harness even while the page's thread stays busy painting.
const probe = (fences: number, items: number) => `(() => {
  const check = () => {
    if (document.querySelectorAll("[data-sid]").length >= ${fences} &&
        document.querySelectorAll("[data-item]").length >= ${items}) {
      void document.body.offsetHeight;
      console.log("rendered " + performance.now());
    } else requestAnimationFrame(check);
  };
  requestAnimationFrame(check);
})();`;

async function renderedAfter(page: Page, url: string, fences: number, items: number): Promise<number> {
  await page.addInitScript(probe(fences, items));
  const rendered = new Promise<number>((resolve) =>
    page.on("console", (message) => {
      const match = message.text().match(/^rendered ([\d.]+)$/);
      if (match) resolve(Number(match[1]));
    }),
  );
  await page.goto(url, { waitUntil: "commit" });
  return rendered;
}

function benchConfig(dataDir: string) {
  const path = join(dataDir, "config.json");
  const config = JSON.parse(readFileSync(path, "utf8"));
  config.fences = Array.from({ length: fenceCount }, (_, f) => ({
    id: `bench-${f}`,
    title: `框 ${f}`,
    monitor: "",
    x: 20 + (f % 10) * 190,
    y: 20 + Math.floor(f / 10) * 50,
    w: 180,
    h: 160,
    items: Array.from({ length: perFence }, (_, i) => `c:\\users\\user\\desktop\\extra document ${f * perFence + i}.txt`),
  }));
  writeFileSync(path, JSON.stringify(config));
}

function staticPage(): string {
  const fences = Array.from({ length: fenceCount }, (_, f) => {
    const items = Array.from(
      { length: perFence },
      (_, i) =>
        `<div class="item" data-item="${f * perFence + i}"><span class="tile">E</span><span class="name">Extra document ${f * perFence + i}.txt</span></div>`,
    ).join("");
    return `<section class="fence" data-sid="${f}" style="left:${20 + (f % 10) * 190}px;top:${20 + Math.floor(f / 10) * 50}px"><header><span class="title">框 ${f}</span><span class="badge">${perFence}</span></header><div class="grid">${items}</div></section>`;
  }).join("");
  return `<!doctype html><html lang="zh-CN"><head><meta charset="utf-8"><style>
    body{margin:0;overflow:hidden;font:13px system-ui;color:#fff}
    .fence{position:absolute;width:180px;height:160px;border-radius:6px;border:1px solid rgba(255,255,255,.42);background:rgba(0,0,0,.14);display:flex;flex-direction:column}
    header{height:38px;display:flex;align-items:center;gap:6px;padding:0 8px}.title{flex:1;font-weight:600}
    .grid{flex:1;overflow:auto;display:grid;grid-template-columns:repeat(auto-fill,minmax(80px,1fr));gap:2px}
    .item{display:flex;flex-direction:column;align-items:center;gap:5px;padding:7px 3px}
    .tile{width:48px;height:48px;border-radius:24%;display:grid;place-items:center;background:linear-gradient(135deg,#6a5acd,#20b2aa)}
    .name{font-size:12px;text-align:center;overflow:hidden}
  </style></head><body>${fences}</body></html>`;
}

async function timed(browser: BrowserContext, url: string): Promise<number> {
  const page: Page = await browser.newPage();
  await page.setViewportSize({ width: 1920, height: 1079 });
  const ms = await renderedAfter(page, url, fenceCount, fenceCount * perFence);
  await page.close();
  return ms;
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

async function firstRender() {
  const program = await startProgram({ demo: { monitors: 1, extra: fenceCount * perFence }, prepare: benchConfig });
  const browser = await launchBrowser();
  try {
    const address = (await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!;
    await browser.route("http://bench.invalid/**", (route) =>
      route.fulfill({ contentType: "text/html; charset=utf-8", body: staticPage() }),
    );
    // Wait for the first scan to have filed every item before timing.
    await timed(browser, address);
    const overlay: number[] = [];
    const plain: number[] = [];
    for (let i = 0; i < runs; i++) {
      plain.push(await timed(browser, "http://bench.invalid/static.html"));
      overlay.push(await timed(browser, address));
    }
    const ratio = median(overlay) / median(plain);
    console.log(
      `overlay first render, ${fenceCount} fences / ${fenceCount * perFence} items: overlay ${median(overlay).toFixed(0)} ms, ` +
        `static ${median(plain).toFixed(0)} ms, ratio ${ratio.toFixed(2)} (goal <= 1.50)`,
    );
  } finally {
    await browser.close();
    program.process.kill("SIGTERM");
    await program.exited;
  }
}

async function residentMemory() {
  const program = await startProgram({ demo: { monitors: 1, extra: 5000 } });
  const browser = await launchBrowser();
  try {
    const address = (await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!;
    const page = await browser.newPage();
    await page.setViewportSize({ width: 1920, height: 1079 });
    await renderedAfter(page, address, 1, 5000);
    await new Promise((resolve) => setTimeout(resolve, 5000)); // icons and the autosave settle
    const status = readFileSync(`/proc/${program.process.pid}/status`, "utf8");
    const kb = Number(status.match(/^VmRSS:\s+(\d+)/m)?.[1] ?? 0);
    console.log(`native resident memory, 5000 items, overlay open: ${(kb / 1024).toFixed(1)} MB (goal <= 40 MB)`);
  } finally {
    await browser.close();
    program.process.kill("SIGTERM");
    await program.exited;
  }
}

await firstRender();
await residentMemory();

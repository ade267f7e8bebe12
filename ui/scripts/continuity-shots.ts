// Pictures of what a person's small changes do to the fences the program laid out, with the fences each change
// moved printed beside each picture: a drag of one fence on a crowded full-HD desktop, one fence hidden and shown
// again, five empty fences made on 1024 by 768, and a second monitor that drops out and comes back.
// Usage: cd ui && ORIVANE_EXE=$PWD/../build/dev/orivane npx vite-node scripts/continuity-shots.ts [folder [drag|empty|monitor]]
//        (default folder: /tmp/continuity-shots)
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { bridgeCall } from "../e2e/bridgeCall";
import { shootOverWallpaper, wallpaperPath } from "../e2e/compose";
import { drawnFaults, fenceRecords, fencesAtRest, generatedDesktop, startDesk } from "../e2e/drawnDesk";
import { dragRight, moved, places, plugSecond, sendAFenceToTheSecond, setHidden, unplugSecond, untilPlaces } from "../e2e/fencePlaces";
import { launchBrowser } from "../e2e/program";

const folder = process.argv[2] ?? "/tmp/continuity-shots";
const fullHd = { width: 1920, height: 1080 };
const small = { width: 1024, height: 768 };
// About 128 items in 14 categories with the demo desktop's.
const crowded = generatedDesktop(128, 93, 14);

// `onePage`: some fences stand on another monitor, whose page this is not; only the animations are awaited.
async function shoot(browser: BrowserContext, page: Page, worldDir: string, name: string, onePage = false) {
  if (onePage) await page.waitForFunction(() => document.getAnimations().length === 0);
  else await fencesAtRest(page);
  await shootOverWallpaper(browser, page, readFileSync(wallpaperPath(worldDir)), join(folder, `${name}.png`));
  const faults = onePage ? [] : await drawnFaults(page);
  console.log(`${folder}/${name}.png${faults.length ? `\n  ${faults.join("\n  ")}` : ""}`);
}

function report(what: string, ids: string[], of: number) {
  console.log(`  ${what}: ${ids.length} of ${of} other fences moved${ids.length ? ` (${ids.join(", ")})` : ""}`);
}

async function dragAndHide(browser: BrowserContext) {
  const { program, page } = await startDesk(browser, fullHd, crowded);
  try {
    await shoot(browser, page, program.worldDir!, "crowded-1-start");
    const start = await places(page);
    const dragged = (await fencesAtRest(page)).find((fence) => !fence.collapsed)!;
    await dragRight(page, dragged.id, 30);
    await shoot(browser, page, program.worldDir!, "crowded-2-dragged-30px");
    const afterDrag = await places(page);
    report(`drag of ${dragged.id} by 30 px`, moved(start, afterDrag, [dragged.id]), start.size - 1);

    const hidden = (await fenceRecords(page)).find((fence) => fence.id !== dragged.id && !fence.collapsed)!;
    await setHidden(page, hidden.id, true);
    await shoot(browser, page, program.worldDir!, "crowded-3-one-hidden");
    const afterHide = await places(page);
    report(`${hidden.id} hidden`, moved(afterDrag, afterHide, [hidden.id]), afterDrag.size - 1);
    await setHidden(page, hidden.id, false);
    await shoot(browser, page, program.worldDir!, "crowded-4-shown-again");
    report(`${hidden.id} hidden and shown again, against before`, moved(afterDrag, await places(page)), afterDrag.size);
  } finally {
    await program.stop();
  }
}

async function fiveEmpty(browser: BrowserContext) {
  const { program, page } = await startDesk(browser, small, crowded);
  try {
    await shoot(browser, page, program.worldDir!, "small-five-empty-1-start");
    const start = await places(page);
    for (let i = 0; i < 5; i++) await bridgeCall(page, "settings", "create_fence", { origin: [200 + 150 * i, 300] });
    await shoot(browser, page, program.worldDir!, "small-five-empty-2-added");
    const fences = await fenceRecords(page);
    const open = fences.filter((f) => !f.collapsed && !f.hidden).length;
    console.log(`  five empty fences added: ${open} of ${fences.length} fences open`);
    report("five empty fences added", moved(start, await places(page)), start.size);
  } finally {
    await program.stop();
  }
}

async function monitorGoneAndBack(browser: BrowserContext) {
  const { program, page } = await startDesk(browser, fullHd);
  const world = program.worldDir!;
  try {
    await plugSecond(page, world);
    await sendAFenceToTheSecond(page);
    await shoot(browser, page, world, "two-monitors-1-before", true);
    const before = await places(page);
    await unplugSecond(page, world);
    await untilPlaces(page, (now) => moved(before, now).length > 0);
    await shoot(browser, page, world, "two-monitors-2-second-gone", true);
    await plugSecond(page, world);
    await untilPlaces(page, (now) => moved(before, now).length === 0);
    await shoot(browser, page, world, "two-monitors-3-second-back", true);
    report("the second monitor gone and back, against before", moved(before, await places(page)), before.size);
  } finally {
    await program.stop();
  }
}

mkdirSync(folder, { recursive: true });
const browser = await launchBrowser();
const only = process.argv[3];
try {
  if (!only || only === "drag") await dragAndHide(browser);
  if (!only || only === "empty") await fiveEmpty(browser);
  if (!only || only === "monitor") await monitorGoneAndBack(browser);
} finally {
  await browser.close();
}

// Where the fences stand as the program keeps them, read through the bridge, and which of them a change moved: what a
// person sees jump. Shared by the continuity test and the continuity pictures.
import type { Page } from "playwright-core";
import { bridgeCall } from "./bridgeCall";
import { fenceRecords, taskbar, type FenceRecord } from "./drawnDesk";
import { editWorld } from "./world";

export type Place = Pick<FenceRecord, "x" | "y" | "h" | "collapsed"> & { monitor?: string };

export async function places(page: Page): Promise<Map<string, Place>> {
  const fences = (await fenceRecords(page)) as (FenceRecord & { monitor?: string })[];
  return new Map(fences.map((f) => [f.id, { x: f.x, y: f.y, h: f.h, collapsed: f.collapsed, monitor: f.monitor }]));
}

// The fences other than `except` whose place, height, roll-up or monitor differ between the two readings.
export function moved(before: Map<string, Place>, after: Map<string, Place>, except: string[] = []): string[] {
  return [...before]
    .filter(([id, was]) => {
      const now = after.get(id);
      return !except.includes(id) && now !== undefined && JSON.stringify(now) !== JSON.stringify(was);
    })
    .map(([id]) => id);
}

// The places once `done` holds for them, or as they are after about 30 s: the layout after a monitor change
// follows the program's new list of monitors.
export async function untilPlaces(page: Page, done: (now: Map<string, Place>) => boolean): Promise<Map<string, Place>> {
  let now = await places(page);
  for (let tries = 0; tries < 150 && !done(now); tries++) {
    await page.waitForTimeout(200);
    now = await places(page);
  }
  return now;
}

// Waits until the program sees `count` monitors.
export async function monitorsSeen(page: Page, count: number) {
  for (let tries = 0; tries < 150; tries++) {
    const { monitors } = await bridgeCall<{ monitors: unknown[] }>(page, "settings", "get_state");
    if (monitors.length === count) return;
    await page.waitForTimeout(200);
  }
  throw new Error(`the program never saw ${count} monitors`);
}

// Drags the fence by its title bar `by` pixels to the right, and waits until the program keeps its new place.
export async function dragRight(page: Page, id: string, by: number) {
  const start = (await places(page)).get(id)!;
  const title = (await page.locator(`[data-sid="${id}"] .title`).boundingBox())!;
  await page.mouse.move(title.x + 4, title.y + title.height / 2);
  await page.mouse.down();
  await page.mouse.move(title.x + 4 + by, title.y + title.height / 2, { steps: 6 });
  await page.mouse.up();
  for (let tries = 0; tries < 100 && (await places(page)).get(id)!.x === start.x; tries++) await page.waitForTimeout(100);
}

// The fence's record set hidden or shown, as the fence's menu and the dock's "恢复隐藏的框" send it.
export async function setHidden(page: Page, id: string, hidden: boolean) {
  const record = (await fenceRecords(page)).find((f) => f.id === id)!;
  await bridgeCall(page, "settings", "update_fence", { fence: { ...record, hidden } });
}

// A second monitor of 1280 by 1024 right of a full-HD primary.
export const secondMonitor = { device: "\\\\.\\DISPLAY2", rect: [1920, 0, 3200, 1024], work: [1920, 0, 3200, 1024 - taskbar], dpi: 96, primary: false };

// The second monitor joins the world, and the program sees it.
export async function plugSecond(page: Page, worldDir: string) {
  editWorld(worldDir, (state, monitor) => void (state.monitors as unknown[]).push(monitor), secondMonitor);
  await monitorsSeen(page, 2);
}

// The second monitor drops out of the world, and the program sees it go.
export async function unplugSecond(page: Page, worldDir: string) {
  editWorld(worldDir, (state, device) => void (state.monitors = (state.monitors as { device: string }[]).filter((m) => m.device !== device)), secondMonitor.device);
  await monitorsSeen(page, 1);
}

// One of the program's open fences becomes the person's on the second monitor, as a drag there makes it.
export async function sendAFenceToTheSecond(page: Page) {
  const sent = (await fenceRecords(page)).find((fence) => !fence.collapsed)!;
  await bridgeCall(page, "settings", "update_fence", { fence: { ...sent, monitor: secondMonitor.device, x: 60, y: 60, programLayout: null } });
}

// What a person's small changes move, measured on the program's records of a running desktop: a drag of one fence on
// a crowded full-HD desktop moves only the fences it now stands over; a fence hidden and shown again, five empty fences
// made on a small screen, and a second monitor that drops out and comes back, leave every fence where it stood.
import type { BrowserContext } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { bridgeCall } from "./bridgeCall";
import { fenceRecords, fencesAtRest, generatedDesktop, startDesk } from "./drawnDesk";
import { dragRight, moved, places, plugSecond, secondMonitor, sendAFenceToTheSecond, setHidden, unplugSecond } from "./fencePlaces";
import { launchBrowser } from "./program";

const fullHd = { width: 1920, height: 1080 };
const margin = 16;

let browser: BrowserContext;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(async () => {
  await browser?.close();
});

describe("a change moves only what it must", () => {
  // The fault: once anything was given up for room, every change laid all the program's fences out afresh: a drag of
  // 30 px moved 8 of 13 other fences between columns, hiding one moved 9, and they did not come back.
  it("a drag moves only the fences the dragged one now stands over, and a fence hidden and shown comes back", async () => {
    const { program, page } = await startDesk(browser, fullHd, generatedDesktop(128, 93, 14));
    try {
      const start = await places(page);
      const dragged = (await fencesAtRest(page)).find((fence) => !fence.collapsed)!;
      await dragRight(page, dragged.id, 30);
      await fencesAtRest(page);
      const afterDrag = await places(page);
      const now = afterDrag.get(dragged.id)!;
      const inTheWay = (id: string) => {
        const was = start.get(id)!;
        const height = (place: typeof was) => (place.collapsed ? 38 : place.h);
        return was.x < now.x + 300 + margin && now.x < was.x + 300 + margin && was.y < now.y + height(now) + margin && now.y < was.y + height(was) + margin;
      };
      expect(moved(start, afterDrag, [dragged.id]).filter((id) => !inTheWay(id)), "moved though nothing stood in their way").toEqual([]);

      const hidden = (await fenceRecords(page)).find((fence) => fence.id !== dragged.id && !fence.collapsed)!;
      await setHidden(page, hidden.id, true);
      await setHidden(page, hidden.id, false);
      await fencesAtRest(page);
      expect(moved(afterDrag, await places(page)), "not back where they stood after the fence was hidden and shown").toEqual([]);
    } finally {
      await page.close();
      await program.stop();
    }
  });

  // The fault: on 1024 by 768 five new empty fences rolled up every fence with items, so no item showed; then the
  // bars packed at the top edge while room was free at the margins.
  it("five empty fences made on a small screen leave every fence that stood where and as it stood", async () => {
    const { program, page } = await startDesk(browser, { width: 1024, height: 768 }, generatedDesktop(128, 93, 14));
    try {
      const start = await places(page);
      const openAtStart = [...start.values()].filter((place) => !place.collapsed).length;
      for (let i = 0; i < 5; i++) await bridgeCall(page, "settings", "create_fence", { origin: [200 + 150 * i, 300] });
      await fencesAtRest(page);
      const now = await places(page);
      expect(moved(start, now), "moved for the empty fences").toEqual([]);
      expect([...now.values()].filter((place) => !place.collapsed).length).toBe(openAtStart);
    } finally {
      await page.close();
      await program.stop();
    }
  });

  // The fault: a second monitor gone for a few seconds, one of the person's fences on it, moved 3 of 6 fences on the
  // primary for good, and the second's own fences came back in a column at its left edge.
  it("a second monitor that drops out and comes back leaves every fence where it stood", async () => {
    const { program, page } = await startDesk(browser, fullHd);
    const world = program.worldDir!;
    try {
      await plugSecond(page, world);
      await sendAFenceToTheSecond(page);
      await bridgeCall(page, "settings", "create_fence", { origin: [1920 + 600, 400] });
      const before = await places(page);
      // The program's fence of the second monitor, which the primary shows while the second is gone.
      const [stray] = [...before].find(([, place]) => place.monitor === secondMonitor.device && place.x !== 60)!;
      await unplugSecond(page, world);
      await expect.poll(async () => (await places(page)).get(stray)!.x, { timeout: 30_000 }).not.toBe(before.get(stray)!.x);
      await plugSecond(page, world);
      // Laid out once the monitors changed: until then the fences stand as while the second was gone.
      await expect.poll(async () => moved(before, await places(page)), { timeout: 30_000, message: "not back where they stood" }).toEqual([]);
    } finally {
      await page.close();
      await program.stop();
    }
  });
});

// Fences the program places where the room runs short: a full desktop on a full-HD screen and the demo desktop
// on a small one, organised at the first start, fences added from the dock's menu one after another, then all
// organised again at icon sizes 32, 48 and 72. No fence is drawn over another's title bar or items; where the room runs out a
// fence stands rolled up, its title in sight.
// Fault guarded: fences that found no free spot were cascaded over one another, hiding the items of most of them.
// Each measured state is also kept as a picture in the temporary folder's orivane-fences-apart, to look at.
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { bridgeCall } from "./bridgeCall";
import { fencesAtRest, keepPicture, startDesk } from "./drawnDesk";
import { launchBrowser, type Program } from "./program";

const pictures = join(tmpdir(), "orivane-fences-apart");

// About 85 items more than the demo's, of many kinds: with them the demo desktop holds about 120.
const fuller = {
  files: [
    ...Array.from({ length: 22 }, (_, i) => `Chapter ${i + 1} draft.docx`),
    ...Array.from({ length: 14 }, (_, i) => `Trip photo ${i + 1}.jpg`),
    ...Array.from({ length: 12 }, (_, i) => `Episode ${i + 1}.mp4`),
    ...Array.from({ length: 9 }, (_, i) => `Backup part ${i + 1}.zip`),
    ...Array.from({ length: 12 }, (_, i) => `script_${i + 1}.py`),
  ],
  folders: Array.from({ length: 16 }, (_, i) => `Folder ${i + 1}`),
};

describe.each([
  { screen: "1920 by 1080, a full desktop", width: 1920, height: 1080, full: true, added: 4 },
  { screen: "1024 by 768", width: 1024, height: 768, full: false, added: 3 },
])("$screen", ({ width, height, full, added }) => {
  let program: Program;
  let browser: BrowserContext;
  let page: Page;

  beforeAll(async () => {
    browser = await launchBrowser();
    // The screen and desktop are set before the start, so that the first organising already sees them.
    ({ program, page } = await startDesk(browser, { width, height }, full ? fuller : undefined));
    await page.locator('main[data-fences="shown"]').waitFor();
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  // The fences as the page draws them, once each stands where the program put it and nothing moves (saved as a
  // screenshot): the pairs where one is drawn over the other's title bar or items, and how many stand rolled up.
  async function drawnFences(shot: string) {
    const fences = await fencesAtRest(page);
    await keepPicture(page, pictures, shot);
    const drawn = await page.evaluate(() => {
      const boxes = [...document.querySelectorAll<HTMLElement>("[data-sid]")].map((fence) => ({
        name: fence.querySelector(".title")?.textContent?.trim() ?? "",
        box: fence.getBoundingClientRect(),
        rolledUp: fence.classList.contains("collapsed"),
      }));
      const overlaps = (a: DOMRect, b: DOMRect) =>
        a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      const faults: string[] = [];
      boxes.forEach((fence, i) => {
        for (const under of boxes.slice(0, i)) {
          if (overlaps(fence.box, under.box)) faults.push(`${fence.name} over ${under.name}`);
        }
        if (fence.box.left < 0 || fence.box.top < 0 || fence.box.right > innerWidth || fence.box.bottom > innerHeight) {
          faults.push(`${fence.name} off the screen`);
        }
      });
      return { faults, count: boxes.length, rolledUp: boxes.filter((b) => b.rolledUp).length };
    });
    expect(drawn.count).toBe(fences.length);
    return drawn;
  }

  it("lays the first start's fences out apart", async () => {
    const { faults, count, rolledUp } = await drawnFences(`fences-apart-${width}-first-start`);
    expect(faults).toEqual([]);
    expect(count).toBeGreaterThan(5);
    // A full-HD screen holds every fence open, shorter where it must be.
    if (full) expect(rolledUp).toBe(0);
  });

  it("places the fences added from the dock's menu apart, rolled up where the room runs out", async () => {
    // Asked for at the work area's centre, as the dock's menu asks, in screen pixels.
    const origin = [Math.round(width / 2), Math.round((height - 40) / 2)];
    for (let i = 0; i < added; i++) await bridgeCall(page, "settings", "create_fence", { origin });
    const { faults, rolledUp } = await drawnFences(`fences-apart-${width}-added`);
    // The full-HD screen holds two of them open, the small one none: the rest stand rolled up where their title
    // bars fit, on the small screen up to its right edge.
    expect([faults, rolledUp > 0]).toEqual([[], true]);
  });

  // A full organise lays the fences added above out again with the rest.
  it.each([32, 48, 72])("organises apart at icon size %i", async (iconSize) => {
    const settings = (await bridgeCall<{ config: { settings: Record<string, unknown> } }>(page, "settings", "get_state"))
      .config.settings;
    try {
      await bridgeCall(page, "settings", "update_settings", { settings: { ...settings, iconSize } });
      await bridgeCall(page, "settings", "organize_now", { full: true });
      await page.waitForFunction((size) => {
        const box = document.querySelector<HTMLElement>("[data-sid]");
        return box?.style.getPropertyValue("--icon") === `${size}px`;
      }, iconSize);
      expect((await drawnFences(`fences-apart-${width}-icons-${iconSize}`)).faults).toEqual([]);
    } finally {
      await bridgeCall(page, "settings", "update_settings", { settings });
    }
  });
});

// Fences sized by the program against what the page draws: a desktop of long names, organised at every icon
// size, shows each fence's items without a scrollbar until the height cap, where scrolling is the way on.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { bridgeCall } from "./bridgeCall";
import { launchBrowser, openOverlayBesideSettings, startProgram, type Program } from "./program";
import { desktopWorld } from "./world";

// Each category a fence of its own: one row, a few rows, and more than the tallest fence holds.
const desktop: Record<string, string[]> = {
  document: ["第三季度市场营销计划与预算总结报告.docx", "QuarterlyFinancialStatementDraftVersionFinal.docx", "plan.docx"],
  image: [
    "二〇二四年春节全家福合影留念高清原图.png",
    "Screenshot_20240612_153045_com.example.gallery.png",
    "海边 sunset 与朋友们的合照 final.jpg",
    "a.png",
  ],
  archive: Array.from({ length: 8 }, (_, i) => `项目备份归档文件第${i + 1}部分完整版本.zip`),
  media: Array.from({ length: 40 }, (_, i) => `LectureRecordingComputerScienceWeek${i + 1}Complete.mp4`),
};
// The program's tallest fence; past it a fence scrolls.
const heightCap = 420;

let program: Program;
let browser: BrowserContext;
let page: Page;

beforeAll(async () => {
  program = await startProgram({
    env: { ORIVANE_SIM_ROOT: desktopWorld(Object.values(desktop).flat()) },
    prepare: (dataDir) => writeFileSync(join(dataDir, "config.json"), JSON.stringify({ version: 3, fencesVisible: true })),
  });
  browser = await launchBrowser();
  page = await openOverlayBesideSettings(program, browser);
  await page.locator("[data-sid] [data-item]").first().waitFor();
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

interface FenceRecord {
  id: string;
  category: string | null;
  h: number;
}

// What the page drew for each fence once it shows the heights the program gave at this icon size.
async function drawnFences(fences: FenceRecord[], iconSize: number) {
  await page.waitForFunction(
    ({ fences, iconSize }) =>
      fences.every((fence) => {
        const box = document.querySelector<HTMLElement>(`[data-sid="${fence.id}"]`);
        return (
          box &&
          box.style.height === `${fence.h}px` &&
          box.style.getPropertyValue("--icon") === `${iconSize}px` &&
          box.getAnimations({ subtree: true }).length === 0
        );
      }),
    { fences, iconSize },
  );
  return page.evaluate((fences) => {
    return fences.map((fence) => {
      const box = document.querySelector<HTMLElement>(`[data-sid="${fence.id}"]`)!;
      const grid = box.querySelector<HTMLElement>(".grid")!;
      const edges = grid.getBoundingClientRect();
      const labels = [...grid.querySelectorAll<HTMLElement>(".name")];
      const lineHeight = labels[0] ? parseFloat(getComputedStyle(labels[0]).lineHeight) : 1;
      return {
        category: fence.category,
        h: fence.h,
        overflow: grid.scrollHeight - grid.clientHeight,
        itemsOutside: [...grid.querySelectorAll("[data-item]")].filter((item) => {
          const r = item.getBoundingClientRect();
          return r.left < edges.left || r.right > edges.right || r.top < edges.top || r.bottom > edges.bottom;
        }).length,
        labelLines: labels.map((label) => Math.round(label.getBoundingClientRect().height / lineHeight)),
      };
    });
  }, fences);
}

describe("fences the program sizes", () => {
  it("show labels of up to two lines without a scrollbar at every icon size, until the height cap", async () => {
    const settingsOf = async () =>
      (await bridgeCall<{ config: { settings: Record<string, unknown> } }>(page, "settings", "get_state")).config.settings;
    const original = await settingsOf();
    const failures: string[] = [];
    for (let iconSize = 28; iconSize <= 80; iconSize += 2) {
      await bridgeCall(page, "settings", "update_settings", { settings: { ...(await settingsOf()), iconSize } });
      await bridgeCall(page, "settings", "organize_now", { full: true });
      const { fences } = (await bridgeCall<{ config: { fences: FenceRecord[] } }>(page, "settings", "get_state")).config;
      expect(fences.map((f) => f.category)).toEqual(expect.arrayContaining(Object.keys(desktop)));
      const drawn = await drawnFences(fences, iconSize);
      for (const fence of drawn) {
        const where = `${fence.category} at ${iconSize} px (height ${fence.h})`;
        expect(Math.max(...fence.labelLines), where).toBeLessThanOrEqual(2);
        if (fence.h >= heightCap) continue;
        if (fence.overflow > 0) failures.push(`${where}: scrolls by ${fence.overflow} px`);
        if (fence.itemsOutside > 0) failures.push(`${where}: ${fence.itemsOutside} items reach past the grid`);
      }
      if (iconSize === 48) {
        // The names do wrap, and the longest category needs the cap and scrolls past it.
        expect(drawn.find((f) => f.category === "document")!.labelLines).toContain(2);
        const media = drawn.find((f) => f.category === "media")!;
        expect([media.h, media.overflow > 0]).toEqual([heightCap, true]);
      }
    }
    await bridgeCall(page, "settings", "update_settings", { settings: original });
    expect(failures).toEqual([]);
  }, 240_000);
});

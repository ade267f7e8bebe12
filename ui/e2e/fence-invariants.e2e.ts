// The layout's promises measured on what the overlay page draws, so that the page and the program's layout cannot
// drift apart: desktops generated from a seed on a full-HD screen and two small ones, at the first start, with fences
// added one at a time from the dock's menu, and organised again at the largest icon size. No fence is drawn over
// another's title bar or items, outside the work area or over the dock; every open fence shows its first row with
// its labels, and a scroll cue only where a row is cut. Then what the person meets on top of them: a rolled-up
// fence opened is drawn above its neighbours and a click brings a fence to the front; notices and toasts cover no
// fence where a free place exists. A fence the person drags stays theirs through the program's next layout.
// The measured states are kept as pictures in the temporary folder's orivane-fence-invariants, to look at.
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { bridgeCall } from "./bridgeCall";
import { launchBrowser, type Program } from "./program";
import type { Fence, Settings } from "../src/shell/records";
import { coveredBy, drawnFaults, fencesAtRest, type FenceRecord, generatedDesktop, keepPicture, seeded, startDesk, taskbar } from "./drawnDesk";

const pictures = join(tmpdir(), "orivane-fence-invariants");

let browser: BrowserContext;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(async () => {
  await browser?.close();
});

describe.each([
  { screen: { width: 1920, height: 1080 }, seed: 59 },
  { screen: { width: 1024, height: 768 }, seed: 60 },
  // Too small for 30 more fences: the last ones stand rolled up over the ends of other bars.
  { screen: { width: 1093, height: 614 }, seed: 61 },
])("a generated desktop on $screen.width by $screen.height (seed $seed)", ({ screen, seed }) => {
  let program: Program;
  let page: Page;
  const shot = (step: string) => `${screen.width}x${screen.height}-seed-${seed}-${step}`;

  beforeAll(async () => {
    ({ program, page } = await startDesk(browser, screen, generatedDesktop(seed, 110, 11)));
  });
  afterAll(async () => {
    await page?.close();
    await program?.stop();
  });

  // Every fault of a step, named by the seed and the step, so that a failure says how to come back to it.
  async function faultsAt(step: string, picture = true): Promise<string[]> {
    await fencesAtRest(page);
    if (picture) await keepPicture(page, pictures, shot(step));
    return (await drawnFaults(page)).map((fault) => `${shot(step)}: ${fault}`);
  }

  it("keeps its promises at the first start", async () => {
    expect(await faultsAt("first-start")).toEqual([]);
  });

  it("keeps them through 30 fences added one at a time", { timeout: 180_000 }, async () => {
    const random = seeded(seed);
    const faults: string[] = [];
    for (let added = 1; added <= 30; added++) {
      // Asked for where the person opened the dock's menu, in screen pixels.
      const origin = [Math.round(random() * screen.width), Math.round(random() * (screen.height - taskbar))];
      await bridgeCall(page, "settings", "create_fence", { origin });
      faults.push(...(await faultsAt(`added-${added}`, added === 30)));
    }
    expect(faults).toEqual([]);
  });

  it("keeps them organised again at icon size 72", async () => {
    const { config } = await bridgeCall<{ config: { settings: Record<string, unknown> } }>(page, "settings", "get_state");
    await bridgeCall(page, "settings", "update_settings", { settings: { ...config.settings, iconSize: 72 } });
    await bridgeCall(page, "settings", "organize_now", { full: true });
    await page.waitForFunction(() => document.querySelector<HTMLElement>("[data-sid]")?.style.getPropertyValue("--icon") === "72px");
    expect(await faultsAt("organised-72")).toEqual([]);
  });
});

describe("what stands over the fences", () => {
  // Regression: 文档, opened on 1024 by 768, lay under the title bars of 图片, 音视频 and 压缩包, and a click in it
  // did not raise it.
  it("draws an opened fence above its neighbours, brings a clicked fence to the front, and cues a cut one until scrolled to its end", async () => {
    const { program, page } = await startDesk(browser, { width: 1024, height: 768 }, generatedDesktop(61, 120, 12));
    try {
      const fences = await fencesAtRest(page);
      const over = (fence: FenceRecord, others: FenceRecord[]) =>
        others.filter((o) => o.id !== fence.id && o.x < fence.x + fence.w && fence.x < o.x + o.w && o.y < fence.y + fence.h && fence.y < o.y + (o.collapsed ? 38 : o.h));
      // With 120 items a small screen holds some fences rolled up. The person opens the lowest, then the one whose
      // open box lies over most of its neighbours.
      const rolledUp = fences.filter((fence) => fence.collapsed).sort((a, b) => a.y - b.y);
      expect(rolledUp.length, "fences rolled up on the small screen").toBeGreaterThan(1);
      const open = async (fence: FenceRecord) => {
        await page.locator(`[data-sid="${fence.id}"]`).getByRole("button", { name: "展开" }).click();
        await fencesAtRest(page);
      };
      const lowest = rolledUp.pop()!;
      await open(lowest);
      const opened = rolledUp.sort((a, b) => over(b, fences).length - over(a, fences).length)[0]!;
      await open(opened);
      await keepPicture(page, pictures, "1024x768-opened");
      const box = page.locator(`[data-sid="${opened.id}"]`);
      // Each item shown in the opened fence is its own to point at and click.
      const hits = await box.evaluate((fence) => {
        const grid = fence.querySelector(".grid")!.getBoundingClientRect();
        return [...fence.querySelectorAll<HTMLElement>("[data-item]")]
          .map((item) => ({ item, r: item.getBoundingClientRect() }))
          .filter(({ r }) => r.bottom <= grid.bottom && r.bottom <= innerHeight)
          .map(({ item, r }) => document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)?.closest("[data-item]") === item);
      });
      expect(hits.length).toBeGreaterThan(0);
      expect(hits.every(Boolean), JSON.stringify(hits)).toBe(true);

      // Where the two opened fences overlap, the one clicked last is in front.
      const drawn = await page.evaluate((ids) => ids.map((id) => document.querySelector(`[data-sid="${id}"]`)!.getBoundingClientRect().toJSON() as DOMRect), [opened.id, lowest.id]);
      const [front, back] = drawn as [DOMRect, DOMRect];
      const common = { left: Math.max(front.left, back.left), top: Math.max(front.top, back.top), right: Math.min(front.right, back.right), bottom: Math.min(front.bottom, back.bottom, 768 - 40) };
      if (common.right - common.left > 8 && common.bottom - common.top > 8) {
        const [x, y] = [(common.left + common.right) / 2, (common.top + common.bottom) / 2];
        const inFront = () => page.evaluate(([x, y]) => document.elementFromPoint(x!, y!)?.closest<HTMLElement>("[data-sid]")?.dataset.sid, [x, y]);
        expect(await inFront()).toBe(opened.id);
        // A point of the fence behind that the front one leaves in sight.
        const inSight = await page.evaluate((id) => {
          const r = document.querySelector(`[data-sid="${id}"]`)!.getBoundingClientRect();
          const points = [0.1, 0.5, 0.9].flatMap((fx) => [0.05, 0.3, 0.6, 0.9].map((fy) => [r.left + fx * r.width, Math.min(r.top + fy * r.height, innerHeight - 50)]));
          return points.find(([x, y]) => document.elementFromPoint(x!, y!)?.closest<HTMLElement>("[data-sid]")?.dataset.sid === id);
        }, lowest.id);
        expect(inSight, "a part of the fence behind in sight").toBeDefined();
        await page.mouse.click(inSight![0]!, inSight![1]!);
        expect(await inFront()).toBe(lowest.id);
        const title = (await box.locator(".title").boundingBox())!;
        await page.mouse.click(title.x + 4, title.y + title.height / 2);
        expect(await inFront()).toBe(opened.id);
      }

      // A cut fence scrolled to its end shows no cue, and shows it again back at its top.
      const scrolled = (to: "end" | "top") =>
        page.evaluate((to) => {
          const grid = document.querySelector<HTMLElement>("[data-scroll-probe]") ?? document.querySelector<HTMLElement>(".grid[data-cut-end]")!;
          grid.dataset.scrollProbe = "";
          grid.scrollTop = to === "end" ? grid.scrollHeight : 0;
        }, to);
      await scrolled("end");
      await page.waitForFunction(() => !document.querySelector("[data-scroll-probe]")!.hasAttribute("data-cut-end"));
      await scrolled("top");
      await page.waitForFunction(() => document.querySelector("[data-scroll-probe]")!.hasAttribute("data-cut-end"));
    } finally {
      await page.close();
      await program.stop();
    }
  });

  // Regression: the notice of a damaged configuration stood just under the title of 文档, over all its items; a
  // toast over the dock lay over the labels of the bottom fences.
  it("stands notices and toasts where they cover no fence", async () => {
    const damaged = '{"version": 3, "fences": [{"title": "work"';
    const { program, page } = await startDesk(browser, { width: 1920, height: 1080 }, undefined, damaged);
    try {
      // The defaults the damaged file gave way to keep the fences off; the person turns them on.
      await page.locator("[data-lasting-notice]").waitFor();
      await bridgeCall(page, "settings", "toggle_fences", {});
      const fences = await fencesAtRest(page);
      expect(fences.length).toBeGreaterThan(5);
      await keepPicture(page, pictures, "1920x1080-notice");
      expect(await coveredBy(page, ".notice-host")).toEqual([]);
      await page.evaluate(() => window.dispatchEvent(new CustomEvent("orivane-toast", { detail: "无法移动「一个名字很长的文件.docx」：目标位置已有同名文件" })));
      await page.locator(".toast-host .toast").waitFor();
      await keepPicture(page, pictures, "1920x1080-toast");
      expect(await coveredBy(page, ".toast-host .toast")).toEqual([]);
    } finally {
      await page.close();
      await program.stop();
    }
  });
});

describe("a fence the person places", () => {
  // The page drops the program's memory of a fence the person drags, and the program then leaves it where it was
  // put; a save of a fence the person did not place keeps the program's newest place instead.
  it("stays where the person dragged it when the program lays the others out again", async () => {
    const { program, page } = await startDesk(browser, { width: 1920, height: 1080 }, generatedDesktop(62, 40, 6));
    try {
      const stored = async (id: string) =>
        (await bridgeCall<{ config: { fences: Fence[]; settings: Settings } }>(page, "settings", "get_state")).config.fences.find((f) => f.id === id)!;
      const fences = await fencesAtRest(page);
      const moved = fences.find((fence) => !fence.collapsed)!;
      expect((await stored(moved.id)).programLayout, "laid out by the program").not.toBeNull();
      const title = (await page.locator(`[data-sid="${moved.id}"] .title`).boundingBox())!;
      await page.mouse.move(title.x + 4, title.y + title.height / 2);
      await page.mouse.down();
      await page.mouse.move(title.x + 124, title.y + title.height / 2 + 90, { steps: 8 });
      await page.mouse.up();
      await expect.poll(async () => (await stored(moved.id)).y).not.toBe(moved.y);
      const placed = await stored(moved.id);
      expect(placed.programLayout).toBeNull();

      const { settings } = (await bridgeCall<{ config: { settings: Settings } }>(page, "settings", "get_state")).config;
      await bridgeCall(page, "settings", "update_settings", { settings: { ...settings, iconSize: 72 } });
      await expect.poll(async () => (await fencesAtRest(page)).some((f) => f.id !== moved.id && f.h !== fences.find((o) => o.id === f.id)!.h)).toBe(true);
      expect(await stored(moved.id)).toMatchObject({ x: placed.x, y: placed.y, w: placed.w, h: placed.h, collapsed: false });
    } finally {
      await page.close();
      await program.stop();
    }
  });
});

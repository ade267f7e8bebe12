// What the page draws over and beside the fences, measured on the drawn page: the status card (the fences keep clear
// of it as drawn), a rolled-up fence the person opens on a small screen (it opens inside the work area, above the
// dock), an item's menu (it ends above the dock), the dock's toasts (clear of the fences where room is left) and the
// full desktop's warning (it stays, with what else was said, in the words of the path that hit it). The measured
// states are kept as pictures in the temporary folder's orivane-over-the-fences, to look at.
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { bridgeCall } from "./bridgeCall";
import { coveredBy, drawnFaults, fencesAtRest, type FenceRecord, generatedDesktop, keepPicture, startDesk, taskbar, type Screen } from "./drawnDesk";
import { launchBrowser } from "./program";
import type { Fence } from "../src/shell/records";

const pictures = join(tmpdir(), "orivane-over-the-fences");
const fullHd = { width: 1920, height: 1080 };
const small = { width: 1024, height: 768 };
const smaller = { width: 1093, height: 614 };

let browser: BrowserContext;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(async () => {
  await browser?.close();
});

// A crowded desktop of about 120 items on `screen`, its page and its program, stopped after `body`.
async function onCrowdedDesk(screen: Screen, body: (page: Page) => Promise<void>) {
  const { program, page } = await startDesk(browser, screen, generatedDesktop(61, 120, 12));
  try {
    await fencesAtRest(page);
    await body(page);
  } finally {
    await page.close();
    await program.stop();
  }
}

// The lowest point a fence, menu or toast may reach: the top of the dock's band.
const bandTop = (page: Page, screen: Screen) =>
  page.evaluate((workBottom) => workBottom - Number(document.querySelector<HTMLElement>("[data-slot='status-card']")!.dataset.reserve), screen.height - taskbar);

const drawnBox = (page: Page, selector: string) => page.locator(selector).first().evaluate((element) => element.getBoundingClientRect().toJSON() as DOMRect);

async function dockMenu(page: Page, entry: string) {
  await page.getByRole("button", { name: "整理 · 设置" }).click();
  await page.locator(".menu").getByRole("button", { name: entry }).click();
}

describe("the status card", () => {
  // The fault: the layout kept 320 by 200 clear while the page drew the card 435 high with its task list, over 压缩包
  // and 音视频 on full HD and over three bars' titles on 1093 by 614; turning it on laid nothing out.
  it.each([fullHd, smaller])("turned on, stands over no fence on $width by $height", async (screen) => {
    await onCrowdedDesk(screen, async (page) => {
      await bridgeCall(page, "settings", "set_desktop_status", { on: true });
      await page.locator("[data-widget]").waitFor();
      // Fences asked for beside the card, where it stands at first (the top right), then all organised again.
      for (let added = 0; added < 3; added++) await bridgeCall(page, "settings", "create_fence", { origin: [screen.width - 200, 300] });
      await bridgeCall(page, "settings", "organize_now", { full: true });
      await fencesAtRest(page);
      await keepPicture(page, pictures, `${screen.width}x${screen.height}-card`);
      const card = await drawnBox(page, "[data-widget]");
      expect(card.bottom).toBeLessThanOrEqual((await bandTop(page, screen)) + 0.5);
      expect(await drawnFaults(page)).toEqual([]);
    });
  });
});

describe("a rolled-up fence the person opens", () => {
  // The fault: it opened at its full height where its bar stood, on 1024 by 768 from y 286 to 706 with 4 of its 13
  // items under the dock, on 1093 by 614 38 px below the screen.
  it.each([small, smaller])("opens inside the work area above the dock on $width by $height", async (screen) => {
    await onCrowdedDesk(screen, async (page) => {
      const rolledUp = (await fencesAtRest(page)).filter((fence) => fence.collapsed).sort((a, b) => b.y - a.y);
      expect(rolledUp.length, "fences rolled up on the small screen").toBeGreaterThan(0);
      const lowest: FenceRecord = rolledUp[0]!;
      await page.locator(`[data-sid="${lowest.id}"]`).getByRole("button", { name: "展开" }).click();
      await page.locator(`[data-sid="${lowest.id}"]:not(.collapsed)`).waitFor();
      await fencesAtRest(page);
      await keepPicture(page, pictures, `${screen.width}x${screen.height}-opened`);
      const opened = await drawnBox(page, `[data-sid="${lowest.id}"]`);
      expect(opened.top).toBeGreaterThanOrEqual(0);
      expect(opened.bottom).toBeLessThanOrEqual((await bandTop(page, screen)) + 0.5);
      // In front: its middle is its own to point at.
      const inFront = await page.evaluate(
        ([x, y]) => document.elementFromPoint(x!, y!)?.closest<HTMLElement>("[data-sid]")?.dataset.sid,
        [opened.left + opened.width / 2, opened.top + opened.height / 2],
      );
      expect(inFront).toBe(lowest.id);
    });
  });
});

describe("menus and toasts", () => {
  // The fault: an item's right-click menu on 1024 by 768 ran under the dock.
  it("ends an item's menu above the dock on 1024 by 768", async () => {
    await onCrowdedDesk(small, async (page) => {
      const band = await bandTop(page, small);
      // The lowest item in sight with room enough below it, down to the window's bottom, for a menu to open
      // downwards: there the menu has the least room above the dock.
      const item = await page.evaluate((band) => {
        const items = [...document.querySelectorAll<HTMLElement>("[data-sid]:not(.collapsed) [data-item]")]
          .map((element) => ({ element, r: element.getBoundingClientRect() }))
          .map(({ element, r }) => ({ element, r, x: r.left + r.width / 2, y: r.top + r.height / 2 }))
          .filter(({ element, y }) => innerHeight - y >= 380 && y < band && document.elementFromPoint(element.getBoundingClientRect().left + 4, y)?.closest("[data-item]") === element)
          .sort((a, b) => b.y - a.y);
        return items[0] && { x: items[0].x, y: items[0].y };
      }, band);
      expect(item, "an item in sight").toBeDefined();
      await page.mouse.click(item!.x, item!.y, { button: "right" });
      const menu = page.locator(".menu-host .menu");
      await menu.waitFor();
      // Measured once it has grown to its full size.
      await menu.evaluate((element) => Promise.all(element.getAnimations({ subtree: true }).map((animation) => animation.finished)));
      await keepPicture(page, pictures, "1024x768-item-menu");
      expect((await drawnBox(page, ".menu-host .menu")).bottom).toBeLessThanOrEqual(band + 0.5);
    });
  });

  // The fault: "已新建…" lay over 压缩包's and 开发编程's labels while the right 255 px of the screen were free.
  it("stands a toast in the free column beside the fences on full HD", async () => {
    await onCrowdedDesk(fullHd, async (page) => {
      // Five columns of the person's fences from the running strip on, nearly as high as the room above the dock;
      // only a column 254 px wide is left at the right.
      const { config } = await bridgeCall<{ config: { fences: Fence[] } }>(page, "settings", "get_state");
      for (const [i, fence] of config.fences.entries()) {
        const column = { x: 86 + 316 * i, y: 16, w: 300, h: 880, collapsed: false, programLayout: null };
        await bridgeCall(page, "settings", "update_fence", { fence: i < 5 ? { ...fence, ...column } : { ...fence, hidden: true } });
      }
      await fencesAtRest(page);
      await page.evaluate(() => window.dispatchEvent(new CustomEvent("orivane-toast", { detail: "已新建「我的收纳 1」，可拖动标题栏移动" })));
      await page.locator(".toast-host .toast").waitFor();
      // The toast is measured, placed, and narrowed where its own width found no clear place: a few frames.
      await expect.poll(() => coveredBy(page, ".toast-host .toast"), { timeout: 30_000 }).toEqual([]);
      await keepPicture(page, pictures, "1920x1080-toast-beside");
    });
  });

  // The fault: the success toast replaced "桌面已放满" 39 ms after it showed, "没有需要整理的文件" after a full organise
  // 52 ms after; where it stayed it carried the success icon, and after a full organise it advised a full organise.
  it("keeps the full desktop's warning with what else was said, in the words of its path", { timeout: 120_000 }, async () => {
    await onCrowdedDesk(smaller, async (page) => {
      // Fences asked for until the small screen has no room left even for a bar.
      for (let added = 0; added < 30; added++) await bridgeCall(page, "settings", "create_fence", { origin: [500, 300] });
      await dockMenu(page, "新建文件框");
      const warning = page.locator(".toast-host .toast[data-kind='warning']");
      await warning.filter({ hasText: "已新建" }).waitFor();
      await keepPicture(page, pictures, "1093x614-full-new-fence");
      expect(await warning.innerText()).toMatch(/^桌面已放满：新建的框没有空位[^]*「全部重新整理」[^]*\n已新建「我的收纳 \d+」/);

      await dockMenu(page, "全部重新整理");
      await warning.filter({ hasText: "重新整理后" }).waitFor();
      const text = await warning.innerText();
      expect(text).not.toContain("「全部重新整理」");
      expect(text).not.toContain("没有需要整理的文件");
    });
  });
});

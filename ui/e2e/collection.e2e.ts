// The collection window on the demo desktop: opened from the dock, its groups and chips, search and keys,
// and the item actions reaching the world (launch, reveal) and config.json (pin).
import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { bridgeCall } from "./bridgeCall";
import { chooseTrayItem, launchBrowser, startProgram } from "./program";

let program: Awaited<ReturnType<typeof startProgram>>;
let browser: BrowserContext;
let overlay: Page;

type Json = Record<string, unknown>;
const world = () => JSON.parse(readFileSync(join(program.worldDir!, "world.json"), "utf8")) as Json;
const config = () => JSON.parse(readFileSync(join(program.dataDir, "config.json"), "utf8")) as Json;

beforeAll(async () => {
  program = await startProgram({ demo: { monitors: 1 } });
  browser = await launchBrowser();
  overlay = await browser.newPage();
  await overlay.setViewportSize({ width: 1920, height: 1080 });
  await overlay.goto((await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!);
  await overlay.locator('main[data-fences="shown"]').waitFor();
  // The settings window's label answers the test's own calls; no page of it is open, so none is displaced.
  await chooseTrayItem(program, "settings");
  await program.waitForLine(/^orivane: page settings /);
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

async function openCollection(): Promise<Page> {
  // The dock takes a click within 300 ms of a close as the end of that gesture: counted on the page's own
  // clock from when the dock has seen the close, which is no earlier than the close itself.
  await overlay.locator(".collection.lit").waitFor({ state: "detached" });
  const closeSeen = await overlay.evaluate(() => performance.now());
  await overlay.waitForFunction((since) => performance.now() - since >= 300, closeSeen);
  await overlay.getByRole("button", { name: "应用集合" }).first().click();
  const address = (await program.waitForLine(/^orivane: page collection (\S+)$/))[1]!;
  const page = await browser.newPage();
  await page.setViewportSize({ width: 1000, height: 700 });
  await page.goto(address);
  await page.getByRole("listbox", { name: "应用" }).waitFor();
  return page;
}

describe("the collection window", () => {
  it("groups the items by fence, filters by chip and by query, and moves by keys", async () => {
    const page = await openCollection();
    const state = await bridgeCall<{ items: unknown[]; config: { fences: { title: string; items: string[] }[] } }>(page, "settings", "get_state");
    const tiles = page.getByRole("listbox", { name: "应用" }).getByRole("option");
    expect(await tiles.count()).toBe(state.items.length);
    const chips = page.getByRole("navigation", { name: "分类" }).getByRole("button");
    expect(await chips.first().textContent()).toContain(`全部 ${state.items.length}`);
    const withItems = state.config.fences.filter((fence) => fence.items.length > 0);
    await chips.nth(1).click();
    expect(await tiles.count()).toBeLessThan(state.items.length);
    expect(await chips.nth(1).getAttribute("title")).toBe(withItems[0]!.title);
    await chips.first().click();

    const search = page.getByRole("searchbox", { name: "搜索应用集合" });
    await search.focus();
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowRight");
    expect(await tiles.nth(1).evaluate((el) => el === document.activeElement)).toBe(true);
    await page.keyboard.press("t");
    await expect.poll(() => search.inputValue()).toBe("t");
    await page.getByRole("listbox", { name: "搜索结果" }).waitFor();
    await search.fill("txt");
    const rows = page.getByRole("listbox", { name: "搜索结果" }).getByRole("option");
    await expect.poll(() => rows.allTextContents()).toEqual(expect.arrayContaining([expect.stringContaining("Notes.txt")]));
    // A folder off the desktop is a folder hit, once the drives' folders are listed.
    await search.fill("pictures");
    const results = page.getByRole("listbox", { name: "搜索结果" });
    const folders = results.locator('[data-section="文件夹"] [role="option"]');
    const pictures = folders.filter({ hasText: "C:\\Users\\user\\Pictures" }).first();
    await pictures.waitFor({ timeout: 30_000 });
    await pictures.click({ button: "right" });
    await page.getByRole("menu").getByText("打开所在位置").click();
    await expect
      .poll(() => ((world().reveals as { path: string }[]) ?? []).map((r) => r.path.toLowerCase()))
      .toContainEqual("c:\\users\\user\\pictures");
    // Fault guarded: a desktop folder, which the folder index holds too, was listed and counted twice. It is one
    // desktop row, with the item's own actions; the rows of "pictures" stay until this query's answer comes.
    const answer = await bridgeCall<{ folders: { path: string }[] }>(page, "settings", "search_global", { query: "holiday" });
    expect(answer.folders.map((hit) => hit.path)).toContain("C:\\Users\\user\\Desktop\\Holiday photos");
    await search.fill("holiday");
    await expect
      .poll(async () => ({ rows: await rows.allTextContents(), sections: await results.locator("[data-section]").count() }), { timeout: 10_000 })
      .toEqual({ rows: [expect.stringContaining("Holiday photos")], sections: 1 });
    expect(await results.locator('[data-section="桌面"]').getByText("Holiday photos", { exact: true }).count()).toBe(1);
    expect(await page.locator("[data-count]").textContent()).toBe("1");
    await search.fill("(no such thing)*");
    await page.getByText("没有找到「(no such thing)*」").waitFor();
    await search.press("Escape");
    expect(await search.inputValue()).toBe("");
    await page.keyboard.press("Escape");
    await expect.poll(() => page.getByRole("dialog", { name: "应用集合" }).count()).toBe(0);
    await page.close();
  });

  it("brings every category chip into reach: the wheel turns the row, and a cut edge fades", async () => {
    const page = await openCollection();
    const row = page.getByRole("navigation", { name: "分类" });
    // Which chips lie wholly inside the row as it is scrolled now, and how the row shows its cut edges.
    const look = () =>
      row.evaluate((nav) => {
        const box = nav.getBoundingClientRect();
        const inside = [...nav.querySelectorAll("button")].map((chip) => {
          const r = chip.getBoundingClientRect();
          return r.left >= box.left - 0.5 && r.right <= box.right + 0.5;
        });
        return { inside, scrollLeft: nav.scrollLeft, end: nav.scrollWidth - nav.clientWidth, mask: getComputedStyle(nav).maskImage };
      });
    const atStart = await look();
    expect(atStart.end).toBeGreaterThan(0); // the demo desktop's chips are more than the row holds
    expect(atStart.inside.at(-1)).toBe(false);
    expect(atStart.mask).toContain("gradient");

    // The tiles rise into place as the window opens; a wheel turned meanwhile may land on one passing the row.
    await page.waitForFunction(() => document.getAnimations().every((animation) => animation.playState !== "running"));
    const box = (await row.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel(0, atStart.end + 200);
    await expect.poll(async () => (await look()).scrollLeft).toBe(atStart.end);
    const atEnd = await look();
    expect(atEnd.inside.at(-1)).toBe(true);
    expect(atEnd.mask).toContain("gradient");
    expect(atStart.inside.map((shown, i) => shown || atEnd.inside[i])).not.toContain(false);

    // The last chip chosen by the keyboard from the start of the row comes into sight.
    await page.mouse.wheel(0, -(atStart.end + 200));
    await expect.poll(async () => (await look()).scrollLeft).toBe(0);
    const chips = row.getByRole("button");
    await chips.last().focus();
    await page.keyboard.press("Enter");
    await expect.poll(() => chips.last().getAttribute("aria-pressed")).toBe("true");
    await expect.poll(async () => (await look()).inside.at(-1)).toBe(true);
    await page.keyboard.press("Escape");
    await expect.poll(() => page.getByRole("dialog", { name: "应用集合" }).count()).toBe(0);
    await page.close();
  });

  // Regression: a pointer without a wheel could not reach the chips past the row's right end ("压缩包", "其他").
  it("reaches every chip by clicks alone: the arrow at a cut end turns the row", async () => {
    const page = await openCollection();
    const row = page.getByRole("navigation", { name: "分类" });
    const place = () =>
      row.evaluate((nav) => {
        const box = nav.getBoundingClientRect();
        const last = nav.querySelector("button:last-of-type")!.getBoundingClientRect();
        // A pixel of rounding counts as inside, as the row's own marks count it.
        return { scrollLeft: nav.scrollLeft, lastInside: last.left >= box.left - 1 && last.right <= box.right + 1 };
      });
    const onward = page.getByRole("button", { name: "后面的分类" });
    const back = page.getByRole("button", { name: "前面的分类" });
    expect(await place()).toEqual({ scrollLeft: 0, lastInside: false });
    expect(await back.isVisible()).toBe(false);
    await onward.waitFor();
    // Each turn waits for its smooth scroll to end: on busy cores a scroll may stand still for a few frames, and a
    // click while it is still under way found the arrow gone once the row reached its end.
    for (let turns = 0; await onward.isVisible(); turns++) {
      expect(turns).toBeLessThan(10);
      const before = (await place()).scrollLeft;
      const ended = row.evaluate(
        (nav) => new Promise<void>((done) => nav.addEventListener("scrollend", () => done(), { once: true })),
      );
      await onward.click();
      await ended;
      expect((await place()).scrollLeft).toBeGreaterThan(before);
    }
    expect((await place()).lastInside).toBe(true);
    const chips = row.getByRole("button");
    await chips.last().click();
    expect(await chips.last().getAttribute("aria-pressed")).toBe("true");
    await back.click();
    await expect.poll(async () => (await place()).lastInside).toBe(false);
    await page.keyboard.press("Escape");
    await expect.poll(() => page.getByRole("dialog", { name: "应用集合" }).count()).toBe(0);
    await page.close();
  });

  it("pins, reveals and launches an item", async () => {
    const page = await openCollection();
    const notes = page.locator('[data-item$="notes.txt"]');
    await notes.hover();
    await notes.getByRole("button", { name: "把 Notes.txt 固定到常用栏" }).click();
    await page.getByText("已把「Notes.txt」固定到常用栏").waitFor();
    await expect
      .poll(() => (config().pins as { target: string }[]).some((pin) => pin.target.toLowerCase().endsWith("notes.txt")), { timeout: 10_000 })
      .toBe(true);
    await notes.getByRole("button", { name: "Notes.txt 已在常用栏" }).waitFor({ state: "attached" });

    await notes.click({ button: "right" });
    await page.getByRole("menu").getByText("打开所在位置").click();
    await expect.poll(() => ((world().reveals as { path: string }[]) ?? []).map((r) => r.path.toLowerCase())).toContainEqual(expect.stringContaining("notes.txt"));

    await notes.click();
    await expect.poll(() => ((world().launches as { file: string }[]) ?? []).map((l) => l.file.toLowerCase())).toContainEqual(expect.stringContaining("notes.txt"));
    await expect.poll(() => page.getByRole("dialog", { name: "应用集合" }).count()).toBe(0);
    await page.close();
  });

  // The fault: pinning a desktop shortcut whose program was already on the dock (the demo's Editor.lnk, while its
  // editor.exe is pinned) added a second identical tile.
  it("says a shortcut's program is already on the dock and shows its tile", async () => {
    const pinCount = () => (config().pins as unknown[]).length;
    const before = pinCount();
    // The ring lasts a moment: every tile that wears it is noted as it comes, however long the test takes to look.
    await overlay.evaluate(() => {
      const shown = new Set<string>();
      (window as unknown as { shownPins: Set<string> }).shownPins = shown;
      new MutationObserver(() => {
        for (const pin of document.querySelectorAll<HTMLElement>(".pin.shown")) shown.add(pin.dataset.pin ?? "");
      }).observe(document.body, { subtree: true, attributes: true, attributeFilter: ["class"] });
    });
    const page = await openCollection();
    const shortcut = page.locator('[data-item$="editor.lnk"]');
    await shortcut.hover();
    await shortcut.getByRole("button", { name: /^把 .* 固定到常用栏$/ }).click();
    await page.getByText("「Editor」已在常用栏中").waitFor();
    await expect
      .poll(() => overlay.evaluate(() => [...(window as unknown as { shownPins: Set<string> }).shownPins]))
      .toEqual(["pin-demo-editor"]);
    expect(pinCount()).toBe(before);
    await page.keyboard.press("Escape");
    await page.close();

    // The same from the shortcut's own fence: the dock's notice says it in as few words.
    await overlay.evaluate(() => (window as unknown as { shownPins: Set<string> }).shownPins.clear());
    await overlay.locator('[data-item$="editor.lnk"]').first().click({ button: "right" });
    await overlay.getByRole("menu").getByText("固定到常用栏").click();
    await overlay.getByText("「Editor」已在常用栏中", { exact: true }).waitFor();
    await expect
      .poll(() => overlay.evaluate(() => [...(window as unknown as { shownPins: Set<string> }).shownPins]))
      .toEqual(["pin-demo-editor"]);
    expect(pinCount()).toBe(before);
  });

  it("hands the dock's preview over without replaying the entrance", async () => {
    await overlay.mouse.move(0, 0);
    await overlay.getByRole("button", { name: "应用集合" }).first().hover();
    const preview = overlay.getByRole("dialog", { name: "应用集合" });
    await preview.waitFor();
    await preview.getByRole("searchbox", { name: "搜索应用集合" }).click();
    await expect.poll(async () => (await bridgeCall<{ fromPreview?: boolean } | null>(overlay, "settings", "get_collection_state"))?.fromPreview).toBe(true);
  });
});

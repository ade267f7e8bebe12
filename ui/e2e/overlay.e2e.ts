// The desktop as the user sees it, on the demo world with two monitors: fences, icons, the click-through
// region, dragging and renaming items, and the dock's pins.
import { existsSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { parseColour, worstContrast } from "../src/shell/contrast";
import { bridgeCall, bridgeEmit, bridgeEmitInOrder } from "./bridgeCall";
import { chooseTrayItem, launchBrowser, moveWorldCursor, startProgram, type Program } from "./program";
import { editWorld } from "./world";

let program: Program & { worldDir: string | null };
let browser: BrowserContext;
const address: Record<string, string> = {};

interface FenceRecord {
  id: string;
  title: string;
  monitor: string;
  items: string[];
  [key: string]: unknown;
}
interface PinRecord {
  id: string;
  name: string;
  target: string;
  args: string;
}
interface Stored {
  fences: FenceRecord[];
  pins: PinRecord[];
  fencesVisible: boolean;
  settings: Record<string, unknown>;
}

beforeAll(async () => {
  program = await startProgram({ demo: { monitors: 2 } });
  browser = await launchBrowser();
  for (const label of ["overlay-0", "overlay-1"]) {
    address[label] = (await program.waitForLine(new RegExp(`^orivane: page ${label} (\\S+)$`)))[1]!;
  }
  // Commands a test sends itself go through the settings window's label: a second socket of an overlay's
  // label would take that overlay's place on the bridge.
  await chooseTrayItem(program, "settings");
  await program.waitForLine(/^orivane: page settings /);
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

const world = () => JSON.parse(readFileSync(join(program.worldDir!, "world.json"), "utf8"));
const stored = (): Stored => JSON.parse(readFileSync(join(program.dataDir, "config.json"), "utf8"));
const desktopFile = (name: string) => join(program.worldDir!, "drives", "c", "Users", "user", "Desktop", name);

// config.json is written by the autosave within 1.5 s of a change, or much later on a busy machine.
async function until<T>(read: () => T | Promise<T>, ok: (value: T) => boolean, ms = 30_000): Promise<T> {
  const end = Date.now() + ms;
  for (;;) {
    const value = await read();
    if (ok(value) || Date.now() > end) return value;
    await new Promise((resolve) => setTimeout(resolve, 150));
  }
}

async function overlay(label: string, width: number, height: number): Promise<Page> {
  const page = await browser.newPage();
  await page.setViewportSize({ width, height });
  await page.goto(address[label]!);
  await page.locator('main[data-view="OverlayView"]').waitFor();
  return page;
}

async function primary(): Promise<Page> {
  const page = await overlay("overlay-0", 1920, 1079);
  await page.locator("[data-sid] [data-item]").first().waitFor();
  await page.locator('main[data-fences="shown"]').waitFor();
  return page;
}

// What makes up the primary overlay's click-through region: the fences, the dock and the running-apps bar.
const hitElements = "[data-sid], [aria-label='Orivane 底栏'], [aria-label='运行中的窗口']";

// Waits until the running-apps bar has come and none of the region's elements is moving, so their boxes are final.
async function hitElementsAtRest(page: Page) {
  await page.getByRole("navigation", { name: "运行中的窗口" }).waitFor();
  await page.waitForFunction((selector) => [...document.querySelectorAll(selector)].every((e) => e.getAnimations().length === 0), hitElements);
}

// config.json once the autosave has written every change made before this call: a setting of its own is
// flipped last and waited for on disk, and the write that holds it holds whatever came earlier.
async function storedAfterEarlierChanges(page: Page): Promise<Stored> {
  const { settings } = (await bridgeCall<{ config: { settings: Record<string, unknown> } }>(page, "settings", "get_state")).config;
  const flipped = !settings.shellMenuFold;
  await bridgeCall(page, "settings", "update_settings", { settings: { ...settings, shellMenuFold: flipped } });
  const saved = await until(stored, (s) => s.settings.shellMenuFold === flipped);
  expect(saved.settings.shellMenuFold).toBe(flipped);
  await bridgeCall(page, "settings", "update_settings", { settings });
  return saved;
}

// Sends the settings and waits until this page has them: an accent colour of this call's own rides along and
// shows on the page's root, and the state that brings it brings the rest. Returns that colour.
let sent = 0;
const rootAccentIs = ([accent, shown]: [string, boolean]) =>
  (document.documentElement.style.getPropertyValue("--accent") === accent) === shown;
async function sendSettingsSeen(page: Page, settings: object): Promise<string> {
  const accent = `#0a${(++sent % 256).toString(16).padStart(2, "0")}0b`;
  await bridgeCall(page, "settings", "update_settings", { settings: { ...settings, accent } });
  await page.waitForFunction(rootAccentIs, [accent, true] as [string, boolean]);
  return accent;
}

// Changes settings and waits until this page has them; the returned call puts them back and waits likewise.
async function changeSettingsSeen(page: Page, change: Record<string, unknown>): Promise<() => Promise<void>> {
  const { settings } = (await bridgeCall<{ config: { settings: object } }>(page, "settings", "get_state")).config;
  const accent = await sendSettingsSeen(page, { ...settings, ...change });
  return async () => {
    await bridgeCall(page, "settings", "update_settings", { settings });
    await page.waitForFunction(rootAccentIs, [accent, false] as [string, boolean]);
  };
}

async function fenceHolding(name: string) {
  const state = await until(
    () => stored(),
    (s) => s.fences.length > 0,
  );
  const itemId = `c:\\users\\user\\desktop\\${name.toLowerCase()}`;
  return { fence: state.fences.find((f) => f.items.includes(itemId))!, itemId, state };
}

describe("the overlay pages", () => {
  it("lays the fresh desktop's fences out clear of the running-apps strip", async () => {
    const page = await primary();
    await hitElementsAtRest(page);
    const boxes = await page.evaluate(() => {
      const box = (e: Element) => {
        const r = e.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, name: e.getAttribute("data-sid") };
      };
      return {
        strip: box(document.querySelector("[aria-label='运行中的窗口']")!),
        fences: [...document.querySelectorAll("[data-sid]")].map(box),
      };
    });
    expect(boxes.fences.length).toBeGreaterThan(5);
    const overlapping = boxes.fences.filter(
      (f) => f.left < boxes.strip.right && f.right > boxes.strip.left && f.top < boxes.strip.bottom && f.bottom > boxes.strip.top,
    );
    expect(overlapping).toEqual([]);
    await page.close();
  });

  it("shows each monitor's fences with their items and icons, the dock on the primary only", async () => {
    const page = await primary();
    await page.waitForFunction(() =>
      [...document.querySelectorAll<HTMLImageElement>("[data-item] img")].some((img) => img.complete && img.naturalWidth > 0),
    );
    const titles = await page.locator("[data-sid] .title").allTextContents();
    expect(titles).toContain("文档");
    // A label's text is the name, with places where it may break between its pieces (`<wbr>`).
    expect(await page.locator("[data-item] .name", { hasText: /^Notes\.txt$/ }).count()).toBe(1);
    expect(await page.getByRole("toolbar", { name: "Orivane 底栏" }).count()).toBe(1);

    // A fence sent to the second monitor leaves this page and appears on the other, without a dock there.
    const { fence } = await fenceHolding("Notes.txt");
    await bridgeCall(page, "settings", "update_fence", { fence: { ...fence, monitor: "\\\\.\\DISPLAY2", x: 40, y: 40, programLayout: null } });
    const second = await overlay("overlay-1", 1280, 720);
    await second.locator(`[data-sid="${fence.id}"] [data-item]`).first().waitFor();
    await page.bringToFront();
    await page.locator(`[data-sid="${fence.id}"]`).waitFor({ state: "detached" });
    expect(await second.getByRole("toolbar", { name: "Orivane 底栏" }).count()).toBe(0);
    await bridgeCall(page, "settings", "update_fence", { fence });
    await page.locator(`[data-sid="${fence.id}"]`).waitFor();
    await second.close();
    await page.close();
  });

  it("draws an item whose icon file is broken as its letter tile, and the others as their icons", async () => {
    const notes = `[data-item="${CSS_escape("c:\\users\\user\\desktop\\notes.txt")}"]`;
    const first = await primary();
    const src = await first.locator(`${notes} img`).getAttribute("src");
    await first.close();
    const broken = new URL(src!, "http://127.0.0.1").searchParams.get("path");
    const page = await browser.newPage();
    await page.route(
      (url) => url.pathname === "/local" && url.searchParams.get("path") === broken,
      (route) => route.fulfill({ contentType: "image/png", body: "not a picture" }),
    );
    await page.setViewportSize({ width: 1920, height: 1079 });
    await page.goto(address["overlay-0"]!);
    await page.locator(`${notes} .letter-tile`).waitFor();
    expect(await page.locator(`${notes} .letter-tile`).textContent()).toBe("N");
    expect(await page.locator(`${notes} img`).count()).toBe(0);
    await page.waitForFunction(() =>
      [...document.querySelectorAll<HTMLImageElement>("[data-item] img")].some((img) => img.complete && img.naturalWidth > 0),
    );
    await page.close();
  });

  it("runs a fence's liquid edge while the pointer moves over it", async () => {
    const page = await primary();
    const fence = page.locator("[data-sid]").first();
    expect(await fence.locator(".liquid").count()).toBe(0);
    const box = (await fence.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y - 20);
    for (let step = 1; step <= 8; step++) await page.mouse.move(box.x + box.width / 2, box.y + step * 12);
    await fence.locator(".liquid").waitFor();
    expect(await fence.getAttribute("class")).toContain("liquid-on");
    await page.close();
  });

  it("lets clicks through everywhere but the fences and the dock", async () => {
    const page = await primary();
    await hitElementsAtRest(page);
    const readBoxes = () =>
      page.evaluate(
        (selector) =>
          [...document.querySelectorAll<HTMLElement>(selector)].map((element) => {
            const box = element.getBoundingClientRect();
            return [box.left, box.top, box.right, box.bottom];
          }),
        hitElements,
      );
    const readShapes = (): number[][] => {
      const window = world().windows.find((w: { class: string; rect: number[] }) => w.class === "Orivane" && w.rect[0] === 0);
      return (window?.region ?? []).map((shape: { rect: number[] }) => shape.rect);
    };
    const inside = ([l, t, r, b]: number[], [sl, st, sr, sb]: number[]) => sl! <= l! && st! <= t! && sr! >= r! && sb! >= b!;
    // The window's region follows the page's layout once the page has sent it, which a busy machine delays: both
    // are read again until every box has its shape (or the time-out), then compared.
    const { boxes, shapes } = await until(
      async () => ({ boxes: await readBoxes(), shapes: readShapes() }),
      (read) =>
        read.shapes.length === read.boxes.length &&
        read.boxes.every((box) => read.shapes.some((shape) => inside(box, shape))),
    );
    expect(shapes).toHaveLength(boxes.length);
    // Every drawn box lies inside one shape, and no shape reaches more than the hit margins beyond its box.
    for (const box of boxes) {
      const shape = shapes.find((candidate) => inside(box, candidate));
      const [l, t, , b] = box;
      expect(shape, `box ${box}`).toBeDefined();
      expect(shape![0]!).toBeGreaterThanOrEqual(Math.floor(l! - 32));
      expect(shape![1]!).toBeGreaterThanOrEqual(Math.floor(t! - 18));
      expect(shape![3]!).toBeLessThanOrEqual(Math.ceil(b! + 44)); // rounded shapes are drawn one pixel wider
    }
    await page.close();
  });

  it("moves a dragged item into another fence, and a cancelled drag changes nothing", async () => {
    const page = await primary();
    const { fence: from, itemId } = await fenceHolding("Budget.xlsx");
    const { fence: to } = await fenceHolding("Beach.jpg");
    const tile = page.locator(`[data-item="${CSS_escape(itemId)}"]`);
    const target = page.locator(`[data-sid="${to.id}"] .grid`);

    // Cancelled: the pointer is taken away mid-drag.
    const start = (await tile.boundingBox())!;
    const end = (await target.boundingBox())!;
    await page.mouse.move(start.x + 20, start.y + 20);
    await page.mouse.down();
    await page.mouse.move(end.x + end.width - 20, end.y + end.height - 20, { steps: 8 });
    await tile.dispatchEvent("pointercancel", { pointerId: 1, bubbles: true });
    await page.mouse.up();
    const kept = await storedAfterEarlierChanges(page);
    expect(kept.fences.find((f) => f.id === from.id)!.items).toContain(itemId);
    expect(kept.fences.find((f) => f.id === to.id)!.items).not.toContain(itemId);

    // Released over the other fence: the item moves there, at the end.
    await page.mouse.move(start.x + 20, start.y + 20);
    await page.mouse.down();
    await page.mouse.move(end.x + end.width - 20, end.y + end.height - 20, { steps: 8 });
    await page.mouse.up();
    const saved = await until(stored, (s) => s.fences.find((f) => f.id === to.id)!.items.at(-1) === itemId);
    expect(saved.fences.find((f) => f.id === to.id)!.items.at(-1)).toBe(itemId);
    expect(saved.fences.find((f) => f.id === from.id)!.items).not.toContain(itemId);
    await page.close();
  });

  it.each([
    // what is grabbed, and how far the pointer travels before the pointer is taken away
    ["a fence's title bar", (page: Page) => page.locator("[data-sid] .title-bar .title").first(), [260, 180]],
    ["a pin", (page: Page) => page.getByRole("toolbar", { name: "Orivane 底栏" }).locator("[data-pin]").first(), [150, 0]],
  ] as const)("a cancelled drag of %s moves nothing, on the page or on disk", async (_, grab, [dx, dy]) => {
    const page = await primary();
    const before = (await bridgeCall<{ config: Stored }>(page, "settings", "get_state")).config;
    const handle = grab(page);
    const start = (await handle.boundingBox())!;
    await page.mouse.move(start.x + 8, start.y + 8);
    await page.mouse.down();
    await page.mouse.move(start.x + 8 + dx, start.y + 8 + dy, { steps: 8 });
    await handle.dispatchEvent("pointercancel", { pointerId: 1, bubbles: true });
    await page.mouse.up();
    await page.mouse.move(1100, 420); // an empty spot, so the dock's magnification relaxes
    const after = await storedAfterEarlierChanges(page);
    await expect.poll(() => handle.boundingBox()).toEqual(start);
    expect(after.pins.map((p) => p.id)).toEqual(before.pins.map((p) => p.id));
    expect(after.fences.map((f) => [f.id, f.monitor, f.x, f.y])).toEqual(before.fences.map((f) => [f.id, f.monitor, f.x, f.y]));
    await page.close();
  });

  it("deletes a fence from its menu, naming where a fence's icons go", async () => {
    const page = await primary();
    const menuOf = async (id: string) => {
      await page.locator(`[data-sid="${id}"] .title-bar`).click({ button: "right", position: { x: 40, y: 18 } });
      await page.locator(".menu").getByRole("button", { name: "删除此框" }).click();
      return page.locator(".menu .submenu");
    };
    const { fence: full } = await fenceHolding("Notes.txt");
    const labels = await (await menuOf(full.id)).getByRole("button").allTextContents();
    expect(labels.map((label) => label.trim())).toEqual(["确认删除（图标移入「其他」）"]);
    await page.mouse.click(1100, 420); // the empty desktop closes the menu

    const empty = await bridgeCall<FenceRecord>(page, "settings", "create_fence", { origin: [1400, 300] });
    await page.locator(`[data-sid="${empty.id}"]`).waitFor();
    await page.waitForFunction((id) => document.querySelector(`[data-sid="${id}"]`)?.getAnimations().length === 0, empty.id);
    const confirm = (await menuOf(empty.id)).getByRole("button", { name: "确认删除" });
    expect((await confirm.textContent())!.trim()).toBe("确认删除");
    await confirm.click();
    await page.locator(`[data-sid="${empty.id}"]`).waitFor({ state: "detached" });
    const saved = await until(stored, (s) => !s.fences.some((f) => f.id === empty.id));
    expect(saved.fences.some((f) => f.id === empty.id)).toBe(false);
    expect(saved.fences.some((f) => f.id === full.id)).toBe(true);
    await page.close();
  });

  it("retitles a fence inline from its menu", async () => {
    const page = await primary();
    const { fence } = await fenceHolding("Intro.mp4");
    await page.locator(`[data-sid="${fence.id}"] .title-bar`).click({ button: "right", position: { x: 40, y: 18 } });
    await page.getByRole("button", { name: "重命名" }).click();
    const input = page.getByRole("textbox", { name: "框标题" });
    await input.fill("  影音  ");
    await input.press("Enter");
    const saved = await until(stored, (s) => s.fences.find((f) => f.id === fence.id)!.title === "影音");
    expect(saved.fences.find((f) => f.id === fence.id)!.title).toBe("影音");
    await page.close();
  });

  it("draws a fence's items in their order through a reorder and a search, the selection on the dragged item", async () => {
    const page = await primary();
    const { fence } = await fenceHolding("Notes.txt");
    const tiles = page.locator(`[data-sid="${fence.id}"] [data-item]`);
    const names = () => page.locator(`[data-sid="${fence.id}"] [data-item] .name`).allTextContents();
    const selected = () =>
      page.locator(`[data-sid="${fence.id}"] .item.selected`).evaluateAll((all) => all.map((e) => (e as HTMLElement).dataset.item));
    const before = await names();
    expect(before.length).toBeGreaterThan(2);

    // The last item dropped before the first: the grid shows the new order, and the dragged item is selected.
    const lastId = await tiles.last().getAttribute("data-item");
    const from = (await tiles.last().boundingBox())!;
    const to = (await tiles.first().boundingBox())!;
    await page.mouse.move(from.x + 20, from.y + 20);
    await page.mouse.down();
    await page.mouse.move(to.x + 4, to.y + to.height / 2, { steps: 8 });
    await page.mouse.up();
    const moved = [before.at(-1)!, ...before.slice(0, -1)];
    await expect.poll(names).toEqual(moved);
    expect(await selected()).toEqual([lastId]);
    const saved = await until(stored, (s) => s.fences.find((f) => f.id === fence.id)!.items[0] === lastId);
    expect(saved.fences.find((f) => f.id === fence.id)!.items[0]).toBe(lastId);

    // A search leaves only the matching item; ending it brings the others back in order.
    await page.locator(`[data-sid="${fence.id}"] .title-bar`).click({ button: "right", position: { x: 40, y: 18 } });
    await page.getByRole("button", { name: "搜索框内文件" }).click();
    await page.getByPlaceholder("搜索框内文件…").fill(before[1]!);
    await expect.poll(names).toEqual([before[1]]);
    await page.getByPlaceholder("搜索框内文件…").press("Escape");
    await expect.poll(names).toEqual(moved);

    // A state broadcast brings new records of the same items: their elements stay, icons and all.
    await tiles.first().evaluate((element) => element.setAttribute("data-kept", ""));
    const restore = await changeSettingsSeen(page, { shellMenuFold: true });
    await restore();
    expect(await tiles.first().getAttribute("data-kept")).toBe("");
    await page.close();
  });

  it("renames an item through the prompt; a taken name keeps the prompt with the reason", async () => {
    const page = await primary();
    const { fence, itemId } = await fenceHolding("Todo.md");
    await page.locator(`[data-item="${CSS_escape(itemId)}"]`).click();
    await page.keyboard.press("F2");
    const dialog = page.getByRole("dialog", { name: "重命名" });
    const input = dialog.getByRole("textbox", { name: "新名称" });
    expect(await input.evaluate((el: HTMLInputElement) => [el.selectionStart, el.selectionEnd])).toEqual([0, 4]);
    await input.fill("Notes.txt");
    await input.press("Enter");
    await expect.poll(() => dialog.getByRole("alert").textContent()).toBe("已经有名为「Notes.txt」的文件");
    expect(existsSync(desktopFile("Todo.md"))).toBe(true);
    await input.fill("Plans.md");
    await dialog.getByRole("button", { name: "确定" }).click();
    await dialog.waitFor({ state: "detached" });
    await expect.poll(() => existsSync(desktopFile("Plans.md"))).toBe(true);
    expect(existsSync(desktopFile("Todo.md"))).toBe(false);
    const saved = await until(stored, (s) => s.fences.find((f) => f.id === fence.id)!.items.includes("c:\\users\\user\\desktop\\plans.md"));
    expect(saved.fences.find((f) => f.id === fence.id)!.items).toContain("c:\\users\\user\\desktop\\plans.md");
    await page.close();
  });

  it("shows a hand-edited hostile title and colour as inert text and plain style", async () => {
    const page = await primary();
    const { fence } = await fenceHolding("Song.mp3");
    await bridgeCall(page, "settings", "update_fence", {
      fence: { ...fence, title: "<img src=x onerror=alert(1)>", style: { ...(fence.style as object), color: "red;background:url(x)" } },
    });
    const title = page.locator(`[data-sid="${fence.id}"] .title`);
    await expect.poll(() => title.textContent()).toBe("<img src=x onerror=alert(1)>");
    expect(await page.locator(`[data-sid="${fence.id}"] img[src="x"]`).count()).toBe(0);
    const tint = await page.locator(`[data-sid="${fence.id}"] .background .tint`).getAttribute("style");
    expect(tint).not.toContain("url(x)");
    await bridgeCall(page, "settings", "update_fence", { fence });
    await page.close();
  });

  it("says why an item of a fence could not be opened, in a toast the click-through region lets through", async () => {
    const page = await primary();
    editWorld(program.worldDir!, (state) => {
      state.failures = { ...(state.failures as object), "shell.open": { code: 5, message: "Access is denied." } };
    }, null);
    try {
      await page.locator(`[data-item="${CSS_escape("c:\\users\\user\\desktop\\notes.txt")}"]`).dblclick();
      const toast = page.getByRole("alert").filter({ hasText: "无法启动「Notes.txt」：系统拒绝访问，可能需要管理员权限" });
      await toast.waitFor();
      // The overlay's region is the only part of its window that is drawn and takes clicks.
      const [l, t, r, b] = await toast.evaluate((element) => {
        const box = element.getBoundingClientRect();
        return [box.left, box.top, box.right, box.bottom];
      });
      const covers = (w: { region?: { rect: number[] }[] } | undefined) =>
        (w?.region ?? []).some(({ rect: [sl, st, sr, sb] }) => sl! <= l! && st! <= t! && sr! >= r! && sb! >= b!);
      const window = await until(() => world().windows.find((w: { class: string; rect: number[] }) => w.class === "Orivane" && w.rect[0] === 0), covers);
      expect(covers(window), "the toast lies inside the overlay's region").toBe(true);
    } finally {
      editWorld(program.worldDir!, (state) => void delete (state.failures as Record<string, unknown>)["shell.open"], null);
    }
    await page.close();
  });
});

describe("a hand-edited config.json", () => {
  it("draws a hostile title and colour and a vanished monitor's fence safely, and leaves them in the file", async () => {
    const title = `<img src=x onerror=alert(1)>${"很长的标题".repeat(60)}`;
    const colour = "red;background:url(x)";
    const own = await startProgram({
      demo: { monitors: 1 },
      prepare: (dataDir) => {
        const path = join(dataDir, "config.json");
        const config = JSON.parse(readFileSync(path, "utf8"));
        const monitor = "\\\\.\\DISPLAY9"; // a monitor that is gone
        const fence = { id: "fence-hand", title, category: null, monitor, x: 800, y: 300, w: 300, h: 200 };
        config.fences = [{ ...fence, collapsed: false, hidden: false, style: { color: colour }, items: [] }];
        writeFileSync(path, JSON.stringify(config));
      },
    });
    try {
      const page = await browser.newPage();
      await page.setViewportSize({ width: 1920, height: 1080 });
      await page.goto((await own.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!);
      const fence = page.locator('[data-sid="fence-hand"]');
      await fence.waitFor();
      await page.locator('main[data-fences="shown"]').waitFor();
      expect(await fence.locator(".title").textContent()).toBe(title);
      expect(await page.locator('img[src="x"]').count()).toBe(0);
      expect(await fence.locator(".background .tint").getAttribute("style")).not.toContain("url(x)");
      expect((await fence.boundingBox())!.width).toBe(300);
      // The start-up organisation files the desktop's items into fences; the autosave then writes them.
      const file = join(own.dataDir, "config.json");
      const saved = await until(
        () => JSON.parse(readFileSync(file, "utf8")) as Stored,
        (s) => s.fences.some((f) => f.items.length > 0),
      );
      expect(saved.fences.some((f) => f.items.length > 0)).toBe(true);
      expect(saved.fences.find((f) => f.id === "fence-hand")).toMatchObject({ title, monitor: "\\\\.\\DISPLAY9", style: { color: colour } });
      await page.close();
    } finally {
      await own.stop();
    }
  });
});

describe("a data folder that takes neither the blurred wallpaper nor the icons", () => {
  it("keeps the fences' titles and names readable on a darker tint, and every item a picture", async () => {
    const own = await startProgram({
      demo: { monitors: 1 },
      prepare: (dataDir) => {
        // Where the blurred copy and the icon cache would go, something of the wrong kind already stands.
        const picture = join(dataDir, "..", "world", "drives", "c", "Users", "user", "Pictures", "Dusk.png");
        const modified = Math.floor(statSync(picture).mtimeMs / 1000);
        const blur = (JSON.parse(readFileSync(join(dataDir, "config.json"), "utf8")).settings?.frostBlur as number) ?? 50;
        mkdirSync(join(dataDir, `wallpaper-${modified}-${blur}.png`));
        writeFileSync(join(dataDir, "icons"), "not a folder");
      },
    });
    try {
      const page = await browser.newPage();
      await page.setViewportSize({ width: 1920, height: 1080 });
      await page.goto((await own.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!);
      await page.locator("[data-sid] [data-item]").first().waitFor();
      await page.locator('main[data-fences="shown"]').waitFor();
      expect(await page.locator("[data-sid] .frost").count()).toBe(0); // no blurred copy reached the page
      const fences = await page.locator("[data-sid]").evaluateAll((boxes) =>
        boxes.map((box) => {
          const tint = getComputedStyle(box.querySelector(".background .tint")!);
          return {
            title: getComputedStyle(box.querySelector(".title")!).color,
            name: getComputedStyle(box.querySelector("[data-item] .name")!).color,
            tint: tint.backgroundColor,
            tintOpacity: Number(tint.opacity),
          };
        }),
      );
      expect(fences.length).toBeGreaterThan(0);
      for (const fence of fences) {
        const tint = parseColour(fence.tint)!;
        // Over the wallpaper, whatever it is: any grey from black to white behind the tint counts.
        const behind = { ...tint, a: tint.a * fence.tintOpacity };
        expect(worstContrast(parseColour(fence.title)!, behind), `title on ${fence.tint}`).toBeGreaterThanOrEqual(4.5);
        expect(worstContrast(parseColour(fence.name)!, behind), `name on ${fence.tint}`).toBeGreaterThanOrEqual(4.5);
      }
      // With no icon cache, every item still shows a picture: its letter tile.
      const pictures = await page.locator("[data-sid] [data-item]").evaluateAll((items) =>
        items.map((item) => {
          const icon = item.querySelector(".icon");
          return icon instanceof HTMLImageElement ? icon.complete && icon.naturalWidth > 0 : !!icon?.textContent?.trim();
        }),
      );
      expect(pictures).not.toContain(false);
      await page.close();
    } finally {
      await own.stop();
    }
  });
});

describe("the dock", () => {
  it("launches a pin, persists a reorder, and restores a removed pin with 撤销", async () => {
    const page = await primary();
    const dock = page.getByRole("toolbar", { name: "Orivane 底栏" });
    await dock.getByRole("button", { name: "Editor", exact: true }).click();
    await expect
      .poll(() => world().launches.map((l: { file: string }) => l.file))
      .toContain("C:\\Program Files\\Editor\\editor.exe");

    // Drag the first pin past the third.
    const pins = dock.locator("[data-pin]");
    const first = (await pins.nth(0).boundingBox())!;
    const third = (await pins.nth(2).boundingBox())!;
    await page.mouse.move(first.x + first.width / 2, first.y + first.height / 2);
    await page.mouse.down();
    await page.mouse.move(third.x + third.width / 2 + 4, first.y + first.height / 2, { steps: 10 });
    await page.mouse.up();
    const reordered = await until(stored, (s) => s.pins[2]?.id === "pin-demo-editor");
    expect(reordered.pins.map((p) => p.id)).toEqual([
      "pin-demo-browser",
      "pin-demo-mail",
      "pin-demo-editor",
      "pin-demo-terminal",
      "pin-demo-steam",
    ]);

    // Remove the mail pin from its menu, then undo.
    await dock.getByRole("button", { name: "Mail", exact: true }).click({ button: "right" });
    await page.getByRole("button", { name: "从常用栏移除" }).click();
    await page.getByRole("status").getByText("已从常用栏移除「Mail」（不影响实际文件）").waitFor();
    await until(stored, (s) => !s.pins.some((p) => p.name === "Mail"));
    await page.getByRole("status").getByRole("button", { name: "撤销" }).click();
    const restored = await until(stored, (s) => s.pins[1]?.name === "Mail");
    expect(restored.pins.map((p) => p.name)).toEqual(["Browser", "Mail", "Editor", "Terminal", "Steam"]);
    expect(restored.pins[1]!.target).toBe("C:\\Program Files\\Mail\\mail.exe");
    await page.close();
  });
});

describe("hiding the fences", () => {
  it("takes them off the desktop and out of the click-through region from the dock's menu, and brings them back", async () => {
    const page = await primary();
    const fenceCount = await page.locator("[data-sid]").count();
    const regionSize = () =>
      world().windows.find((w: { class: string; rect: number[] }) => w.class === "Orivane" && w.rect[0] === 0)?.region?.length ?? 0;
    await hitElementsAtRest(page);
    const hitCount = await page.locator(hitElements).count();
    const shown = await until(regionSize, (n) => n === hitCount);
    expect(shown).toBe(hitCount);
    expect(shown).toBeGreaterThan(fenceCount); // the fences, the dock and the running strip
    const choose = async (entry: string) => {
      await page.getByRole("button", { name: "整理 · 设置" }).click();
      await page.locator(".menu").getByRole("button", { name: entry }).click();
    };

    await choose("隐藏桌面文件框");
    await page.locator("[data-sid]").first().waitFor({ state: "detached" });
    expect((await until(stored, (s) => !s.fencesVisible)).fencesVisible).toBe(false);
    expect(await until(regionSize, (n) => n === shown - fenceCount)).toBe(shown - fenceCount);

    await choose("在桌面显示文件框");
    await expect.poll(() => page.locator("[data-sid]").count()).toBe(fenceCount);
    expect(await until(regionSize, (n) => n === shown)).toBe(shown);
    await page.close();
  });

  it("ends shown when a second toggle comes during the hide animation", async () => {
    // Fault guarded: a toggle during the hide animation was dropped; no fence came back until another broadcast.
    const page = await primary();
    const fenceCount = await page.locator("[data-sid]").count();
    const { settings } = (await bridgeCall<{ config: { settings: object } }>(page, "settings", "get_state")).config;
    // Slowed down, the hide surely outlasts the second toggle's trip.
    await bridgeCall(page, "settings", "update_settings", { settings: { ...settings, animSpeed: 0.2 } });
    const animating = '[...document.querySelectorAll("[data-sid]")].some((box) => box.getAnimations().length > 0)';
    try {
      await page.waitForFunction(`!(${animating})`);
      // The end of the hide takes the fence boxes off the page; whatever the page does next about it is done
      // before its next task, so before this test looks again.
      await page.evaluate(() => {
        const flag = window as unknown as { hideEnded: boolean };
        flag.hideEnded = false;
        new MutationObserver((records) => {
          const boxGone = (node: Node) => node instanceof Element && (node.matches("[data-sid]") || !!node.querySelector("[data-sid]"));
          if (records.some((record) => [...record.removedNodes].some(boxGone))) flag.hideEnded = true;
        }).observe(document.body, { childList: true, subtree: true });
      });

      await bridgeCall(page, "settings", "toggle_fences", { origin: null });
      await page.waitForFunction(animating);
      await bridgeCall(page, "settings", "toggle_fences", { origin: null });
      await page.waitForFunction(() => (window as unknown as { hideEnded: boolean }).hideEnded, null, { timeout: 20_000 });
      expect(await page.locator("[data-sid]").count()).toBe(fenceCount);
    } finally {
      await bridgeCall(page, "settings", "update_settings", { settings });
    }
    await page.close();
  });
});

describe("a missing icon file", () => {
  it("shows a pin's letter tile instead of a broken picture", async () => {
    let page = await primary();
    await (await dockPinIcon(page, "Browser")).locator("img.app-icon").waitFor();
    const { config } = await bridgeCall<{ config: { pins: (PinRecord & { icon: string | null })[] } }>(page, "settings", "get_state");
    const icon = config.pins.find((p) => p.name === "Browser")!.icon!;
    rmSync(join(program.dataDir, "icons", icon.split("\\").at(-1)!));
    await page.close();
    page = await primary();
    const tile = (await dockPinIcon(page, "Browser")).locator(".letter-tile");
    await tile.waitFor();
    expect(await tile.textContent()).toBe("B");
    await page.close();
  });
});

async function dockPinIcon(page: Page, name: string) {
  const pin = page.getByRole("toolbar", { name: "Orivane 底栏" }).getByRole("button", { name, exact: true });
  await pin.locator(".app-icon").waitFor();
  return pin;
}

describe("the dock's glass", () => {
  it.each([
    // the look, and whether the hover effect may run
    [{ liquidGlass: true, liquidHover: true }, true],
    [{ liquidGlass: false, liquidHover: true }, true],
    [{ liquidGlass: true, liquidHover: false }, false],
  ])("with %j the edge follows the pointer: %s", async (change, follows) => {
    const page = await primary();
    const restore = await changeSettingsSeen(page, change);
    const dock = page.getByRole("toolbar", { name: "Orivane 底栏" });
    const box = (await dock.boundingBox())!;
    await page.mouse.move(box.x + 6, box.y + box.height / 2);
    // The page handles each move as it comes: the edge starts on the move itself.
    for (let step = 1; step <= 6; step++) await page.mouse.move(box.x + 6 + step * 8, box.y + box.height / 2);
    expect(await dock.locator(".lens-base").count()).toBe(follows ? 1 : 0); // the moving edge's layer
    await page.mouse.move(1100, 420);
    await restore();
    await page.close();
  });
});

// Faults guarded: the liquid outline kept the bar's own width while the backdrop grew with the magnified icons, so
// the end tiles and the tray row's last buttons hung outside the drawn glass; the magnified tiles reached up
// through the tray row, and the tooltip over the top of one; a full bar grew past the screen's edges; and once
// pins were added on an open page, the tiles after them no longer magnified.
describe("the dock's glass around its magnified icons", () => {
  // Where the dock's tiles and tray buttons lie against the drawn liquid outline: a line for each edge that is
  // not under it, and for each tile that reaches into the tray row, lies off the page or under the tooltip.
  const misplaced = (page: Page) =>
    page.evaluate(() => {
      const dock = document.querySelector<HTMLElement>("[aria-label='Orivane 底栏']")!;
      const rim = dock.querySelector<SVGPathElement>(".liquid path.rim");
      if (!rim) return ["no liquid outline is drawn"];
      const svg = rim.ownerSVGElement!.getBoundingClientRect();
      const covered = (x: number, y: number) => rim.isPointInFill({ x: x - svg.left, y: y - svg.top });
      const row = dock.querySelector(".tray-row")?.getBoundingClientRect();
      const tip = dock.querySelector("[role='tooltip']")?.getBoundingClientRect();
      const faults: string[] = [];
      // The middles of the edges, so that no rounded corner counts; without a tray row a magnified tile may
      // rise above the bar, as a dock's icons do, so its top is not looked at.
      const check = (name: string, box: DOMRect, top: boolean) => {
        const middle = { x: box.left + box.width / 2, y: box.top + box.height / 2 };
        const edges: [string, number, number][] = [
          ["left", box.left + 1, middle.y],
          ["right", box.right - 1, middle.y],
          ["bottom", middle.x, box.bottom - 1],
        ];
        if (top) edges.push(["top", middle.x, box.top + 1]);
        for (const [edge, x, y] of edges) if (!covered(x, y)) faults.push(`${name}: ${edge} edge outside the glass`);
      };
      for (const tile of dock.querySelectorAll<HTMLElement>(".slots .icon, .slots .space")) {
        const name = tile.closest("button")!.getAttribute("aria-label")!;
        const box = tile.getBoundingClientRect();
        check(name, box, !!row);
        if (row && box.top < row.bottom - 0.5) faults.push(`${name}: reaches ${(row.bottom - box.top).toFixed(1)} px into the tray row`);
        if (box.left < 0 || box.right > window.innerWidth) faults.push(`${name}: off the page`);
        if (tip && tip.bottom > box.top + 0.5 && tip.top < box.bottom && tip.left < box.right && tip.right > box.left) {
          faults.push(`${name}: under the tooltip`);
        }
      }
      for (const button of dock.querySelectorAll<HTMLElement>(".tray-row button")) {
        check(`tray ${button.getAttribute("aria-label")}`, button.getBoundingClientRect(), true);
      }
      return faults;
    });

  // The pointer to a point of the primary monitor, for the page and for the program alike: the bar's pointer watch
  // follows the world's cursor and ends the hover when it sees that cursor off the page. The cursor's move is
  // queued input, so it is waited for.
  const pointTo = async (page: Page, x: number, y: number) => {
    await moveWorldCursor(program, x, y);
    await expect.poll(() => world().pointer?.position, { timeout: 10_000 }).toEqual([Math.round(x), Math.round(y)]);
    await page.mouse.move(x, y, { steps: 4 });
  };

  // Until every transition in the bar has ended: the tiles', the icons' and the glass's.
  const settled = (page: Page) =>
    page.waitForFunction(() => document.querySelector("[aria-label='Orivane 底栏']")!.getAnimations({ subtree: true }).length === 0);

  // The bar's own box and its glass once nothing moves: the moving edge gone and every transition ended.
  const atRest = async (page: Page) => {
    const dock = page.getByRole("toolbar", { name: "Orivane 底栏" });
    await dock.locator(".lens-base").waitFor({ state: "detached" });
    await settled(page);
    return dock.evaluate((bar) => {
      const glass = bar.querySelector(".glass")!.getBoundingClientRect();
      const own = bar.getBoundingClientRect();
      return { bar: [own.left, own.right, own.top, own.bottom], glass: [glass.left, glass.right, glass.top, glass.bottom] };
    });
  };

  // Enough pins to fill the bar without scrolling it; the one in the middle has a long name.
  const extraPins = Array.from({ length: 22 }, (_, i) =>
    i === 8 ? "A program whose name goes on far longer than any tile or tooltip shows it" : `Tool ${i + 1}`,
  );

  it.each([
    // the look, the tray row, the pins
    [{ liquidGlass: true, dockTray: true }, "demo"],
    [{ liquidGlass: false, dockTray: true }, "demo"],
    [{ liquidGlass: true, dockTray: false }, "demo"],
    [{ liquidGlass: false, dockTray: false }, "demo"],
    [{ liquidGlass: true, dockTray: true }, "full"],
    [{ liquidGlass: false, dockTray: false }, "full"],
  ] as const)("with %j and the %s pins, holds every tile and the tray row under the drawn glass", async (change, pins) => {
    const page = await primary();
    const restore = await changeSettingsSeen(page, { ...change, liquidHover: true, dockMagnify: true });
    const [cursorX, cursorY] = (world().pointer?.position as [number, number] | undefined) ?? [0, 0];
    const added: string[] = [];
    try {
      if (pins === "full") {
        for (const [i, name] of extraPins.entries()) {
          added.push((await bridgeCall<PinRecord>(page, "settings", "add_pin", { path: `https://example.com/tool-${i}`, name })).id);
        }
      }
      const dock = page.getByRole("toolbar", { name: "Orivane 底栏" });
      await expect.poll(() => dock.locator("[data-pin]").count()).toBe(5 + added.length);
      expect(await dock.locator(".pins.overflow").count()).toBe(0); // full, but the pins do not scroll
      await dock.locator(".tray-row").waitFor({ state: change.dockTray ? "visible" : "detached" });
      await pointTo(page, 1100, 420);
      const resting = await atRest(page);

      // Along the row from left to right, resting on each tile as a user does.
      const names = await dock.locator("[data-pin]").evaluateAll((all) => all.map((pin) => pin.getAttribute("aria-label")!));
      const targets = ["应用集合", names[Math.floor(names.length / 2)]!, names.at(-1)!, "添加常用软件", "整理 · 设置"];
      for (const name of targets) {
        const tile = dock.getByRole("button", { name, exact: true });
        const box = (await tile.boundingBox())!;
        await pointTo(page, box.x + box.width / 2, box.y + box.height / 2);
        await settled(page);
        const scale = await tile.locator(".icon").evaluate((icon) => new DOMMatrix(getComputedStyle(icon).transform).a);
        expect({ name, magnified: scale > 1.1, faults: await misplaced(page) }).toEqual({ name, magnified: true, faults: [] });
      }

      // Left, the glass is the bar's own size again.
      await pointTo(page, 1100, 420);
      expect(await atRest(page)).toEqual(resting);
      expect(resting.glass).toEqual(resting.bar);
    } finally {
      for (const id of added) await bridgeCall(page, "settings", "remove_pin", { id });
      await restore();
      await pointTo(page, cursorX, cursorY);
    }
    await page.close();
  }, 180_000); // a full bar: 22 pins added, then five tiles hovered, each until the bar is still
});

describe("bare Alt", () => {
  // The collection window arrives with its own part; until then the dock's request is refused and says so.
  const collectionAsked = (page: Page) =>
    program.lines.some((line) => line.startsWith("orivane: page collection")) ||
    page.getByRole("alert").filter({ hasText: "无法展开应用集合" }).isVisible();

  it("opens the collection, but not while the pin editor is open", async () => {
    const page = await primary();
    const dock = page.getByRole("toolbar", { name: "Orivane 底栏" });
    await dock.getByRole("button", { name: "Browser", exact: true }).focus();
    await page.keyboard.press("F2");
    const editor = page.getByRole("dialog", { name: "修改常用软件" });
    await editor.waitFor();
    // A ghost sent right behind the bare Alt shows once the page has handled it; clearing it afterwards
    // brings back, ahead of the clearing, the collection toggle the page would have sent.
    const ghost = { label: "overlay-0", kind: "box", x: 300, y: 300, w: 120, h: 60, title: "已送达", icon: "" };
    await bridgeEmitInOrder(page, "settings", [
      { event: "native-bare-alt", payload: null, target: "overlay-0" },
      { event: "desk-drag-ghost", payload: ghost },
    ]);
    await page.getByText("已送达").waitFor();
    await bridgeEmit(page, "settings", "desk-drag-ghost", { ...ghost, label: null, title: "" });
    await page.getByText("已送达").waitFor({ state: "detached" });
    expect(await dock.locator(".collection.lit").count()).toBe(0);
    expect(await collectionAsked(page)).toBe(false);
    await page.keyboard.press("Escape");
    await editor.waitFor({ state: "detached" });
    await bridgeEmit(page, "settings", "native-bare-alt", null, "overlay-0");
    await expect.poll(() => collectionAsked(page)).toBe(true);
    await page.close();
  });

  it("from another window leaves the collection closed while a fence title is being edited here", async () => {
    // Fault guarded: the dock opened the collection on a toggle from elsewhere although its page's text field had the focus.
    const page = await primary();
    const lit = page.getByRole("toolbar", { name: "Orivane 底栏" }).locator(".collection.lit");
    await bridgeCall(page, "settings", "hide_collection");
    await lit.waitFor({ state: "detached" });
    const { fence } = await fenceHolding("Intro.mp4");
    await page.locator(`[data-sid="${fence.id}"] .title-bar`).click({ button: "right", position: { x: 40, y: 18 } });
    await page.getByRole("button", { name: "重命名" }).click();
    const title = page.getByRole("textbox", { name: "框标题" });
    await expect.poll(() => title.evaluate((input) => input === document.activeElement)).toBe(true);
    // A ghost sent right behind the toggle shows once the page has handled the toggle.
    const ghost = { label: "overlay-0", kind: "box", x: 300, y: 300, w: 120, h: 60, title: "已送达", icon: "" };
    await bridgeEmitInOrder(page, "settings", [
      { event: "toggle-collection", payload: null },
      { event: "desk-drag-ghost", payload: ghost },
    ]);
    await page.getByText("已送达").waitFor();
    expect(await lit.count()).toBe(0);

    await bridgeEmit(page, "settings", "desk-drag-ghost", { ...ghost, label: null, title: "" });
    await title.press("Escape");
    await title.waitFor({ state: "detached" });
    await bridgeEmit(page, "settings", "toggle-collection", null);
    await lit.waitFor();
    await bridgeEmit(page, "settings", "toggle-collection", null);
    await lit.waitFor({ state: "detached" });
    await page.close();
  });
});

interface WorldWindow {
  handle: number;
  class: string;
  title: string;
  rect: [number, number, number, number];
  visible: boolean;
  ex_style: number;
  pinned?: boolean;
}
const windows = (): WorldWindow[] => world().windows;
const primaryOverlay = () => windows().find((w) => w.class === "Orivane" && w.title === "Orivane" && w.rect[0] === 0)!;
const topmostBit = 0x8;

// A point of the page where a press lands on the bare desktop, which closes an open menu.
async function bareSpot(page: Page): Promise<{ x: number; y: number }> {
  return page.evaluate(() => {
    const stage = document.querySelector("main[data-view]");
    for (let y = 40; y < innerHeight - 200; y += 37) {
      for (let x = innerWidth - 40; x > 40; x -= 41) {
        if (document.elementFromPoint(x, y) === stage) return { x, y };
      }
    }
    throw new Error("no bare spot on the overlay");
  });
}

describe("a pop-up over another program's window", () => {
  const editor = 0x1f0f0;
  it("raises the overlay while a menu is open over the covered spot, and lowers it when the menu closes", async () => {
    const page = await primary();
    const { itemId } = await fenceHolding("Manual.pdf");
    const overlayBefore = primaryOverlay();
    expect(overlayBefore.ex_style & topmostBit).toBe(0);
    // Another program's window over the whole work area, above everything else.
    editWorld(
      program.worldDir!,
      (state, handle) => {
        (state.windows as object[]).unshift({ handle, parent: 0, owner: 0, class: "Notepad", title: "Untitled - Notepad", pid: 7321, rect: [0, 0, 1920, 1032], visible: true, style: 0x10cf0000, ex_style: 0, region: null, props: {}, hung: false, pinned: false });
      },
      editor,
    );
    try {
      await page.locator(`[data-item="${CSS_escape(itemId)}"]`).click({ button: "right" });
      await page.getByRole("menu").waitFor();
      await expect.poll(() => page.evaluate(() => document.documentElement.classList.contains("desk-lifted"))).toBe(true);
      await expect.poll(() => primaryOverlay().ex_style & topmostBit).toBe(topmostBit);
      expect(primaryOverlay().handle).toBe(overlayBefore.handle);

      const spot = await bareSpot(page);
      await page.mouse.click(spot.x, spot.y);
      await page.getByRole("menu").waitFor({ state: "detached" });
      await expect.poll(() => primaryOverlay().ex_style & topmostBit).toBe(0);
      expect(await page.evaluate(() => document.documentElement.classList.contains("desk-lifted"))).toBe(false);
    } finally {
      editWorld(
        program.worldDir!,
        (state, handle) => {
          state.windows = (state.windows as { handle: number }[]).filter((w) => w.handle !== handle);
        },
        editor,
      );
    }
    // Over the bare desktop nothing is covered: the menu opens where it is, the overlay stays down.
    await page.locator(`[data-item="${CSS_escape(itemId)}"]`).click({ button: "right" });
    await page.getByRole("menu").waitFor();
    await page.locator("html:not([data-lift-deciding])").waitFor({ state: "attached" });
    expect(await page.evaluate(() => document.documentElement.classList.contains("desk-lifted"))).toBe(false);
    expect(primaryOverlay().ex_style & topmostBit).toBe(0);
    await page.close();
  });
});

describe("the dock's collection", () => {
  const collection = () => windows().find((w) => w.title === "Orivane Collection");

  it("opens the collection window over its panel above the dock, and closes it on a second click", async () => {
    const page = await primary();
    await bridgeCall(page, "settings", "hide_collection");
    await expect.poll(() => collection()?.visible ?? false).toBe(false);
    const dock = page.getByRole("toolbar", { name: "Orivane 底栏" });
    const bar = (await dock.boundingBox())!;
    const button = dock.getByRole("button", { name: "应用集合" });
    await button.click();
    await expect.poll(() => collection()?.visible ?? false).toBe(true);
    // The primary monitor is at 100 %: page pixels are screen pixels.
    const [left, top, right, bottom] = collection()!.rect;
    expect(right - left).toBeGreaterThanOrEqual(100);
    expect(bottom - top).toBeGreaterThanOrEqual(100);
    expect(left).toBeLessThan(bar.x + bar.width / 2);
    expect(right).toBeGreaterThan(bar.x + bar.width / 2);
    expect(bottom).toBeLessThanOrEqual(Math.ceil(bar.y) + 14);
    expect(top).toBeGreaterThanOrEqual(0);
    expect(collection()!.ex_style & topmostBit).toBe(topmostBit);

    await button.click();
    await expect.poll(() => collection()!.visible).toBe(false);
    await page.close();
  });
});

describe("Explorer's entries in the icons' menus", () => {
  interface Invocation {
    path: string;
    verb: string;
  }
  const invocations = (): Invocation[] => world().menu_invocations ?? [];
  const menuLabels = (page: Page) => page.getByRole("menu").locator(":scope > button .label").allTextContents();

  const cases = [
    {
      what: "a fence item",
      icon: (page: Page) => page.locator(`[data-item="${CSS_escape("c:\\users\\user\\desktop\\notes.txt")}"]`),
      own: ["打开", "固定到常用栏", "移动到", "打开所在位置"],
      explorer: ["打印", "打开方式", "发送到", "剪切", "复制", "创建快捷方式", "删除", "重命名", "属性"],
      run: "打印",
      recorded: { path: "c:\\users\\user\\desktop\\notes.txt", verb: "print" },
    },
    {
      what: "a dock pin",
      icon: (page: Page) => page.getByRole("toolbar", { name: "Orivane 底栏" }).getByRole("button", { name: "Terminal", exact: true }),
      own: ["打开", "修改名称与启动目标…", "从常用栏移除"],
      explorer: ["以管理员身份运行", "兼容性疑难解答", "发送到", "剪切", "复制", "创建快捷方式", "删除", "重命名", "属性"],
      run: "以管理员身份运行",
      recorded: { path: "c:\\windows\\system32\\cmd.exe", verb: "runas" },
    },
  ];

  for (const c of cases) {
    it(`shows ${c.what}'s own entries, then Explorer's for its file, and runs one on that file`, async () => {
      const page = await primary();
      await c.icon(page).click({ button: "right" });
      await page.getByRole("menu").waitFor();
      // Explorer's own "open" stands behind the page's 打开; its texts lose their "&" marks and key hints.
      expect(await menuLabels(page)).toEqual([...c.own, ...c.explorer]);
      const before = invocations().length;
      await page.getByRole("menu").getByRole("button", { name: c.run }).click();
      await page.getByRole("menu").waitFor({ state: "detached" });
      await expect.poll(() => invocations().length).toBe(before + 1);
      const ran = invocations().at(-1)!;
      expect({ path: ran.path.toLowerCase(), verb: ran.verb }).toEqual(c.recorded);
      await page.close();
    });
  }

  it("hides the labels the settings hide, and folds Explorer's entries under 更多系统选项", async () => {
    const page = await primary();
    const settings = (await bridgeCall<{ config: { settings: Record<string, unknown> } }>(page, "settings", "get_state")).config.settings;
    const set = (changes: Record<string, unknown>) => sendSettingsSeen(page, { ...settings, ...changes });
    const notes = page.locator(`[data-item="${CSS_escape("c:\\users\\user\\desktop\\notes.txt")}"]`);
    try {
      await set({ shellMenuHidden: ["打印", "剪切"], shellMenuFold: true });
      await notes.click({ button: "right" });
      const menu = page.getByRole("menu");
      await menu.waitFor();
      expect(await menuLabels(page)).toEqual(["打开", "固定到常用栏", "移动到", "打开所在位置", "更多系统选项"]);
      await menu.getByRole("button", { name: "更多系统选项" }).click();
      const folded = await menu.locator(".submenu .label").allTextContents();
      expect(folded).toContain("复制");
      expect(folded).toContain("打开方式"); // a former submenu, now a heading over its entries
      expect(folded).toContain("记事本");
      expect(folded).not.toContain("打印");
      expect(folded).not.toContain("剪切");
      const spot = await bareSpot(page);
      await page.mouse.click(spot.x, spot.y);
      await menu.waitFor({ state: "detached" });

      // Explorer's entries switched off: the page's own entries and its own versions of Explorer's.
      await set({ shellMenu: false });
      await notes.click({ button: "right" });
      await menu.waitFor();
      expect(await menuLabels(page)).toEqual(["打开", "固定到常用栏", "移动到", "打开所在位置", "属性", "删除到回收站"]);
    } finally {
      await bridgeCall(page, "settings", "update_settings", { settings });
    }
    await page.close();
  });

  it("keeps the own entries, with the reason in a disabled line, when an Explorer handler hangs", async () => {
    const page = await primary();
    editWorld(program.worldDir!, (state) => {
      (state.context_menus as Record<string, unknown>).behaviour = { ".txt": { delay_ms: 2500, once: true } };
    }, null);
    await page.locator(`[data-item="${CSS_escape("c:\\users\\user\\desktop\\notes.txt")}"]`).click({ button: "right" });
    await page.getByRole("menu").waitFor();
    expect(await menuLabels(page)).toEqual([
      "打开",
      "固定到常用栏",
      "移动到",
      "打开所在位置",
      "属性",
      "删除到回收站",
      "系统右键选项没有响应，已跳过",
    ]);
    expect(await page.getByRole("menu").getByRole("button", { name: "系统右键选项没有响应，已跳过" }).isDisabled()).toBe(true);
    await page.close();
  });

  it("opens the rename prompt for Explorer's 重命名 instead of running it", async () => {
    const page = await primary();
    const before = invocations().length;
    await page.locator(`[data-item="${CSS_escape("c:\\users\\user\\desktop\\notes.txt")}"]`).click({ button: "right" });
    await page.getByRole("menu").getByRole("button", { name: "重命名" }).click();
    const dialog = page.getByRole("dialog", { name: "重命名" });
    await expect.poll(() => dialog.getByRole("textbox", { name: "新名称" }).inputValue()).toBe("Notes.txt");
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    expect(invocations()).toHaveLength(before);
    await page.close();
  });

  it("shows a failing Explorer entry's reason as an error toast", async () => {
    const page = await primary();
    editWorld(program.worldDir!, (state, path) => {
      (state.context_menus as Record<string, unknown>).paths = { [path]: [{ text: "坏扩展(&B)", verb: "broken", fail: "扩展出错" }] };
    }, "c:\\users\\user\\desktop\\notes.txt");
    try {
      await page.locator(`[data-item="${CSS_escape("c:\\users\\user\\desktop\\notes.txt")}"]`).click({ button: "right" });
      await page.getByRole("menu").getByRole("button", { name: "坏扩展" }).click();
      await page.getByRole("alert").filter({ hasText: "执行失败：扩展出错" }).waitFor();
    } finally {
      editWorld(program.worldDir!, (state) => void delete (state.context_menus as Record<string, unknown>).paths, null);
    }
    await page.close();
  });

  // A file the bin cannot take was deleted for good with nothing said, and a file in use was told as cancelled: each
  // is refused with its reason, and the file stays in its fence and on the desktop.
  for (const c of [
    {
      what: "on a drive without a recycle bin",
      world: (state: Record<string, unknown>) =>
        void ((state.drives as Record<string, unknown>[]).find((d) => d.letter === "C")!.recycle_bin = false),
      told: "删除「Notes.txt」失败：无法移到回收站：“Notes.txt”太大或所在的驱动器没有回收站，不能放入回收站；文件没有删除",
    },
    {
      what: "held open by another program",
      world: (state: Record<string, unknown>) => void (state.held_open = ["c:\\users\\user\\desktop\\notes.txt"]),
      told: "删除「Notes.txt」失败：无法移到回收站：文件正被另一个程序使用",
    },
  ]) {
    it(`keeps a file ${c.what} when asked to recycle it, saying why`, async () => {
      const page = await primary();
      const settings = (await bridgeCall<{ config: { settings: Record<string, unknown> } }>(page, "settings", "get_state")).config.settings;
      const before = world();
      try {
        await bridgeCall(page, "settings", "update_settings", { settings: { ...settings, shellMenu: false } });
        editWorld(program.worldDir!, c.world, null);
        const notes = page.locator(`[data-item="${CSS_escape("c:\\users\\user\\desktop\\notes.txt")}"]`);
        await notes.click({ button: "right" });
        await page.getByRole("menu").getByRole("button", { name: "删除到回收站" }).click();
        await page.getByRole("menu").getByRole("button", { name: "确认删除" }).click();
        await page.getByRole("alert").filter({ hasText: c.told }).waitFor();
        expect(existsSync(desktopFile("Notes.txt"))).toBe(true);
        expect(await notes.count()).toBe(1);
        expect(world().recycle_bin ?? []).toEqual(before.recycle_bin ?? []);
      } finally {
        editWorld(program.worldDir!, (state, drives) => {
          state.drives = drives;
          delete state.held_open;
        }, before.drives);
        await bridgeCall(page, "settings", "update_settings", { settings });
      }
      await page.close();
    });
  }

  it("in native mode shows Windows' menu with the page's entries merged in and runs the one chosen there", async () => {
    const page = await primary();
    const settings = (await bridgeCall<{ config: { settings: Record<string, unknown> } }>(page, "settings", "get_state")).config.settings;
    const notesPath = "C:\\Users\\user\\Desktop\\Notes.txt";
    try {
      await bridgeCall(page, "settings", "update_settings", { settings: { ...settings, shellMenuStyled: false } });
      editWorld(program.worldDir!, (state, choice) => void ((state.context_menus as Record<string, unknown>).choice = choice), "Orivane：固定到常用栏");
      await page.locator(`[data-item="${CSS_escape("c:\\users\\user\\desktop\\notes.txt")}"]`).click({ button: "right" });
      const saved = await until(stored, (s) => s.pins.some((p) => p.target.toLowerCase() === notesPath.toLowerCase()));
      expect(saved.pins.map((p) => p.target.toLowerCase())).toContain(notesPath.toLowerCase());
      expect(await page.getByRole("menu").count()).toBe(0);
    } finally {
      editWorld(program.worldDir!, (state) => void delete (state.context_menus as Record<string, unknown>).choice, null);
      await bridgeCall(page, "settings", "update_settings", { settings });
      const added = stored().pins.find((p) => p.target.toLowerCase() === notesPath.toLowerCase());
      if (added) await bridgeCall(page, "settings", "remove_pin", { id: added.id });
    }
    await page.close();
  });
});

// Item ids hold backslashes, which a CSS attribute selector needs escaped.
function CSS_escape(value: string): string {
  return value.replace(/\\/g, "\\\\");
}

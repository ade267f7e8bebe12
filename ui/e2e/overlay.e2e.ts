// The desktop as the user sees it, on the demo world with two monitors: fences, icons, the click-through
// region, dragging and renaming items, and the dock's pins.
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { bridgeCall, bridgeEmit } from "./bridgeCall";
import { chooseTrayItem, launchBrowser, startProgram, type Program } from "./program";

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
  if (program && program.process.exitCode === null) program.process.kill("SIGKILL");
});

const world = () => JSON.parse(readFileSync(join(program.worldDir!, "world.json"), "utf8"));
const stored = (): Stored => JSON.parse(readFileSync(join(program.dataDir, "config.json"), "utf8"));
const desktopFile = (name: string) => join(program.worldDir!, "drives", "c", "Users", "user", "Desktop", name);

// config.json is written by the autosave within 1.5 s of a change.
async function until<T>(read: () => T, ok: (value: T) => boolean, ms = 6000): Promise<T> {
  const end = Date.now() + ms;
  for (;;) {
    const value = read();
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
  await page.waitForTimeout(900); // the entrance animation
  return page;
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
  it("shows each monitor's fences with their items and icons, the dock on the primary only", async () => {
    const page = await primary();
    await page.waitForFunction(() =>
      [...document.querySelectorAll<HTMLImageElement>("[data-item] img")].some((img) => img.complete && img.naturalWidth > 0),
    );
    const titles = await page.locator("[data-sid] .title").allTextContents();
    expect(titles).toContain("文档");
    expect(await page.locator('[data-item] .name:text-is("Notes.txt")').count()).toBe(1);
    expect(await page.getByRole("toolbar", { name: "Orivane 底栏" }).count()).toBe(1);

    // A fence sent to the second monitor leaves this page and appears on the other, without a dock there.
    const { fence } = await fenceHolding("Notes.txt");
    await bridgeCall(page, "settings", "update_fence", { fence: { ...fence, monitor: "\\\\.\\DISPLAY2", x: 40, y: 40 } });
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

  it("lets clicks through everywhere but the fences and the dock", async () => {
    const page = await primary();
    await page.waitForTimeout(600); // the settle after the entrance
    const boxes = await page.evaluate(() =>
      [...document.querySelectorAll<HTMLElement>("[data-sid], [aria-label='Orivane 底栏']")].map((element) => {
        const box = element.getBoundingClientRect();
        return [box.left, box.top, box.right, box.bottom];
      }),
    );
    const window = await until(
      () => world().windows.find((w: { class: string; rect: number[] }) => w.class === "Orivane" && w.rect[0] === 0),
      (w) => (w?.region?.length ?? 0) === boxes.length,
    );
    const shapes: number[][] = window.region.map((shape: { rect: number[] }) => shape.rect);
    expect(shapes).toHaveLength(boxes.length);
    // Every drawn box lies inside one shape, and no shape reaches more than the hit margins beyond its box.
    for (const [l, t, r, b] of boxes) {
      const shape = shapes.find(([sl, st, sr, sb]) => sl! <= l! && st! <= t! && sr! >= r! && sb! >= b!);
      expect(shape, `box ${[l, t, r, b]}`).toBeDefined();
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
    await page.waitForTimeout(2000);
    expect(stored().fences.find((f) => f.id === from.id)!.items).toContain(itemId);
    expect(stored().fences.find((f) => f.id === to.id)!.items).not.toContain(itemId);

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
    await bridgeEmit(page, "settings", "native-bare-alt", null, "overlay-0");
    await page.waitForTimeout(800);
    expect(await collectionAsked(page)).toBe(false);
    await page.keyboard.press("Escape");
    await editor.waitFor({ state: "detached" });
    await bridgeEmit(page, "settings", "native-bare-alt", null, "overlay-0");
    await expect.poll(() => collectionAsked(page)).toBe(true);
    await page.close();
  });
});

// Item ids hold backslashes, which a CSS attribute selector needs escaped.
function CSS_escape(value: string): string {
  return value.replace(/\\/g, "\\\\");
}

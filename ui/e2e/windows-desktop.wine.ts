// orivane.exe under Wine on a desktop laid out by the system's own shell: it scans the folder, files its
// shortcuts, folders and documents into fences, renames and moves an item from the overlay page, opens the
// settings window and quits in order with config.json written; a kill ends the Windows process itself.
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { chooseTrayItem, launchBrowser, startProgram, type Program } from "./program";
import { desktopOfRun, windowsPath } from "./wine";

interface Fence {
  id: string;
  title: string;
  items: string[];
}

let program: Program;
let browser: BrowserContext;
let overlay: Page;
let desktop: string;

const stored = (): { fences: Fence[] } => JSON.parse(readFileSync(join(program.dataDir, "config.json"), "utf8"));
const itemId = (name: string) => `${windowsPath(desktop)}\\${name}`.toLowerCase();
const fenceHolding = (name: string) => stored().fences.find((f) => f.items.includes(itemId(name)));
const escapeCss = (text: string) => text.replaceAll("\\", "\\\\");

beforeAll(async () => {
  program = await startProgram();
  desktop = desktopOfRun(program.dataDir);
  browser = await launchBrowser();
  overlay = await browser.newPage();
  await overlay.setViewportSize({ width: 1920, height: 1080 });
  await overlay.goto((await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!);
  // A first start keeps the fences hidden until the person shows them.
  await chooseTrayItem(program, "toggle");
  await overlay.locator("[data-sid] [data-item]").first().waitFor({ timeout: 60_000 });
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

describe("the Windows program on a Windows desktop", () => {
  it.each([
    ["Notepad.lnk", "实用工具", "Notepad"],
    ["Registry Editor.lnk", "实用工具", "Registry Editor"],
    ["Projects", "文件夹", "Projects"],
    ["Notes.txt", "文档", "Notes.txt"],
    ["Report.pdf", "文档", "Report.pdf"],
  ])("files %s into the fence %s and draws it as %s", async (file, fence, shown) => {
    await expect.poll(() => fenceHolding(file)?.title, { timeout: 60_000 }).toBe(fence);
    const tile = overlay.locator(`[data-sid="${fenceHolding(file)!.id}"] [data-item="${escapeCss(itemId(file))}"]`);
    await expect.poll(() => tile.locator(".name").textContent(), { timeout: 60_000 }).toBe(shown);
  });

  it("renames an item through the prompt, on disk and in its fence", async () => {
    const fence = fenceHolding("Todo.md")!;
    await overlay.locator(`[data-item="${escapeCss(itemId("Todo.md"))}"]`).click();
    await overlay.keyboard.press("F2");
    const dialog = overlay.getByRole("dialog", { name: "重命名" });
    await dialog.getByRole("textbox", { name: "新名称" }).fill("Plans.md");
    await dialog.getByRole("button", { name: "确定" }).click();
    await dialog.waitFor({ state: "detached" });
    await expect.poll(() => existsSync(join(desktop, "Plans.md")), { timeout: 60_000 }).toBe(true);
    expect(existsSync(join(desktop, "Todo.md"))).toBe(false);
    await expect.poll(() => fenceHolding("Plans.md")?.id, { timeout: 60_000 }).toBe(fence.id);
  });

  it("moves a dragged item into another fence", async () => {
    const from = fenceHolding("Budget.xlsx")!;
    const to = fenceHolding("Projects")!;
    expect(to.id).not.toBe(from.id);
    const start = (await overlay.locator(`[data-item="${escapeCss(itemId("Budget.xlsx"))}"]`).boundingBox())!;
    const end = (await overlay.locator(`[data-sid="${to.id}"] .grid`).boundingBox())!;
    await overlay.mouse.move(start.x + 20, start.y + 20);
    await overlay.mouse.down();
    await overlay.mouse.move(end.x + end.width - 20, end.y + end.height - 20, { steps: 8 });
    await overlay.mouse.up();
    await expect.poll(() => fenceHolding("Budget.xlsx")?.id, { timeout: 60_000 }).toBe(to.id);
    expect(stored().fences.find((f) => f.id === to.id)!.items.at(-1)).toBe(itemId("Budget.xlsx"));
  });

  it("opens the settings window", async () => {
    await chooseTrayItem(program, "settings");
    const page = await browser.newPage();
    await page.goto((await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!);
    await page.locator('main[data-view="SettingsView"]').waitFor();
    await page.close();
  });

  it("quits in order, with config.json holding the edits and every address line ending in a plain line feed", async () => {
    await chooseTrayItem(program, "quit");
    expect(await program.exited).toBe(0);
    await program.waitForLine(/^orivane: exit 0$/);
    expect(program.lines.filter((line) => line.includes("\r"))).toEqual([]);
    const log = readFileSync(join(program.dataDir, "orivane.log"), "utf8");
    expect(log.split("shutdown: icons/taskbars restored, config saved").length - 1).toBe(1);
    expect(fenceHolding("Plans.md")).toBeDefined();
    expect(fenceHolding("Todo.md")).toBeUndefined();
    expect(fenceHolding("Budget.xlsx")!.id).toBe(fenceHolding("Projects")!.id);
  });
});

describe("a kill", () => {
  it("ends the Windows process itself, so the next start is the one instance again", async () => {
    const killed = await startProgram();
    killed.process.kill("SIGKILL");
    expect(await killed.exited).toBeNull();
    // A start while the killed instance lived on would hand over to it and end without an address.
    const next = await startProgram();
    next.process.kill("SIGKILL");
    await next.exited;
  });
});

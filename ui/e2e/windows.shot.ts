// Writes docs/screenshots/ pictures of the settings window's pages, the collection window and the floating
// ball with its menu, each on the demo desktop.
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import { composeDesktop, wallpaperPath, type Layer } from "./compose";
import { chooseTrayItem, launchBrowser, repoRoot, startProgram } from "./program";

const outDir = join(repoRoot, "docs", "screenshots");
const screen = { width: 1920, height: 1080 };
let program: Awaited<ReturnType<typeof startProgram>>;
let browser: BrowserContext;
let wallpaper: Buffer;
let overlay: Page;

beforeAll(async () => {
  mkdirSync(outDir, { recursive: true });
  program = await startProgram({ demo: { monitors: 1 } });
  browser = await launchBrowser();
  wallpaper = readFileSync(wallpaperPath(program.worldDir!));
  overlay = await browser.newPage();
  await overlay.setViewportSize(screen);
  await overlay.goto((await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!);
  await overlay.locator('main[data-view="OverlayView"]').waitFor();
  await overlay.waitForTimeout(1500);
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

async function desktopLayer(): Promise<Layer> {
  return { image: await overlay.screenshot({ omitBackground: true }), x: 0, y: 0 };
}

it("pictures each settings page over the desktop", async () => {
  // A right click lists Explorer's entries once, so the page "右键菜单" has labels to offer; the overlay is
  // then loaded afresh, without the menu.
  await overlay.locator('[data-item$="notes.txt"]').click({ button: "right" });
  await overlay.locator(".menu").waitFor();
  await overlay.reload();
  await overlay.locator('main[data-view="OverlayView"]').waitFor();
  await overlay.waitForTimeout(1500);
  await chooseTrayItem(program, "settings");
  const page = await browser.newPage();
  await page.setViewportSize({ width: 880, height: 620 });
  await page.goto((await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!);
  await page.locator('main[data-view="SettingsView"]').waitFor();
  const desk = await desktopLayer();
  const at = { x: (screen.width - 880) / 2, y: 150 };
  const clip = { x: at.x - 90, y: at.y - 70, width: 880 + 180, height: 620 + 140 };
  for (const [label, name] of [
    ["外观主题", "look"],
    ["动画风格", "anim"],
    ["菜单外观", "pie"],
    ["行为", "behavior"],
    ["分盘桌面", "spaces"],
    ["右键菜单", "menu"],
    ["智能分类", "category"],
    ["关于", "about"],
  ] as const) {
    await page.getByRole("navigation", { name: "设置页" }).getByRole("button", { name: label }).click();
    if (name === "pie") {
      // The page's live preview, with the pointer resting on a slot as a user trying it would.
      const preview = page.locator(".pie-appearance .preview");
      await preview.scrollIntoViewIfNeeded();
      const box = (await preview.boundingBox())!;
      await page.mouse.move(box.x + box.width / 2 + 70, box.y + box.height / 2 - 70);
    } else if (name === "behavior") {
      // The pie's editor with its preview of the ring.
      await page.getByRole("img", { name: "饼状菜单预览" }).scrollIntoViewIfNeeded();
    }
    await page.waitForTimeout(500);
    const image = await page.screenshot();
    await composeDesktop(browser, screen, wallpaper, [desk, { image, ...at, framed: true }], join(outDir, `settings-${name}.png`), clip);
  }
  expect(true).toBe(true);
}, 180_000); // eight pages, each composed over the desktop in the browser

// The world's native window of one of the program's own windows, by title: its physical rectangle.
function worldRect(title: string): { x: number; y: number; w: number; h: number } {
  const world = JSON.parse(readFileSync(join(program.worldDir!, "world.json"), "utf8")) as {
    windows: { title: string; rect: [number, number, number, number] }[];
  };
  const found = world.windows.find((window) => window.title === title);
  if (!found) throw new Error(`no window ${title}`);
  const [left, top, right, bottom] = found.rect;
  return { x: left, y: top, w: right - left, h: bottom - top };
}

it("pictures the collection window over the desktop, then a search in it", async () => {
  await overlay.getByRole("button", { name: "应用集合" }).first().click();
  const address = (await program.waitForLine(/^orivane: page collection (\S+)$/))[1]!;
  await expect.poll(() => worldRect("Orivane Collection").w).toBeGreaterThan(100);
  const rect = worldRect("Orivane Collection");
  const page = await browser.newPage();
  await page.setViewportSize({ width: rect.w, height: rect.h });
  await page.goto(address);
  await page.locator('main[data-view="CollectionView"] [role="listbox"]').waitFor();
  await page.waitForTimeout(1200);
  const shot = async (name: string) => {
    const image = await page.screenshot({ omitBackground: true });
    const desk = await desktopLayer();
    await composeDesktop(browser, screen, wallpaper, [desk, { image, x: rect.x, y: rect.y }], join(outDir, `${name}.png`), {
      x: Math.max(0, rect.x - 60),
      y: Math.max(0, rect.y - 60),
      width: Math.min(screen.width - Math.max(0, rect.x - 60), rect.w + 120),
      height: Math.min(screen.height - Math.max(0, rect.y - 60), rect.h + 160),
    });
  };
  await shot("collection");
  // A query with desktop rows and folder hits, once the drives' folders are listed: the desktop's shortcut and
  // the program's folders, each path once.
  await page.getByRole("searchbox", { name: "搜索应用集合" }).fill("steam");
  await page.locator('[data-section="文件夹"]').waitFor({ timeout: 30_000 });
  await page.waitForTimeout(400);
  await shot("collection-search");
  await page.close();
});

it("pictures the floating ball and its menu over the desktop", async () => {
  await overlay.evaluate(() => undefined);
  const settingsPage = await browser.newPage();
  await settingsPage.goto((await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!);
  await settingsPage.locator('main[data-view="SettingsView"]').waitFor();
  await settingsPage.getByRole("navigation", { name: "设置页" }).getByRole("button", { name: "行为" }).click();
  await settingsPage.getByRole("switch", { name: "显示悬浮球" }).click();
  const address = (await program.waitForLine(/^orivane: page ball (\S+)$/))[1]!;
  await expect.poll(() => worldRect("Orivane Ball").w).toBeGreaterThan(100);
  const rect = worldRect("Orivane Ball");
  const page = await browser.newPage();
  await page.setViewportSize({ width: rect.w, height: rect.h });
  await page.goto(address);
  await page.locator('main[data-view="BallView"]').waitFor();
  await page.waitForTimeout(500);
  const clip = { x: rect.x + rect.w / 2 - 330, y: rect.y + rect.h / 2 - 330, width: 420, height: 500 };
  const shot = async (name: string) => {
    const image = await page.screenshot({ omitBackground: true });
    await composeDesktop(browser, screen, wallpaper, [await desktopLayer(), { image, x: rect.x, y: rect.y }], join(outDir, `${name}.png`), clip);
  };
  await shot("ball");
  await page.getByRole("button", { name: "悬浮球" }).click({ button: "right" });
  await page.getByRole("menu").waitFor();
  await page.mouse.move(0, 0);
  await page.waitForTimeout(500);
  await shot("ball-menu");
  await page.close();
  await settingsPage.close();
});

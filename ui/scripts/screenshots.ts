// Starts the program on the demo world (two monitors), opens each overlay's page in headless Chromium at
// its window's size and writes PNGs into docs/screenshots/. An overlay window is transparent, so each shot
// is laid over the world's wallpaper as the desktop shows it.
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { bridgeCall } from "../e2e/bridgeCall";
import { shootOverWallpaper } from "../e2e/compose";
import { chooseTrayItem, launchBrowser, repoRoot, startProgram } from "../e2e/program";
import type { Fence, MonitorInfo } from "../src/shell/records";

const outDir = join(repoRoot, "docs", "screenshots");

async function overlayPage(browser: BrowserContext, address: string, monitor: MonitorInfo): Promise<Page> {
  const page = await browser.newPage();
  await page.setViewportSize({ width: Math.round(monitor.w / monitor.scale), height: Math.round(monitor.h / monitor.scale) });
  await page.goto(address);
  await page.locator('main[data-view="OverlayView"]').waitFor();
  await page.waitForTimeout(1500); // the fences' entrance and the icons
  return page;
}

async function shoot(browser: BrowserContext, page: Page, wallpaper: Buffer, name: string) {
  await shootOverWallpaper(browser, page, wallpaper, join(outDir, `${name}.png`));
  console.log(`screenshots: docs/screenshots/${name}.png`);
}

async function main() {
  mkdirSync(outDir, { recursive: true });
  const program = await startProgram({ demo: { monitors: 2 } });
  const browser = await launchBrowser();
  try {
    const first = (await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!;
    const second = (await program.waitForLine(/^orivane: page overlay-1 (\S+)$/))[1]!;
    const wallpaper = readFileSync(join(program.worldDir!, "drives", "c", "Users", "user", "Pictures", "Dusk.png"));
    const probe = await browser.newPage();
    await probe.goto(first);
    let monitors: MonitorInfo[] = [];
    for (let i = 0; i < 50 && monitors.length < 2; i++) {
      const state = await bridgeCall<{ monitors: MonitorInfo[]; ready: boolean }>(probe, "overlay-0", "get_state");
      monitors = state.ready ? state.monitors : [];
      if (monitors.length < 2) await probe.waitForTimeout(200);
    }
    await probe.close();
    const [main, other] = monitors as [MonitorInfo, MonitorInfo];

    let page = await overlayPage(browser, first, main);
    await shoot(browser, page, wallpaper, "overlay");

    // The fence menu, then the style panel it opens.
    const title = page.locator("[data-sid] .title-bar").first();
    await title.click({ button: "right", position: { x: 60, y: 18 } });
    await page.locator(".menu").waitFor();
    await page.waitForTimeout(400);
    await shoot(browser, page, wallpaper, "fence-menu");
    await page.getByRole("button", { name: "样式与外观…" }).click();
    await page.getByRole("dialog", { name: "外观" }).waitFor();
    await page.waitForTimeout(400);
    await shoot(browser, page, wallpaper, "style-panel");
    await page.close();

    // An item's menu: its own entries, then Explorer's for the same file in the glass menu; once inline with a
    // submenu open, once folded under 更多系统选项. Settings change through the settings window's label: a
    // second socket of an overlay's label would take that overlay's place on the bridge.
    await chooseTrayItem(program, "settings");
    await program.waitForLine(/^orivane: page settings /);
    const notes = (on: Page) => on.locator('[data-item="c:\\\\users\\\\user\\\\desktop\\\\notes.txt"]');
    // The fence holding the file goes to the free top right for these two, so that the menu opens downwards with
    // room for all of it, Explorer's entries unfolded included; it goes back afterwards.
    page = await overlayPage(browser, first, main);
    const documents = (await bridgeCall<{ config: { fences: Fence[] } }>(page, "settings", "get_state")).config.fences.find(
      (fence) => fence.title === "文档",
    )!;
    await bridgeCall(page, "settings", "update_fence", {
      fence: { ...documents, x: main.work[0] + main.work[2] - documents.w - 260, y: main.work[1] + 24, programLayout: null },
    });
    await page.close();
    for (const [name, fold, submenu] of [
      ["item-menu", false, "打开方式"],
      ["item-menu-folded", true, "更多系统选项"],
    ] as const) {
      page = await overlayPage(browser, first, main);
      const { settings } = (await bridgeCall<{ config: { settings: object } }>(page, "settings", "get_state")).config;
      await bridgeCall(page, "settings", "update_settings", { settings: { ...settings, shellMenuFold: fold } });
      await notes(page).click({ button: "right" });
      await page.locator(".menu").getByRole("button", { name: submenu }).click();
      // The pointer rests on an entry of the open submenu, as a user's would.
      await page.locator(".menu .submenu .row:not([disabled])").first().hover();
      await page.waitForTimeout(500);
      await shoot(browser, page, wallpaper, name);
      await bridgeCall(page, "settings", "update_settings", { settings });
      await page.close();
    }
    page = await overlayPage(browser, first, main);
    await bridgeCall(page, "settings", "update_fence", { fence: documents });
    await page.close();

    // The rename prompt (F2 on a selected item).
    page = await overlayPage(browser, first, main);
    await page.locator("[data-item]").nth(2).click();
    await page.keyboard.press("F2");
    await page.getByRole("dialog", { name: "重命名" }).waitFor();
    await page.waitForTimeout(400);
    await shoot(browser, page, wallpaper, "rename-prompt");
    await page.close();

    // The pin editor from a pin's menu.
    page = await overlayPage(browser, first, main);
    await page.locator("[data-pin]").first().click({ button: "right" });
    await page.getByRole("button", { name: "修改名称与启动目标…" }).click();
    await page.getByRole("dialog", { name: "修改常用软件" }).waitFor();
    await page.waitForTimeout(500);
    await shoot(browser, page, wallpaper, "pin-editor");
    await page.close();

    // The dock's own menu.
    page = await overlayPage(browser, first, main);
    await page.getByRole("button", { name: "整理 · 设置" }).click();
    await page.locator(".menu").waitFor();
    await page.waitForTimeout(400);
    await shoot(browser, page, wallpaper, "dock-menu");
    await page.close();

    // The second monitor as it looks once the user has dragged two fences over to it (moved through the
    // settings window's label, like the settings above).
    page = await overlayPage(browser, second, other);
    const { config } = await bridgeCall<{ config: { fences: Fence[] } }>(page, "settings", "get_state");
    const moved = ["图片", "压缩包"].map((title) => config.fences.find((fence) => fence.title === title)!);
    let left = other.work[0] + 24;
    for (const fence of moved) {
      await bridgeCall(page, "settings", "update_fence", { fence: { ...fence, monitor: other.name, x: left, y: other.work[1] + 24, programLayout: null } });
      left += fence.w + 24;
    }
    await page.locator("[data-sid]").nth(moved.length - 1).waitFor();
    await page.waitForTimeout(1500); // the fences' entrance and the icons
    await shoot(browser, page, wallpaper, "second-monitor");
    await page.close();
  } finally {
    await browser.close();
    program.process.kill("SIGTERM");
    await program.exited;
  }
}

await main();

// Writes docs/screenshots/tray-row.png (the dock's copy of the notification area with its hidden icons open)
// and docs/screenshots/system-entry.png (the "系统托盘" corner entry with its menu, on the demo world whose main
// taskbar has been moved to the left edge, with no notification area of its own to show).
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { it } from "vitest";
import { chooseTrayItem, type Program } from "./program";
import { overWallpaper, screenshotFolder, withDemoProgram } from "./shots";
import { editWorld } from "./world";

// The demo world's primary overlay over the world's wallpaper (the overlay is transparent).
async function openOverlay(program: Program, browser: BrowserContext): Promise<Page> {
  const overlay = await browser.newPage();
  await overlay.setViewportSize({ width: 1920, height: 1032 });
  await overlay.goto((await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!);
  await overWallpaper(overlay);
  return overlay;
}

it("writes the dock's tray row with its hidden icons open", async () => {
  await withDemoProgram(async (program, browser) => {
    const overlay = await openOverlay(program, browser);
    // The picture is of the dock: a fence above it would be cut at the picture's edge, its labels in half.
    await overlay.locator('main[data-fences="shown"]').waitFor();
    await chooseTrayItem(program, "toggle");
    await overlay.locator('main[data-fences="hidden"]').waitFor();
    const chip = overlay.getByRole("button", { name: "显示隐藏的图标" });
    await chip.waitFor({ timeout: 15_000 });
    await chip.click();
    const popup = overlay.getByRole("dialog", { name: "隐藏的图标" });
    await popup.waitFor();
    await overlay.waitForTimeout(400);
    const bar = (await overlay.locator(".dock").boundingBox())!;
    const pop = (await popup.boundingBox())!;
    const left = Math.max(0, Math.min(bar.x, pop.x) - 40);
    const top = Math.max(0, pop.y - 40);
    const right = Math.min(1920, bar.x + bar.width + 40);
    await overlay.screenshot({
      path: join(screenshotFolder, "tray-row.png"),
      clip: { x: left, y: top, width: right - left, height: 1032 - top },
    });
  });
});

it("writes the system entry with its menu", async () => {
  await withDemoProgram(async (program, browser) => {
    editWorld(
      program.worldDir!,
      (state) => {
        for (const w of state.windows as { class: string; rect: number[] }[]) {
          if (w.class === "Shell_TrayWnd") w.rect = [0, 0, 62, 1080];
        }
      },
      null,
    );
    const overlay = await openOverlay(program, browser);
    const entry = overlay.getByRole("button", { name: "系统托盘（右键更多）" });
    await entry.waitFor({ timeout: 10_000 });
    await entry.click({ button: "right" });
    await overlay.getByText("任务管理器").waitFor();
    await overlay.screenshot({
      path: join(screenshotFolder, "system-entry.png"),
      clip: { x: 1500, y: 820, width: 420, height: 212 },
    });
  });
});

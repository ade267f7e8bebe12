// Writes docs/screenshots/switcher-<material>-<colour>.png (the switcher held open on the demo machine, liquid
// and solid, dark and light) and running-apps-menu.png (the running-apps bar with a group's window menu open).
// Each page is shot over the world's wallpaper, as the desktop shows it behind the transparent window.
import { join } from "node:path";
import { expect, it } from "vitest";
import { bridgeCall } from "./bridgeCall";
import type { Program } from "./program";
import { openSettingsPage, overWallpaper, screenshotFolder, withDemoProgram } from "./shots";

async function keys(program: Program, steps: string): Promise<void> {
  const query = new URLSearchParams({ steps, token: program.token });
  await fetch(`${program.origin}/shell/input/keys?${query}`, { method: "POST", headers: { Origin: program.origin } });
}

it("writes the switcher and the running-apps bar", async () => {
  await withDemoProgram(async (program, browser) => {
    // Settings change through the settings window's page, so the switcher's own connection stays its own.
    const settings = await openSettingsPage(program, browser);
    const switcher = await browser.newPage();
    await switcher.setViewportSize({ width: 1920, height: 1079 });
    await switcher.goto((await program.waitForLine(/^orivane: page switcher (\S+)$/))[1]!);
    await overWallpaper(switcher);
    for (const material of ["liquid", "solid"]) {
      for (const colour of ["dark", "light"]) {
        const state = await bridgeCall<{ config: { settings: object } }>(settings, "settings", "get_state");
        await bridgeCall(settings, "settings", "update_settings", {
          settings: { ...state.config.settings, pieMaterial: material, pieColor: colour },
        });
        await keys(program, "162.down,164.down,9.down,9.up,164.up,162.up");
        const cards = switcher.locator(".switcher .card");
        await expect.poll(() => cards.count(), { timeout: 15_000 }).toBe(7);
        await switcher.waitForTimeout(1200); // the entry animations and the backdrop
        const panel = (await switcher.locator(".switcher .panel").boundingBox())!;
        await switcher.screenshot({
          path: join(screenshotFolder, `switcher-${material}-${colour}.png`),
          clip: { x: panel.x - 40, y: panel.y - 40, width: panel.width + 80, height: panel.height + 90 },
        });
        await keys(program, "27.down,27.up");
        await expect.poll(() => cards.count()).toBe(0);
      }
    }

    const overlay = await browser.newPage();
    await overlay.setViewportSize({ width: 1920, height: 1032 });
    await overlay.goto((await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!);
    await overWallpaper(overlay);
    const bar = overlay.getByRole("navigation", { name: "运行中的窗口" });
    await bar.getByRole("button", { name: /^Browser 浏览器/ }).click();
    await overlay.getByRole("menu").waitFor();
    await overlay.waitForTimeout(600);
    const box = (await bar.boundingBox())!;
    await overlay.screenshot({
      path: join(screenshotFolder, "running-apps-menu.png"),
      clip: { x: 0, y: box.y - 40, width: 560, height: box.height + 120 },
    });
  });
});

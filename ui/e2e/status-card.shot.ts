// Writes docs/screenshots/status-card.png: the status card with this machine's live figures on the demo world.
import { join } from "node:path";
import { expect, it } from "vitest";
import { bridgeCall } from "./bridgeCall";
import { openSettingsPage, overWallpaper, screenshotFolder, withDemoProgram } from "./shots";

it("writes the status card", async () => {
  await withDemoProgram(async (program, browser) => {
    const settings = await openSettingsPage(program, browser);
    const overlay = await browser.newPage();
    await overlay.setViewportSize({ width: 1920, height: 1032 });
    await overlay.goto((await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!);
    await overWallpaper(overlay);
    await bridgeCall(settings, "settings", "set_desktop_status", { on: true });
    const card = overlay.locator(".status-card");
    await card.locator(".mem-total").waitFor();
    await expect.poll(() => card.locator("tr.task").count()).toBe(5);
    // The processor load needs two readings: wait for the second sample.
    await expect.poll(() => card.locator('[data-row="cpu"] dd').first().textContent()).not.toBe("—");
    await card.screenshot({ path: join(screenshotFolder, "status-card.png") });
  });
});

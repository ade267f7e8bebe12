// Writes docs/screenshots/space-picker.png and space-editor.png: the dock's space picker with the demo world's
// drives and the editor of a new space on E:. The settings page "分盘桌面" is pictured with the other pages.
import { join } from "node:path";
import { it } from "vitest";
import { overWallpaper, screenshotFolder, withDemoProgram } from "./shots";

it("pictures the space picker and the editor", async () => {
  await withDemoProgram(async (program, browser) => {
    const overlay = (await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!;
    const page = await browser.newPage();
    await page.setViewportSize({ width: 1920, height: 1079 });
    await page.goto(overlay);
    await overWallpaper(page);
    await page.locator("[data-sid] [data-item]").first().waitFor();
    await page.waitForTimeout(1200);
    await page.getByRole("button", { name: /^当前桌面：/ }).click();
    const picker = page.getByRole("menu", { name: "切换桌面所在的盘" });
    await picker.locator('[data-drive="E:\\\\"]').waitFor();
    await page.waitForTimeout(500);
    await picker.screenshot({ path: join(screenshotFolder, "space-picker.png") });
    await picker.locator('[data-drive="E:\\\\"]').click();
    const editor = page.getByRole("dialog", { name: "把 E 盘设为桌面" });
    await editor.waitFor();
    await page.waitForTimeout(500);
    await editor.screenshot({ path: join(screenshotFolder, "space-editor.png") });
    await page.close();
  });
});

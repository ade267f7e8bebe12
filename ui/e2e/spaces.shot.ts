// Writes docs/screenshots/space-picker.png, space-editor.png and settings-spaces.png: the dock's space picker
// with the demo world's drives, the editor of a new space on E:, and the settings page "分盘桌面".
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { it } from "vitest";
import { chooseTrayItem, launchBrowser, startProgram } from "./program";

const output = fileURLToPath(new URL("../../docs/screenshots/", import.meta.url));

it("pictures the space picker, the editor and the settings page", async () => {
  const program = await startProgram({ demo: { monitors: 1 } });
  const browser = await launchBrowser();
  try {
    mkdirSync(output, { recursive: true });
    const overlay = (await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!;
    const page = await browser.newPage();
    await page.setViewportSize({ width: 1920, height: 1079 });
    await page.goto(overlay);
    await page.locator("[data-sid] [data-item]").first().waitFor();
    await page.waitForTimeout(1200);
    await page.getByRole("button", { name: /^当前桌面：/ }).click();
    const picker = page.getByRole("menu", { name: "切换桌面所在的盘" });
    await picker.locator('[data-drive="E:\\\\"]').waitFor();
    await page.waitForTimeout(500);
    await picker.screenshot({ path: join(output, "space-picker.png") });
    await picker.locator('[data-drive="E:\\\\"]').click();
    const editor = page.getByRole("dialog", { name: "把 E 盘设为桌面" });
    await editor.waitFor();
    await page.waitForTimeout(500);
    await editor.screenshot({ path: join(output, "space-editor.png") });
    await page.close();

    await chooseTrayItem(program, "settings");
    const settings = (await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!;
    const page2 = await browser.newPage();
    await page2.setViewportSize({ width: 760, height: 1200 });
    await page2.goto(settings);
    await page2.getByRole("navigation", { name: "设置页" }).getByRole("button", { name: "分盘桌面" }).click();
    const section = page2.locator('section[aria-label="分盘桌面"]');
    await section.locator('article[data-space="space-demo-work"]').waitFor();
    await section.screenshot({ path: join(output, "settings-spaces.png") });
    await page2.close();
  } finally {
    await browser.close();
    program.process.kill("SIGTERM");
    await program.exited;
  }
});

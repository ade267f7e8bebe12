// Writes docs/screenshots/pie-<style>.png (the pie in its three ring styles with a slot under the pointer),
// pie-running.png (the pie beside the rows of running programs) and runbar.png (the run bar opened from the
// pie's top slot), each page over the world's wallpaper where its window stands on the demo machine.
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { expect, it } from "vitest";
import { bridgeCall } from "./bridgeCall";
import { composeDesktop, wallpaperPath } from "./compose";
import { chooseTrayItem, launchBrowser, startProgram, type Program } from "./program";
import { readWorld } from "./world";

const cursor = { x: 760, y: 520 };

async function control(program: Program, path: string, query: Record<string, string>): Promise<void> {
  const search = new URLSearchParams({ ...query, token: program.token });
  const response = await fetch(`${program.origin}${path}?${search}`, {
    method: "POST",
    headers: { Origin: program.origin },
  });
  if (!response.ok) throw new Error(`${path}: ${response.status}`);
}

// Where the program placed a pop-up's native window, from the world's window table.
function windowRect(program: Program & { worldDir: string | null }, title: string): [number, number] {
  const windows = readWorld(program.worldDir!).windows as { title: string; rect: number[] }[];
  const found = windows.find((w) => w.title === title);
  if (!found) throw new Error(`no window ${title}`);
  return [found.rect[0]!, found.rect[1]!];
}

it("writes the pie in its styles, with its running rows, and the run bar", async () => {
  const folder = fileURLToPath(new URL("../../docs/screenshots/", import.meta.url));
  mkdirSync(folder, { recursive: true });
  const program = await startProgram({ demo: { monitors: 1 } });
  const browser = await launchBrowser();
  try {
    const wallpaper = readFileSync(wallpaperPath(program.worldDir!));
    // Settings change through the settings window's page, so the pie's own connection stays its own.
    await chooseTrayItem(program, "settings");
    const settingsPage = await browser.newPage();
    await settingsPage.goto((await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!);
    const change = async (patch: object) => {
      const state = await bridgeCall<{ config: { settings: object } }>(settingsPage, "settings", "get_state");
      await bridgeCall(settingsPage, "settings", "update_settings", { settings: { ...state.config.settings, ...patch } });
    };
    const pie = await browser.newPage();
    await pie.goto((await program.waitForLine(/^orivane: page pie (\S+)$/))[1]!);
    await pie.locator('main[data-view="PieView"]').waitFor();

    const open = async (page: Page, width: number) => {
      const seq = Number(await page.locator("main").getAttribute("data-seq"));
      await control(program, "/shell/input/mouse", { action: "move", x: String(cursor.x), y: String(cursor.y) });
      await control(program, "/shell/input/keys", { steps: "164.down,81.down,81.up,164.up" });
      await page.locator(`main[data-shown="true"]:not([data-seq="${seq}"])`).waitFor();
      await page.setViewportSize({ width, height: 360 });
    };
    const close = async (page: Page) => {
      await control(program, "/shell/input/keys", { steps: "27.down,27.up" });
      await page.locator('main[data-shown="false"]').waitFor();
    };
    // `part` is the piece of the window to show, in the window's pixels; a margin of desktop goes around it.
    const shoot = async (page: Page, name: string, title: string, part: { x: number; y: number; width: number; height: number }) => {
      const [x, y] = windowRect(program, title);
      const image = await page.screenshot({ omitBackground: true });
      const margin = 40;
      const left = Math.max(0, x + part.x - margin);
      const top = Math.max(0, y + part.y - margin);
      await composeDesktop(browser, { width: 1920, height: 1080 }, wallpaper, [{ image, x, y }], join(folder, name), {
        x: left,
        y: top,
        width: Math.min(1920 - left, part.width + 2 * margin),
        height: Math.min(1080 - top, part.height + 2 * margin),
      });
    };

    await change({ pieTrigger: "tap", pieRunning: false, pieMaterial: "liquid", pieColor: "dark" });
    for (const style of ["ring", "compact", "dial"]) {
      await change({ pieStyle: style });
      await open(pie, 360);
      // The pointer over the slot right of the top one.
      await control(program, "/shell/input/mouse", { action: "move", x: String(cursor.x + 70), y: String(cursor.y - 70) });
      await expect.poll(() => pie.locator("[data-pie-hub]").textContent()).not.toBe("取消");
      await pie.waitForTimeout(500);
      await shoot(pie, `pie-${style}.png`, "Orivane Pie", { x: 0, y: 0, width: 360, height: 360 });
      await close(pie);
    }

    await change({ pieStyle: "ring", pieRunning: true });
    await open(pie, 1000);
    await expect.poll(() => pie.locator(".row[data-run-target]").count()).toBeGreaterThan(0);
    await pie.waitForTimeout(1200); // the slide and the rows' entry
    await shoot(pie, "pie-running.png", "Orivane Pie", { x: 0, y: 0, width: 1000, height: 360 });
    await close(pie);

    await change({ pieRunning: false });
    await open(pie, 360);
    await pie.mouse.click(180, 80); // the top slot: the run bar
    const runbar = await browser.newPage();
    await runbar.setViewportSize({ width: 440, height: 1032 });
    await runbar.goto((await program.waitForLine(/^orivane: page runbar (\S+)$/))[1]!);
    const bar = runbar.locator('nav[aria-label="运行中的窗口"]');
    await bar.locator("button[data-app]").first().waitFor();
    await bar.locator("button[data-app]").first().hover(); // its tooltip
    await runbar.waitForTimeout(600);
    const box = (await bar.boundingBox())!;
    await shoot(runbar, "runbar.png", "Orivane Running", { x: 0, y: box.y - 20, width: 400, height: box.height + 40 });
  } finally {
    await browser.close();
    await program.stop();
  }
});

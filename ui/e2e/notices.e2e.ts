// The native side's notices as a person sees them: a damaged config.json, told in the first page that opens and in
// every page opened later, until the person closes it.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { chooseTrayItem, launchBrowser, startProgram, type Program } from "./program";
import { underWine, windowsPath } from "./wine";

let program: Program;
let browser: BrowserContext;
let settings: Page;

beforeAll(async () => {
  program = await startProgram({
    prepare: (dataDir) => writeFileSync(join(dataDir, "config.json"), '{"version": 3, "fences": [{"title": "work"'),
  });
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

describe("notices", () => {
  // Regression: the defaults replaced a damaged file without a word, and the notice raised at start, before any
  // page existed, must still reach the first page that opens.
  it("shows the damaged configuration and its kept copy as a toast in the settings window", async () => {
    await chooseTrayItem(program, "settings");
    const page = await browser.newPage();
    settings = page;
    await page.goto((await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!);
    const toast = page.getByRole("alert");
    await toast.waitFor();
    expect(await toast.textContent()).toMatch(/config\.json 已损坏，已恢复默认布局；原文件保存为 config\.json\.bad-\d+/);
  });

  // Regression: that notice went after seconds, only the first page showed it, and it did not say that the fences
  // were off now nor where to turn them on. It stays on every page, those opened later too, until it is closed on
  // one of them; the tray entry and the setting it names are there under those names.
  it("keeps the notice of lost settings on a page opened later until it is closed on either", async () => {
    const overlay = await browser.newPage();
    await overlay.goto((await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!);
    const notice = overlay.locator("[data-lasting-notice]");
    await notice.waitFor();
    const text = (await notice.textContent()) ?? "";
    expect(text).toContain(`位于 ${underWine ? windowsPath(program.dataDir) : program.dataDir}。`);

    const status = await fetch(`${program.origin}/shell/status?token=${program.token}`);
    const { tray } = (await status.json()) as { tray: { menu: { text: string }[] } };
    expect(tray.menu.map((entry) => entry.text)).toContain(/托盘菜单「(.+?)」/.exec(text)?.[1]);
    const [pageName, setting] = /设置的「(.+?)」页「(.+?)」/.exec(text)?.slice(1) ?? [];
    await settings.getByRole("button", { name: pageName! }).click();
    await settings.getByRole("switch", { name: setting! }).waitFor();

    await notice.getByRole("button", { name: "关闭提示" }).click();
    await settings.locator("[data-lasting-notice]").waitFor({ state: "detached" });
    await overlay.reload();
    await overlay.locator("main[data-view='OverlayView']").waitFor();
    expect(await overlay.locator("[data-lasting-notice]").count()).toBe(0);
    await overlay.close();
  });
});

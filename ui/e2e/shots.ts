// The frame every screenshot file shares: the program on the demo world with one monitor, a browser, the
// folder the pictures go to, and an orderly quit afterwards whatever the pictures did.
import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { BrowserContext, Page } from "playwright-core";
import { chooseTrayItem, launchBrowser, startProgram, type Program } from "./program";

const wallpaper = "C:\\Users\\user\\Pictures\\Dusk.png";

export const screenshotFolder = fileURLToPath(new URL("../../docs/screenshots/", import.meta.url));

export async function withDemoProgram(
  body: (program: Program & { worldDir: string | null }, browser: BrowserContext) => Promise<void>,
): Promise<void> {
  mkdirSync(screenshotFolder, { recursive: true });
  const program = await startProgram({ demo: { monitors: 1 } });
  const browser = await launchBrowser();
  try {
    await body(program, browser);
  } finally {
    await browser.close();
    await program.stop();
  }
}

// The settings window opened from the tray, as a person opens it, and its page.
export async function openSettingsPage(program: Program, browser: BrowserContext): Promise<Page> {
  await chooseTrayItem(program, "settings");
  const settings = await browser.newPage();
  await settings.goto((await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!);
  return settings;
}

// A transparent window's page over the world's wallpaper, as the desktop shows it behind that window (the
// page's own background, served through the local-file scheme).
export async function overWallpaper(page: Page): Promise<void> {
  await page.evaluate((path) => {
    const token = new URLSearchParams(location.search).get("token") ?? "";
    const url = `/local?${new URLSearchParams({ path, token })}`;
    document.body.style.background = `url("${url}") 0 0 / 1920px 1080px no-repeat, linear-gradient(#23304d, #6b4f6e)`;
  }, wallpaper);
}

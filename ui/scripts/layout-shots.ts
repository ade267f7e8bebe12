// Pictures of the fence layout, each overlay over the world's wallpaper, for a person to look at after a change of
// the layout: the demo desktop at icon sizes 32, 48 and 72; a desktop of about 120 items at its first start and with
// 30 fences added one at a time on 1920 by 1080, 1024 by 768 and 1093 by 614; the lowest rolled-up fence opened on
// both small screens; the status card turned on over that desktop on 1920 by 1080 and 1093 by 614; the same desktop
// started small, then organised on full HD. Each picture's drawn faults (e2e/drawnDesk.ts) are printed beside its
// name.
// Usage: cd ui && ORIVANE_EXE=$PWD/../build/dev/orivane npx vite-node scripts/layout-shots.ts [folder]
//        (default folder: /tmp/layout-shots)
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { bridgeCall } from "../e2e/bridgeCall";
import { shootOverWallpaper, wallpaperPath } from "../e2e/compose";
import { drawnFaults, fencesAtRest, generatedDesktop, seeded, startDesk, taskbar, type Screen } from "../e2e/drawnDesk";
import { launchBrowser } from "../e2e/program";
import { editWorld } from "../e2e/world";

const folder = process.argv[2] ?? "/tmp/layout-shots";
const fullHd = { width: 1920, height: 1080 };
const small = { width: 1024, height: 768 };
const smaller = { width: 1093, height: 614 };
// The demo desktop's items and these make about 120, in a dozen categories.
const fuller = generatedDesktop(120, 85, 12);

async function shoot(browser: BrowserContext, page: Page, worldDir: string, name: string) {
  await fencesAtRest(page);
  await shootOverWallpaper(browser, page, readFileSync(wallpaperPath(worldDir)), join(folder, `${name}.png`));
  const faults = await drawnFaults(page);
  console.log(`${folder}/${name}.png${faults.length ? `\n  ${faults.join("\n  ")}` : ""}`);
}

async function setIconSize(page: Page, iconSize: number) {
  const { config } = await bridgeCall<{ config: { settings: Record<string, unknown> } }>(page, "settings", "get_state");
  await bridgeCall(page, "settings", "update_settings", { settings: { ...config.settings, iconSize } });
  await page.waitForFunction((size) => document.querySelector<HTMLElement>("[data-sid]")?.style.getPropertyValue("--icon") === `${size}px`, iconSize);
}

async function iconSizes(browser: BrowserContext) {
  const { program, page } = await startDesk(browser, fullHd);
  try {
    for (const size of [32, 48, 72]) {
      await setIconSize(page, size);
      await shoot(browser, page, program.worldDir!, `demo-icons-${size}`);
    }
  } finally {
    await program.stop();
  }
}

async function firstStartAndAdded(browser: BrowserContext, screen: Screen) {
  const { program, page } = await startDesk(browser, screen, fuller);
  const name = `${screen.width}x${screen.height}`;
  try {
    await shoot(browser, page, program.worldDir!, `${name}-first-start`);
    if (screen !== fullHd) {
      const rolledUp = (await fencesAtRest(page)).filter((fence) => fence.collapsed).sort((a, b) => b.y - a.y)[0];
      if (rolledUp) {
        await page.locator(`[data-sid="${rolledUp.id}"]`).getByRole("button", { name: "展开" }).click();
        await shoot(browser, page, program.worldDir!, `${name}-opened`);
        await page.locator(`[data-sid="${rolledUp.id}"]`).getByRole("button", { name: "卷起" }).click();
      }
    }
    const random = seeded(screen.width);
    for (let i = 0; i < 30; i++) {
      const origin = [Math.round(random() * screen.width), Math.round(random() * (screen.height - taskbar))];
      await bridgeCall(page, "settings", "create_fence", { origin });
    }
    await shoot(browser, page, program.worldDir!, `${name}-30-added`);
  } finally {
    await program.stop();
  }
}

async function cardOn(browser: BrowserContext, screen: Screen) {
  const { program, page } = await startDesk(browser, screen, fuller);
  try {
    await bridgeCall(page, "settings", "set_desktop_status", { on: true });
    await page.locator("[data-widget]").waitFor();
    await shoot(browser, page, program.worldDir!, `${screen.width}x${screen.height}-card`);
  } finally {
    await program.stop();
  }
}

async function smallThenFullHd(browser: BrowserContext) {
  const { program, page } = await startDesk(browser, small, fuller);
  try {
    await shoot(browser, page, program.worldDir!, "small-then-full-hd-1-small");
    const monitor = { device: "\\\\.\\DISPLAY1", rect: [0, 0, fullHd.width, fullHd.height], work: [0, 0, fullHd.width, fullHd.height - taskbar] };
    editWorld(program.worldDir!, (state, given) => void (state.monitors = [{ ...given, dpi: 96, primary: true }]), monitor);
    await page.setViewportSize(fullHd);
    // The watchdog finds the new screen within seconds.
    for (let tries = 0; tries < 100; tries++) {
      const { monitors } = await bridgeCall<{ monitors: { w: number }[] }>(page, "settings", "get_state");
      if (monitors[0]?.w === fullHd.width) break;
      await page.waitForTimeout(200);
    }
    await bridgeCall(page, "settings", "organize_now", { full: true });
    await shoot(browser, page, program.worldDir!, "small-then-full-hd-2-organised");
  } finally {
    await program.stop();
  }
}

mkdirSync(folder, { recursive: true });
const browser = await launchBrowser();
try {
  await iconSizes(browser);
  for (const screen of [fullHd, small, smaller]) await firstStartAndAdded(browser, screen);
  for (const screen of [fullHd, smaller]) await cardOn(browser, screen);
  await smallThenFullHd(browser);
} finally {
  await browser.close();
}

import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { BrowserContext } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { launchBrowser, startProgram, type Program } from "./program";
import { editWorld } from "./world";

let program: Program;
let browser: BrowserContext;
let world: string;

beforeAll(async () => {
  // A world of its own whose foreground is Explorer's desktop view (handle 0x10022 of the default machine), so a
  // bare Alt counts.
  world = mkdtempSync(join(tmpdir(), "orivane-input-world-"));
  writeFileSync(join(world, "world.json"), JSON.stringify({ foreground: 0x10022 }));
  program = await startProgram({ env: { ORIVANE_SIM_ROOT: world } });
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

describe("the control page's keyboard", () => {
  it("types keys into the world and shows the hook's verdicts and the injected keys", async () => {
    const page = await browser.newPage();
    await page.goto(program.control.href);
    await page.locator("#input:not([hidden])").waitFor();
    await page.getByRole("button", { name: "Bare Alt" }).click();
    // The Alt key-up is swallowed and handed back behind the unassigned key 0xE8.
    await page.locator("#delivered li", { hasText: "Left Alt up: swallow" }).first().waitFor();
    await page.locator("#sent li", { hasText: "0xE8 down" }).first().waitFor();
    await expect.poll(() => page.locator("#held").textContent()).toBe("none");

    await page.locator("#vk").fill("300");
    await page.getByRole("button", { name: "press" }).click();
    await expect.poll(() => page.locator("#input-error").textContent()).toBe("key is outside 1-255");
    await page.close();
  });

  // The fault: the panel had no button for the pie's key, showed keys as numbers, and did not tell which window was
  // in front or why a key passed, so a pie that did not open over the program's own window looked like a fault.
  it("presses the pie's key, names the keys and the window in front, and says why a key passed", async () => {
    const page = await browser.newPage();
    await page.goto(program.control.href);
    await page.locator("#input:not([hidden])").waitFor();
    await expect.poll(() => page.locator("#foreground").textContent()).toContain("[SysListView32]");

    // One of the program's own windows comes in front.
    editWorld(
      world,
      (state, pid) => {
        const windows = state.windows as { handle: number; pid: number; visible?: boolean }[];
        state.foreground = windows.find((w) => w.pid === pid && w.visible)!.handle;
      },
      program.process.pid!,
    );
    await expect.poll(() => page.locator("#foreground").textContent()).toContain("an Orivane window");
    await page.getByRole("button", { name: "Alt+Q (pie)" }).click();
    await page
      .locator("#delivered li", { hasText: "Q down: pass (the pie ignores its key while an Orivane window is in front)" })
      .waitFor();
    await page.locator("#vk").fill("left alt");
    await page.getByRole("button", { name: "down", exact: true }).click();
    await expect.poll(() => page.locator("#held").textContent()).toBe("Left Alt");
    await page.getByRole("button", { name: "up", exact: true }).click();
    await expect.poll(() => page.locator("#held").textContent()).toBe("none");
    await page.close();
  });
});

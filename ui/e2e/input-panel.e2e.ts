import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { BrowserContext } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { chooseTrayItem, launchBrowser, startProgram, type Program } from "./program";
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
    // The Alt key-up is swallowed and handed back behind the unassigned key 0xE8, named for what it does.
    await page.locator("#delivered li", { hasText: "Left Alt up: swallow" }).first().waitFor();
    await page.locator("#sent li", { hasText: "Menu mask key down" }).first().waitFor();
    await page.locator("#delivered li", { hasText: "Menu mask key down (injected): pass" }).first().waitFor();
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
      .locator("#delivered li", { hasText: "Alt+Q down: pass (the pie ignores its key while an Orivane window is in front)" })
      .waitFor();
    await page.locator("#vk").fill("left alt");
    await page.getByRole("button", { name: "down", exact: true }).click();
    await expect.poll(() => page.locator("#held").textContent()).toBe("Left Alt");
    await page.getByRole("button", { name: "up", exact: true }).click();
    await expect.poll(() => page.locator("#held").textContent()).toBe("none");
    await page.close();
  });

  // The fault: the panel's keys reached the hook and stopped there: Esc with the collection in front left it open,
  // where the system hands a key the hook passed to the window in front. Its lines named the hooks by process ids.
  it("hands a passed key to the program's window in front and names the hooks' threads", async () => {
    const page = await browser.newPage();
    await page.goto(program.control.href);
    await page.locator("#input:not([hidden])").waitFor();
    await expect.poll(() => page.locator("#hooks").textContent()).toContain("keyboard on desktop-alt-hook (Orivane)");
    await expect.poll(() => page.locator("#hooks").textContent()).toMatch(/keyboard on hook-relay \(process \d+\)/);

    // The dock of the overlay's page opens the collection the tray asks for.
    const overlay = await browser.newPage();
    await overlay.goto((await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!);
    await overlay.getByRole("button", { name: "应用集合" }).first().waitFor();
    await chooseTrayItem(program, "collection");
    const collection = await browser.newPage();
    await collection.goto((await program.waitForLine(/^orivane: page collection (\S+)$/))[1]!);
    const panel = collection.getByRole("dialog", { name: "应用集合" });
    await panel.waitFor();
    editWorld(
      world,
      (state, title) => {
        const windows = state.windows as { handle: number; title: string }[];
        state.foreground = windows.find((w) => w.title === title)!.handle;
      },
      "Orivane Collection",
    );
    await expect.poll(() => page.locator("#foreground").textContent()).toContain("Orivane Collection");
    await page.getByRole("button", { name: "Esc", exact: true }).click();
    await page.locator("#delivered li", { hasText: "Esc down: pass" }).first().waitFor();
    await panel.waitFor({ state: "detached" });
    await collection.close();
    await overlay.close();
    await page.close();
  });
});

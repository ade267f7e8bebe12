import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { BrowserContext } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { launchBrowser, startProgram, type Program } from "./program";

let program: Program;
let browser: BrowserContext;

beforeAll(async () => {
  // A world of its own whose foreground is Explorer's desktop view (handle 0x10022 of the default machine), so a
  // bare Alt counts.
  const world = mkdtempSync(join(tmpdir(), "orivane-input-world-"));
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
    await page.locator("#delivered li", { hasText: '"verdict":"swallow"' }).first().waitFor();
    await page.locator("#sent li", { hasText: '"key":232' }).first().waitFor();
    await expect.poll(() => page.locator("#held").textContent()).toBe("none");

    await page.locator("#vk").fill("300");
    await page.getByRole("button", { name: "press" }).click();
    await expect.poll(() => page.locator("#input-error").textContent()).toBe("key is outside 1-255");
    await page.close();
  });
});

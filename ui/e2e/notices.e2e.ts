// The native side's notices as a person sees them: a damaged config.json, told in the first page that opens.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { chooseTrayItem, launchBrowser, startProgram, type Program } from "./program";

let program: Program;
let browser: BrowserContext;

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
    await page.goto((await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!);
    const toast = page.getByRole("alert");
    await toast.waitFor();
    expect(await toast.textContent()).toMatch(/config\.json 已损坏，已恢复默认布局；原文件保存为 config\.json\.bad-\d+/);
  });
});

// The native side's notices as a person sees them: a damaged config.json, told in the first page that opens and in
// every page opened later, until the person closes it, with why it did not read and how to take its settings back.
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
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
    // Regression: it said only that the file was damaged; where the reader stopped, that the dock's pins and the
    // settings went back too, and what mends the kept copy were in the log alone. A paragraph a line.
    const paragraphs = (await toast.innerText()).split("\n");
    expect(paragraphs[0]).toBe("config.json 已损坏：第 1 行第 42 列，文件就结束了，内容不完整。");
    expect(paragraphs[1]).toBe("桌面文件框、底栏常用软件、空间和全部设置都已恢复为默认。");
    expect(paragraphs[2]).toMatch(
      /^原文件保存为 config\.json\.bad-\d+，位于 .+。改正它的第 1 行，然后在 Orivane 未运行时用它替换 config\.json，即可找回原来的设置。$/,
    );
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

  // Regression: a file an editor saved with a byte-order mark was told as damaged with no reason a person could act
  // on. The mark is named, and saving the kept copy again without it takes the settings back.
  it("names a byte-order mark as the reason and the kept copy to save again without it", async () => {
    const saved = '{"version": 3, "fences": [{"id": "f", "title": "工作"}]}';
    const marked = await startProgram({
      prepare: (dataDir) => writeFileSync(join(dataDir, "config.json"), "\uFEFF" + saved),
      // A world of its own: the other program's stays in use meanwhile.
      env: { ORIVANE_SIM_ROOT: mkdtempSync(join(tmpdir(), "orivane-notices-world-")) },
    });
    try {
      const overlay = await browser.newPage();
      await overlay.goto((await marked.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!);
      const notice = overlay.locator("[data-lasting-notice]");
      await notice.waitFor();
      const paragraphs = (await notice.innerText()).split("\n");
      expect(paragraphs[0]).toBe("config.json 已损坏：文件开头有字节顺序标记（BOM）。");
      const copy = /原文件保存为 (config\.json\.bad-\d+)，/.exec(paragraphs[2] ?? "")?.[1];
      expect(paragraphs[2]).toContain("将它另存为不带 BOM 的 UTF-8，然后在 Orivane 未运行时用它替换 config.json");
      expect(readdirSync(marked.dataDir)).toContain(copy);
      expect(readFileSync(join(marked.dataDir, copy!), "utf8")).toBe("\uFEFF" + saved);
      await overlay.close();
    } finally {
      await marked.stop();
    }
  });
});

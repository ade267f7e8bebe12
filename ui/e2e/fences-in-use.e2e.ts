// A day's use of the fences on a desktop of short and long names: a fence at its tallest shows that it scrolls,
// right-click menus close on Esc, small labels break where a person reads a break, the title field says where
// it stops, a hidden fence says where it comes back, and the notices at the top leave the fence titles in sight.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Locator, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { bridgeCall } from "./bridgeCall";
import { launchBrowser, openOverlayBesideSettings, startProgram, type Program } from "./program";
import { desktopWorld } from "./world";

const files: string[] = [
  "Budget.xlsx",
  "Quarterly plan.docx",
  "Report.docx",
  "a.png",
  "holiday.jpg",
  ...Array.from({ length: 20 }, (_, i) => `Clip ${i + 1}.mp4`),
];
const folders = ["Downloads archive", "Projects", "Invoices 2024"];

let program: Program;
let browser: BrowserContext;
let page: Page;

interface FenceRecord {
  id: string;
  title: string;
  category: string | null;
  x: number;
  y: number;
  w: number;
  h: number;
  items: string[];
  hidden: boolean;
  [key: string]: unknown;
}

const state = () => bridgeCall<{ config: { fences: FenceRecord[]; fencesVisible: boolean; settings: Record<string, unknown> } }>(page, "settings", "get_state");
const fenceOf = async (category: string) => (await state()).config.fences.find((fence) => fence.category === category)!;
const box = (fence: FenceRecord) => page.locator(`[data-sid="${fence.id}"]`);
const titleBar = (fence: FenceRecord) => box(fence).locator(".title-bar");

// Waits until no fence moves, so that the boxes read are the ones that stay.
async function fencesAtRest() {
  await page.locator('main[data-fences="shown"]').waitFor();
  await page.waitForFunction(() => [...document.querySelectorAll("[data-sid]")].every((e) => e.getAnimations({ subtree: true }).length === 0));
}

async function setIconSize(iconSize: number) {
  const { settings } = (await state()).config;
  await bridgeCall(page, "settings", "update_settings", { settings: { ...settings, iconSize } });
  await page.waitForFunction((size) => [...document.querySelectorAll<HTMLElement>("[data-sid]")].every((e) => e.style.getPropertyValue("--icon") === `${size}px`), iconSize);
  await fencesAtRest();
}

beforeAll(async () => {
  // A damaged configuration: the notice of lost settings stays at the top of the overlay until it is closed.
  program = await startProgram({
    env: { ORIVANE_SIM_ROOT: desktopWorld(files, folders) },
    prepare: (dataDir) => writeFileSync(join(dataDir, "config.json"), '{"version": 3, "fences": [{"title": "work"'),
  });
  browser = await launchBrowser();
  page = await openOverlayBesideSettings(program, browser);
  await page.locator('main[data-view="OverlayView"]').waitFor();
  await bridgeCall(page, "settings", "organize_now", { full: true });
  if (!(await state()).config.fencesVisible) await bridgeCall(page, "settings", "toggle_fences", { origin: null });
  await page.locator("[data-sid] [data-item]").first().waitFor();
  await fencesAtRest();
}, 120_000);

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

describe("a fence at its tallest", () => {
  // Regression: a fence capped at 420 px cut its last row at the lower edge with no mark that more lay below.
  it("shows at its lower edge that it scrolls, until it is scrolled to its end", async () => {
    const media = await fenceOf("media");
    const documents = await fenceOf("document");
    expect(media.h).toBe(420);
    const cue = box(media).locator(".more");
    await cue.waitFor();
    const [fenceBox, cueBox] = [await box(media).boundingBox(), await cue.boundingBox()];
    expect(cueBox!.y + cueBox!.height).toBeGreaterThan(fenceBox!.y + fenceBox!.height - 12);
    expect(await box(documents).locator(".more").isVisible()).toBe(false);
    await box(media).locator(".grid").evaluate((grid) => grid.scrollTo({ top: grid.scrollHeight }));
    await cue.waitFor({ state: "hidden" });
  });
});

describe("right-click menus", () => {
  const menu = () => page.getByRole("menu");

  // Regression: the menus of the fences, their items and the dock stayed open on Esc.
  it("close on Esc, an open submenu first", async () => {
    const documents = await fenceOf("document");
    await titleBar(documents).click({ button: "right" });
    await menu().getByRole("button", { name: "删除此框" }).click();
    await menu().getByRole("button", { name: /^确认删除/ }).waitFor();
    await page.keyboard.press("Escape");
    await menu().getByRole("button", { name: /^确认删除/ }).waitFor({ state: "detached" });
    expect(await menu().getByRole("button", { name: "重命名" }).isVisible()).toBe(true);
    await page.keyboard.press("Escape");
    await menu().waitFor({ state: "detached" });

    await box(documents).locator("[data-item]").first().click({ button: "right" });
    await menu().getByRole("button", { name: "打开", exact: true }).waitFor();
    await page.keyboard.press("Escape");
    await menu().waitFor({ state: "detached" });

    await page.getByRole("button", { name: "整理 · 设置" }).click();
    await menu().getByRole("button", { name: "全部重新整理" }).waitFor();
    await page.keyboard.press("Escape");
    await menu().waitFor({ state: "detached" });
  });
});

// The lines a label is drawn in, as text, and the width it has.
function labelLines(label: Locator) {
  return label.evaluate((element) => {
    const lines: { top: number; text: string }[] = [];
    for (const node of element.childNodes) {
      if (node.nodeType !== Node.TEXT_NODE) continue;
      for (let i = 0; i < node.textContent!.length; i++) {
        const range = document.createRange();
        range.setStart(node, i);
        range.setEnd(node, i + 1);
        const top = Math.round(range.getBoundingClientRect().top);
        const line = lines.at(-1);
        if (line && Math.abs(line.top - top) < 4) line.text += node.textContent![i];
        else lines.push({ top, text: node.textContent![i]! });
      }
    }
    return lines.map((line) => line.text.trim());
  });
}

// How wide `text` is set in the label's font.
function textWidth(label: Locator, text: string) {
  return label.evaluate((element, text) => {
    const probe = document.createElement("span");
    probe.style.font = getComputedStyle(element).font;
    probe.style.whiteSpace = "pre";
    probe.textContent = text;
    document.body.append(probe);
    const width = probe.getBoundingClientRect().width;
    probe.remove();
    return { width, line: element.clientWidth };
  }, text);
}

describe("labels at icon size 32", () => {
  // Regression: names broke inside words that fit on a line ("Budget.xls / x", "Download / s archive").
  it("break at spaces and punctuation, inside a word only where the word is longer than the line", async () => {
    await setIconSize(32);
    try {
      const failures: string[] = [];
      const labels = page.locator("[data-sid] [data-item] .name");
      for (let i = 0; i < (await labels.count()); i++) {
        const label = labels.nth(i);
        const lines = await labelLines(label);
        for (let n = 1; n < lines.length; n++) {
          const before = lines[n - 1]!;
          const after = lines[n]!;
          if (/[\s.,_\-+~;:!?&@#/\\)\]}]$/.test(before) || /^\s/.test(after)) continue;
          // A break inside a word: the word must be longer than the line.
          const word = `${/[^\s.,_\-+~;:!?&@#/\\)\]}]*$/.exec(before)![0]}${/^[^\s.,_\-+~;:!?&@#/\\)\]}]*[.,_\-+~;:!?&@#/\\)\]}]?/.exec(after)![0]}`;
          const { width, line } = await textWidth(label, word);
          if (width <= line) failures.push(`${lines.join(" / ")}: "${word}" (${width.toFixed(1)} px) fits the line (${line} px)`);
        }
      }
      expect(failures).toEqual([]);
      // The names the fault was seen on, where the font sets them wider than the line and each word narrower.
      for (const [name, lines] of [
        ["Budget.xlsx", ["Budget.", "xlsx"]],
        ["Downloads archive", ["Downloads", "archive"]],
      ] as const) {
        const label = page.locator("[data-sid] [data-item] .name", { hasText: name });
        const line = (await textWidth(label, "")).line;
        const fits = async (text: string) => (await textWidth(label, text)).width <= line;
        if (!(await fits(name)) && (await Promise.all(lines.map(fits))).every(Boolean)) expect(await labelLines(label)).toEqual(lines);
      }
    } finally {
      await setIconSize(48);
    }
  });
});

describe("a fence's title", () => {
  // Regression: the field stopped taking characters at 24 without a word.
  it("says so when the field reaches its 24 characters", async () => {
    const documents = await fenceOf("document");
    await titleBar(documents).click({ button: "right" });
    await page.getByRole("menu").getByRole("button", { name: "重命名" }).click();
    const field = page.getByRole("textbox", { name: "框标题" });
    await field.waitFor();
    const limit = titleBar(documents).getByRole("status");
    expect(await limit.count()).toBe(0);
    await field.fill("");
    await field.pressSequentially("一二三四五六七八九十一二三四五六七八九十一二三四五六");
    expect((await field.inputValue()).length).toBe(24);
    expect(await limit.textContent()).toBe("标题最多 24 个字");
    await page.keyboard.press("Escape");
    await field.waitFor({ state: "detached" });
    expect((await fenceOf("document")).title).toBe(documents.title);
  });
});

describe("hiding a fence", () => {
  // Regression: "隐藏此框" took the fence away without a word of where it comes back.
  it("names where it comes back, and it comes back there", async () => {
    const pictures = await fenceOf("image");
    await titleBar(pictures).click({ button: "right" });
    await page.getByRole("menu").getByRole("button", { name: "隐藏此框" }).click();
    await box(pictures).waitFor({ state: "detached" });
    const notice = page.getByRole("status").filter({ hasText: `已隐藏「${pictures.title}」` });
    const text = (await notice.textContent()) ?? "";
    const [button, entry] = /常用栏「(.+?)」菜单的「(.+?)」/.exec(text)?.slice(1) ?? [];
    await page.getByRole("button", { name: button! }).click();
    await page.getByRole("menu").getByRole("button", { name: new RegExp(`^${entry}`) }).click();
    await box(pictures).waitFor();
    expect((await fenceOf("image")).hidden).toBe(false);
  });
});

interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}
const overlaps = (a: Box, b: Box) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

// Which titles of the fences the element covers.
async function titlesCovered(element: Locator, fences: FenceRecord[]): Promise<string[]> {
  const covering = (await element.boundingBox())!;
  const covered: string[] = [];
  for (const fence of fences.filter((f) => !f.hidden)) {
    const bar = await titleBar(fence).boundingBox();
    if (bar && overlaps(covering, bar)) covered.push(fence.title);
  }
  return covered;
}

describe("the notices at the top centre", () => {
  // Regression: the notice of lost settings and the link note stood over the titles of the fences at the top.
  it("cover no fence title, the lasting notice and the note of the program's end alike", async () => {
    const documents = await fenceOf("document");
    const atTopCentre = { ...documents, x: 960 - documents.w / 2, y: 16, programLayout: null };
    await bridgeCall(page, "settings", "update_fence", { fence: atTopCentre });
    await page.waitForFunction((id) => document.querySelector<HTMLElement>(`[data-sid="${id}"]`)?.style.top === "16px", documents.id);
    await fencesAtRest();
    const notice = page.locator("[data-lasting-notice]");
    await notice.waitFor();
    const { fences } = (await state()).config;
    expect(await titlesCovered(notice, fences)).toEqual([]);

    await program.stop();
    const note = page.locator(".link-note");
    await note.waitFor();
    expect(await titlesCovered(note, fences)).toEqual([]);
    expect(overlaps((await note.boundingBox())!, (await notice.boundingBox())!)).toBe(false);
  });
});

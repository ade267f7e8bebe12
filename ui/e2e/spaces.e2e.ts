// Spaces on the real program with Windows following them (ORIVANE_TEST_SPACES=1), on the demo world: a space
// "工作" on D:, a removable E:. Switching from the capsule's picker and by its wheel, adding a space on E: in
// the editor and removing it on the settings page, with the Desktop folder in world.json following.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import { chooseTrayItem, launchBrowser, startProgram, type Program } from "./program";
import { editWorld } from "./world";

let program: Program & { worldDir: string | null };
let browser: BrowserContext;
let overlayAddress = "";
let settingsAddress = "";

const systemDesktop = "C:\\Users\\user\\Desktop";
const windowsDesktop = (): string =>
  JSON.parse(readFileSync(join(program.worldDir!, "world.json"), "utf8")).known_folders?.Desktop ?? "";
const storedSpaces = (): { id: string; path: string }[] =>
  JSON.parse(readFileSync(join(program.dataDir, "config.json"), "utf8")).spaces ?? [];

beforeAll(async () => {
  program = await startProgram({ demo: { monitors: 1 }, env: { ORIVANE_TEST_SPACES: "1" } });
  browser = await launchBrowser();
  overlayAddress = (await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!;
  await chooseTrayItem(program, "settings");
  settingsAddress = (await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!;
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
  // The quit put the real Desktop back.
  expect(windowsDesktop()).toBe(systemDesktop);
});

async function overlay(): Promise<Page> {
  const page = await browser.newPage();
  await page.setViewportSize({ width: 1920, height: 1079 });
  await page.goto(overlayAddress);
  await page.locator('main[data-view="OverlayView"]').waitFor();
  await page.locator("[data-sid] [data-item]").first().waitFor();
  return page;
}

it("switches from the picker and back by the wheel, the Desktop following", async () => {
  const page = await overlay();
  const dock = page.getByRole("toolbar", { name: "Orivane 底栏" });
  await dock.getByRole("button", { name: "当前桌面：系统，点击切换" }).click();
  const picker = page.getByRole("menu", { name: "切换桌面所在的盘" });
  await picker.locator('[data-drive="E:\\\\"]').waitFor();
  await picker.locator('[data-space="space-demo-work"]').click();
  await expect.poll(windowsDesktop, { timeout: 10_000 }).toBe("D:\\Work");
  await picker.waitFor({ state: "detached" });
  await page.getByText("已切换到「工作」桌面 · Windows 桌面：D:\\Work").waitFor();

  const capsule = dock.getByRole("button", { name: "当前桌面：工作，点击切换" });
  await capsule.hover();
  await page.mouse.wheel(0, 120);
  await expect.poll(windowsDesktop, { timeout: 10_000 }).toBe(systemDesktop);
  await dock.getByRole("button", { name: "当前桌面：系统，点击切换" }).waitFor();
  await page.close();
});

it("keeps a free drive's space text inside the picker, however long the drive's label", async () => {
  editWorld(
    program.worldDir!,
    (state) => {
      const drive = (state.drives as { letter: string; label: string; free: number }[]).find((d) => d.letter === "E")!;
      drive.label = "Backups from the summer trip";
      drive.free = 71940702208;
    },
    null,
  );
  const page = await overlay();
  const dock = page.getByRole("toolbar", { name: "Orivane 底栏" });
  await dock.getByRole("button", { name: "当前桌面：系统，点击切换" }).click();
  const picker = page.getByRole("menu", { name: "切换桌面所在的盘" });
  const row = picker.locator('[data-drive="E:\\\\"]');
  await row.getByText("67 GB 可用").waitFor();
  const boxes = await picker.evaluate((panel) => {
    const rect = (e: Element) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
    };
    const free = panel.querySelector('[data-drive="E:\\\\"] .free')!;
    const padding = Number.parseFloat(getComputedStyle(panel.querySelector(".content")!).paddingRight);
    return { panel: rect(panel), padding, free: rect(free), name: rect(free.previousElementSibling!) };
  });
  expect(boxes.padding).toBeGreaterThan(0);
  expect(boxes.free.right).toBeLessThanOrEqual(boxes.panel.right - boxes.padding);
  expect(boxes.free.left).toBeGreaterThanOrEqual(boxes.name.right); // the name gives way, not the figure
  expect(boxes.free.bottom).toBeLessThanOrEqual(boxes.panel.bottom);
  await page.keyboard.press("Escape");
  await picker.waitFor({ state: "detached" });
  await page.close();
});

it("adds a space on a free drive in the editor and enters it", async () => {
  const page = await overlay();
  const dock = page.getByRole("toolbar", { name: "Orivane 底栏" });
  await dock.getByRole("button", { name: "当前桌面：系统，点击切换" }).click();
  await page.locator('[data-drive="E:\\\\"]').click();
  const editor = page.getByRole("dialog", { name: "把 E 盘设为桌面" });
  expect(await editor.locator("input.folder").inputValue()).toBe("E:\\Desktop");
  await editor.getByRole("button", { name: "创建生活桌面" }).click();
  await expect.poll(windowsDesktop, { timeout: 10_000 }).toBe("E:\\Desktop");
  await editor.waitFor({ state: "detached" });
  await expect.poll(() => storedSpaces().map((s) => s.path), { timeout: 10_000 }).toContain("E:\\Desktop");
  await page.close();
});

it("removes the active space on the settings page, putting the Desktop back", async () => {
  const page = await browser.newPage();
  await page.setViewportSize({ width: 800, height: 1000 });
  await page.goto(settingsAddress);
  await page.getByRole("navigation", { name: "设置页" }).getByRole("button", { name: "分盘桌面" }).click();
  const added = storedSpaces().find((s) => s.path === "E:\\Desktop")!;
  const card = page.locator(`article[data-space="${added.id}"]`);
  await card.getByRole("button", { name: "删除" }).click();
  await card.getByRole("button", { name: "确认删除" }).click();
  await page.getByText("已删除「生活」桌面，E:\\Desktop 里的文件没有动").waitFor();
  await expect.poll(windowsDesktop, { timeout: 10_000 }).toBe(systemDesktop);
  await expect.poll(() => storedSpaces().length, { timeout: 10_000 }).toBe(2);
  await page.close();
});

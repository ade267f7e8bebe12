// The floating ball against the real program: a click toggles the fences from its centre, a rest after
// moving saves its place, and its menu acts.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { bridgeEmit } from "./bridgeCall";
import { chooseTrayItem, launchBrowser, startProgram, withSettings } from "./program";

let program: Awaited<ReturnType<typeof startProgram>>;
let browser: BrowserContext;
let ball: Page;

type Json = Record<string, unknown>;
const config = () => JSON.parse(readFileSync(join(program.dataDir, "config.json"), "utf8")) as Json;
function ballRect() {
  const world = JSON.parse(readFileSync(join(program.worldDir!, "world.json"), "utf8")) as { windows: { title: string; rect: number[] }[] };
  const [left, top, right, bottom] = world.windows.find((w) => w.title === "Orivane Ball")!.rect as [number, number, number, number];
  return { left, top, right, bottom };
}

beforeAll(async () => {
  program = await startProgram({
    demo: { monitors: 1 },
    prepare: withSettings({ showBall: true }),
  });
  browser = await launchBrowser();
  ball = await browser.newPage();
  await ball.setViewportSize({ width: 520, height: 760 });
  await ball.goto((await program.waitForLine(/^orivane: page ball (\S+)$/))[1]!);
  await ball.locator('main[data-view="BallView"]').waitFor();
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

describe("the floating ball", () => {
  it("toggles the fences with a click", async () => {
    const before = config().fencesVisible;
    await ball.getByRole("button", { name: "悬浮球" }).click();
    await expect.poll(() => config().fencesVisible, { timeout: 10_000 }).toBe(!before);
  });

  it("saves its centre once it has rested after moving", async () => {
    await chooseTrayItem(program, "settings");
    await program.waitForLine(/^orivane: page settings /);
    for (let i = 0; i < 3; i++) await bridgeEmit(ball, "settings", "moved", { x: i, y: i }, "ball");
    const { left, top, right, bottom } = ballRect();
    await expect.poll(() => config().ball, { timeout: 10_000 }).toEqual([Math.round((left + right) / 2), Math.round((top + bottom) / 2)]);
  });

  it("opens its menu beside the disc and creates a fence from it", async () => {
    const fences = (config().fences as unknown[]).length;
    await ball.getByRole("button", { name: "悬浮球" }).click({ button: "right" });
    const menu = ball.getByRole("menu");
    await menu.getByText("Orivane").waitFor();
    expect(await menu.getByRole("button").allTextContents()).toEqual(
      expect.arrayContaining([expect.stringContaining("新建文件夹框"), expect.stringContaining("全部重新整理"), expect.stringContaining("退出")]),
    );
    await menu.getByText("新建文件夹框").click();
    await expect.poll(() => (config().fences as unknown[]).length, { timeout: 10_000 }).toBe(fences + 1);
    expect(await ball.getByRole("menu").count()).toBe(0);
  });

  it("shows a failure of what it was asked beside the disc, inside the region its window is drawn in", async () => {
    await ball.evaluate(() => window.dispatchEvent(new CustomEvent("orivane-toast", { detail: "整理失败：磁盘已满" })));
    const toast = ball.getByRole("alert").filter({ hasText: "整理失败：磁盘已满" });
    await toast.waitFor();
    const [l, t, r, b] = await toast.evaluate((element) => {
      const box = element.getBoundingClientRect();
      return [box.left, box.top, box.right, box.bottom];
    });
    const shapes = () =>
      (JSON.parse(readFileSync(join(program.worldDir!, "world.json"), "utf8")) as { windows: { title: string; region?: { rect: number[] }[] }[] }).windows
        .find((w) => w.title === "Orivane Ball")!
        .region?.map((shape) => shape.rect) ?? [];
    await expect
      .poll(() => shapes().some(([sl, st, sr, sb]) => sl! <= l! && st! <= t! && sr! >= r! && sb! >= b!), { timeout: 10_000 })
      .toBe(true);
    await toast.getByRole("button", { name: "关闭提示" }).click();
    await expect.poll(() => shapes().length, { timeout: 10_000 }).toBe(1);
  });
});

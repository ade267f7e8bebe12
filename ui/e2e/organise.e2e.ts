// "一键整理" on a desktop with nothing to file, from each place a person starts it: the dock's and the ball's menus
// answer in a toast of their own window; the tray's menu and the pie, which leave no page of their own to show it
// in, answer on the desktop's overlay.
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, it } from "vitest";
import { chooseTrayItem, launchBrowser, startProgram, withSettings, type Program } from "./program";

let program: Program;
let browser: BrowserContext;
const address: Record<string, string> = {};
const nothingToDo = "没有需要整理的文件";

async function open(label: string, width: number, height: number, view: string): Promise<Page> {
  const page = await browser.newPage();
  await page.setViewportSize({ width, height });
  await page.goto(address[label]!);
  await page.locator(`main[data-view="${view}"]`).waitFor();
  return page;
}

// The primary overlay once its fences are drawn, when the start-up has filed every item.
async function desktop(): Promise<Page> {
  const page = await open("overlay-0", 1920, 1079, "OverlayView");
  await page.locator("[data-sid] [data-item]").first().waitFor();
  return page;
}

async function control(path: string) {
  const response = await fetch(`${program.origin}${path}&token=${program.token}`, {
    method: "POST",
    headers: { Origin: program.origin },
  });
  if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
}

beforeAll(async () => {
  program = await startProgram({
    demo: { monitors: 1 },
    // Every free slot of the pie organises, so that a click on any of them does.
    prepare: withSettings({
      showBall: true,
      pieTrigger: "tap",
      pieRunning: false,
      pieSlots: 8,
      pieItems: Array.from({ length: 6 }, () => ({ kind: "action", id: "organize" })),
    }),
  });
  browser = await launchBrowser();
  for (const label of ["overlay-0", "ball", "pie"]) {
    address[label] = (await program.waitForLine(new RegExp(`^orivane: page ${label} (\\S+)$`)))[1]!;
  }
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

// The fault: an organise that found nothing to do said nothing at all, wherever it was started.
describe("organising with nothing to file says so", () => {
  it("in the dock's own toast", async () => {
    const page = await desktop();
    await page.getByRole("button", { name: "整理 · 设置" }).click();
    await page.locator(".menu").getByRole("button", { name: "一键整理" }).click();
    await page.getByRole("status").filter({ hasText: nothingToDo }).waitFor();
    await page.close();
  });

  it("in the ball's own toast", async () => {
    const ball = await open("ball", 520, 760, "BallView");
    await ball.getByRole("button", { name: "悬浮球" }).click({ button: "right" });
    await ball.getByRole("menu").getByText("一键整理").click();
    await ball.getByRole("status").filter({ hasText: nothingToDo }).waitFor();
    await ball.close();
  });

  it("on the desktop, from the tray's menu", async () => {
    const page = await desktop();
    await chooseTrayItem(program, "organize");
    await page.getByRole("status").filter({ hasText: nothingToDo }).waitFor();
    await page.close();
  });

  it("on the desktop, from the pie, which has closed by then", async () => {
    const page = await desktop();
    const pie = await open("pie", 360, 360, "PieView");
    await control("/shell/input/mouse?action=move&x=960&y=540");
    await control("/shell/input/keys?steps=164.down,81.down,81.up,164.up");
    await pie.locator('main[data-shown="true"]').waitFor();
    // The slot right of the top one, at radius 100 of the disc's centre (pie size 100 %).
    await pie.mouse.click(180 + 100 * Math.sin(Math.PI / 4), 180 - 100 * Math.cos(Math.PI / 4));
    await pie.locator('main[data-shown="false"]').waitFor();
    await page.getByRole("status").filter({ hasText: nothingToDo }).waitFor();
    await pie.close();
    await page.close();
  });
});

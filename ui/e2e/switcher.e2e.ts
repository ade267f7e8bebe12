import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { parseColour, worstContrast, type Rgba } from "../src/shell/contrast";
import { bridgeCall } from "./bridgeCall";
import { launchBrowser, startProgram, type Program } from "./program";
import { openSettingsPage } from "./shots";
import { editWorld, readWorld } from "./world";

// The demo machine runs seven listed windows: the browser (two, in front), the editor (two, one minimised),
// mail, an elevated console and a store app in its frame.
let program: Program & { worldDir: string | null };
let browser: BrowserContext;
let switcher: Page;

async function keys(steps: string): Promise<void> {
  const query = new URLSearchParams({ steps, token: program.token });
  const answer = await fetch(`${program.origin}/shell/input/keys?${query}`, {
    method: "POST",
    headers: { Origin: program.origin },
  });
  if (!answer.ok) throw new Error(`keys ${steps}: ${answer.status} ${await answer.text()}`);
}

const foreground = () => readWorld(program.worldDir!).foreground;
const cards = () => switcher.locator(".switcher .card");
const selected = () => switcher.locator(".switcher .card.on").getAttribute("data-hwnd");

beforeAll(async () => {
  program = await startProgram({ demo: { monitors: 1 } });
  browser = await launchBrowser();
  // The switcher's window is built hidden at start-up; its page listens from then on.
  const address = (await program.waitForLine(/^orivane: page switcher (\S+)$/))[1]!;
  switcher = await browser.newPage();
  await switcher.setViewportSize({ width: 1920, height: 1079 });
  await switcher.goto(address);
  await switcher.waitForFunction(() => document.documentElement.dataset.role === "overlay");
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

describe("Alt+Tab", () => {
  it("shows the world's windows while Alt is held, moves with Tab and activates on release", async () => {
    await keys("164.down,9.down,9.up");
    await expect.poll(() => cards().count(), { timeout: 15_000 }).toBe(7);
    expect(await cards().first().getAttribute("data-hwnd")).toBe(String(0x7100));
    expect(await selected()).toBe(String(0x7110)); // the window behind the front one
    await keys("9.down,9.up");
    await expect.poll(selected).toBe(String(0x7200));
    await keys("164.up");
    await expect.poll(foreground, { timeout: 15_000 }).toBe(0x7200);
    await expect.poll(() => cards().count()).toBe(0);
  });

  it("stays open with Ctrl held, and Esc cancels", async () => {
    const before = foreground();
    await keys("162.down,164.down,9.down,9.up,164.up,162.up");
    await expect.poll(() => cards().count(), { timeout: 15_000 }).toBe(7);
    await expect.poll(() => switcher.locator(".hint").textContent()).toBe("方向键选择 · Enter 切换 · Esc 取消");
    await keys("27.down,27.up");
    await expect.poll(() => cards().count()).toBe(0);
    expect(foreground()).toBe(before);
  });

  it("counts keys pressed before the list arrives, and lays seven cards out in rows of three", async () => {
    await switcher.setViewportSize({ width: 800, height: 600 });
    await keys("162.down,164.down,9.down,9.up,164.up,162.up,39.down,39.up,39.down,39.up");
    await expect.poll(() => cards().count(), { timeout: 15_000 }).toBe(7);
    // Sticky opens at once; two rights before or after the list: 1 + 2.
    await expect.poll(selected).toBe(await cards().nth(3).getAttribute("data-hwnd"));
    const tops = await cards().evaluateAll((all) => all.map((card) => (card as HTMLElement).offsetTop));
    expect(new Set(tops).size).toBe(3);
    expect(tops.filter((top) => top === tops[0]).length).toBe(3);
    await keys("27.down,27.up");
    await expect.poll(() => cards().count()).toBe(0);
  });
});

describe("the switcher's colours", () => {
  it("keeps the selection 3:1 from the panel and the hint 4.5:1 from its backing, liquid and solid, dark and light", async () => {
    const settingsPage = await openSettingsPage(program, browser);
    const figures: string[] = [];
    for (const material of ["liquid", "solid"]) {
      for (const colour of ["dark", "light"]) {
        const state = await bridgeCall<{ config: { settings: object } }>(settingsPage, "settings", "get_state");
        await bridgeCall(settingsPage, "settings", "update_settings", {
          settings: { ...state.config.settings, pieMaterial: material, pieColor: colour },
        });
        await keys("162.down,164.down,9.down,9.up,164.up,162.up");
        await switcher.locator(`.switcher.color-${colour}.material-${material} .card.on`).waitFor({ timeout: 15_000 });
        const seen = await switcher.evaluate(() => {
          const style = (selector: string) => getComputedStyle(document.querySelector(selector)!);
          const plate = style(".switcher .plate");
          const hint = style(".switcher .hint");
          return {
            ring: style(".switcher .card.on").borderTopColor,
            plate: plate.backgroundColor,
            plateOpacity: Number(plate.opacity),
            hint: hint.color,
            hintBacking: hint.backgroundColor,
          };
        });
        const colourOf = (text: string): Rgba => {
          const parsed = parseColour(text);
          if (!parsed) throw new Error(`not a colour: ${text}`);
          return parsed;
        };
        const plate = colourOf(seen.plate);
        // Whatever shows through the plate or around the hint, black to white, counts.
        const ring = worstContrast(colourOf(seen.ring), { ...plate, a: plate.a * seen.plateOpacity });
        const hint = worstContrast(colourOf(seen.hint), colourOf(seen.hintBacking));
        figures.push(`${material} ${colour}: selection ${ring.toFixed(2)}:1, hint ${hint.toFixed(2)}:1`);
        expect(ring, `${material} ${colour} selection`).toBeGreaterThanOrEqual(3);
        expect(hint, `${material} ${colour} hint`).toBeGreaterThanOrEqual(4.5);
        await keys("27.down,27.up");
        await expect.poll(() => cards().count()).toBe(0);
      }
    }
    console.log(figures.join("\n"));
    await settingsPage.close();
  });
});

// The running windows the program has told the page of, as they cross its bridge socket.
function watchListings(page: Page) {
  const seen = { answers: [] as { title: string }[][] };
  page.on("websocket", (socket) => {
    socket.on("framereceived", ({ payload }) => {
      const message = JSON.parse(String(payload)) as { kind: string; event?: string; payload?: { title: string }[] };
      if (message.kind === "event" && message.event === "running-windows") seen.answers.push(message.payload ?? []);
    });
  });
  return seen;
}

describe("the running-apps bar", () => {
  it("groups windows with a badge and a menu, and says so when Windows refuses the foreground", async () => {
    const overlay = await browser.newPage();
    const listings = watchListings(overlay);
    await overlay.setViewportSize({ width: 1920, height: 1080 });
    const address = (await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!;
    await overlay.goto(address);
    const bar = overlay.getByRole("navigation", { name: "运行中的窗口" });
    await bar.waitFor({ timeout: 15_000 });
    const buttons = bar.locator("button.app");
    await expect.poll(() => buttons.count()).toBe(5);
    const order = await buttons.evaluateAll((all) => all.map((b) => b.getAttribute("data-app")));
    const browserButton = bar.getByRole("button", { name: /^Browser 浏览器，2 个窗口/ });
    await expect.poll(() => browserButton.locator(".badge").textContent()).toBe("2");
    await browserButton.click();
    const menu = overlay.getByRole("menu");
    await menu.waitFor();
    await expect.poll(() => menu.getByRole("button").count()).toBe(2);
    await overlay.keyboard.press("Escape");
    await menu.waitFor({ state: "detached" });

    // The order is kept when the z-order changes.
    editWorld(
      program.worldDir!,
      (state) => {
        const windows = state.windows as { handle: number }[];
        const mail = windows.findIndex((w) => w.handle === 0x7300);
        windows.unshift(...windows.splice(mail, 1));
      },
      null,
    );
    // The list with Mail in front has come; two frames later the bar has drawn it.
    await expect.poll(() => listings.answers.some((answer) => answer[0]?.title === "Inbox (3) - Mail")).toBe(true);
    await overlay.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))));
    expect(await buttons.evaluateAll((all) => all.map((b) => b.getAttribute("data-app")))).toEqual(order);

    editWorld(program.worldDir!, (state) => (state.foreground_policy = "refuse"), null);
    await bar.getByRole("button", { name: /^Mail 邮件/ }).click();
    await overlay.getByRole("status").filter({ hasText: "Windows 未允许切换到「Inbox (3) - Mail」，请再点一次" }).waitFor();
    await overlay.close();
  });
});

// Explorer context menus through the real program: its shell-menu host child reads the simulated world's menus.
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { chooseTrayItem, launchBrowser, startProgram, type Program } from "./program";

const itemId = "c:\\users\\user\\desktop\\note.txt";
const menus = {
  types: {
    ".txt": [
      { text: "打开(&O)", verb: "open" },
      { text: "用记事本编辑(&E)", verb: "edit", icon: "#3366ff" },
      { separator: true },
      { text: "发送到(&N)", lazy: true, submenu: [{ text: "桌面快捷方式", verb: "sendto" }] },
      { text: "属性(&R)", verb: "properties" },
    ],
  },
};

let program: Program;
let browser: BrowserContext;
let world: string;
let overlay: Page;

function readWorld(): Record<string, unknown> {
  return JSON.parse(readFileSync(join(world, "world.json"), "utf8")) as Record<string, unknown>;
}

function editWorld(change: (state: Record<string, unknown>) => void) {
  const state = readWorld();
  change(state);
  writeFileSync(join(world, "world.json"), JSON.stringify(state));
}

// Calls one command from inside a page, as that page's window.
async function call(page: Page, label: string, command: string, args: unknown): Promise<{ ok: boolean; value?: unknown; error?: string }> {
  return page.evaluate(
    ({ label, command, args }) =>
      new Promise<{ ok: boolean; value?: unknown; error?: string }>((resolve) => {
        const token = new URLSearchParams(location.search).get("token") ?? "";
        const socket = new WebSocket(`ws://${location.host}/bridge?label=${label}&token=${token}`);
        socket.onopen = () => socket.send(JSON.stringify({ kind: "invoke", id: 1, command, args }));
        socket.onmessage = (event) => {
          const message = JSON.parse(event.data as string) as { kind: string; ok: boolean; value?: unknown; error?: string };
          if (message.kind !== "reply") return;
          socket.close();
          resolve(message);
        };
      }),
    { label, command, args },
  );
}

beforeAll(async () => {
  world = mkdtempSync(join(tmpdir(), "orivane-e2e-world-"));
  mkdirSync(join(world, "drives", "c", "Users", "user", "Desktop"), { recursive: true });
  writeFileSync(join(world, "drives", "c", "Users", "user", "Desktop", "note.txt"), "hello");
  writeFileSync(join(world, "world.json"), JSON.stringify({ context_menus: menus }));
  program = await startProgram({ env: { ORIVANE_SIM_ROOT: world } });
  browser = await launchBrowser();
  const address = (await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!;
  overlay = await browser.newPage();
  await overlay.goto(address);
  await overlay.locator("main[data-view]").waitFor();
  for (let tries = 0; tries < 200; tries++) {
    if (((await call(overlay, "overlay-0", "get_state", {})).value as { ready: boolean }).ready) break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

describe("shell context menus", () => {
  it("lists a desktop item's Explorer menu and runs an entry on that item", async () => {
    const listed = await call(overlay, "overlay-0", "shell_menu_items", { itemId, pinId: null, extended: false });
    expect(listed.error).toBeUndefined();
    const items = listed.value as { id: number; label: string; icon: string | null; children: unknown[] }[];
    expect(items.map((i) => i.label)).toEqual(["打开", "用记事本编辑", "", "发送到", "属性"]);
    expect(items[1]!.icon).toMatch(/menu-icons\\[0-9a-f]{16}\.png$/);
    const ran = await call(overlay, "overlay-0", "shell_menu_invoke", { id: items[1]!.id, x: 10, y: 20 });
    expect(ran).toMatchObject({ ok: true, value: null });
    const runs = readWorld().menu_invocations as { path: string; verb: string }[];
    expect(runs).toHaveLength(1);
    expect(runs[0]!.verb).toBe("edit");
    expect(runs[0]!.path.toLowerCase()).toBe(itemId);

    // Another window never runs ids of this window's menu.
    const settingsAddress = await openSettings();
    const settings = await browser.newPage();
    await settings.goto(settingsAddress);
    const other = await call(settings, "settings", "shell_menu_invoke", { id: items[1]!.id, x: 0, y: 0 });
    expect(other).toMatchObject({ ok: false, error: "菜单已失效，请再右键一次" });
    expect(readWorld().menu_invocations as unknown[]).toHaveLength(1);
    await settings.close();
  });

  it("shows the native menu with the page's entries merged and reports the pick", async () => {
    const extra = [
      { key: "0", label: "Orivane：固定到常用栏", disabled: false, children: [] },
      { key: "1", label: "Orivane：移到", disabled: false, children: [{ key: "1.1", label: "工作", disabled: false, children: [] }] },
    ];
    const native = (choice: string) => {
      editWorld((state) => {
        (state.context_menus as Record<string, unknown>).choice = choice;
      });
      return call(overlay, "overlay-0", "shell_menu_native", { itemId, pinId: null, extended: false, x: 5, y: 6, extra });
    };
    expect(await native("工作")).toMatchObject({ ok: true, value: { extra: "1.1", verb: null } });
    const before = (readWorld().menu_invocations as unknown[]).length;
    expect(await native("properties")).toMatchObject({ ok: true, value: { extra: null, verb: null } });
    const runs = readWorld().menu_invocations as { verb: string }[];
    expect(runs).toHaveLength(before + 1);
    expect(runs.at(-1)!.verb).toBe("properties");
  });

  it("skips a handler that hangs, and the next menu comes from a fresh host", async () => {
    editWorld((state) => {
      (state.context_menus as Record<string, unknown>).behaviour = { ".txt": { delay_ms: 4000 } };
    });
    const slow = await call(overlay, "overlay-0", "shell_menu_items", { itemId, pinId: null, extended: false });
    expect(slow).toMatchObject({ ok: false, error: "系统右键选项没有响应，已跳过" });
    editWorld((state) => {
      (state.context_menus as Record<string, unknown>).behaviour = {};
    });
    // A fresh host answers. On a busy machine its start may itself outlast the wait (and is ended as the hung one
    // was), and the next call's host answers.
    const again = () => call(overlay, "overlay-0", "shell_menu_items", { itemId, pinId: null, extended: false });
    await expect.poll(async () => (await again()).ok, { timeout: 60_000 }).toBe(true);
    const log = readFileSync(join(program.dataDir, "orivane.log"), "utf8");
    expect(log.split("shellmenu: 系统右键菜单超时，已结束宿主进程").length - 1).toBeGreaterThanOrEqual(1);
  });

  it("hides a seen label in the section and restores it", async () => {
    const page = await browser.newPage();
    await page.goto(await openSettings());
    await page.getByRole("navigation", { name: "设置页" }).getByRole("button", { name: "右键菜单" }).click();
    const section = page.locator('section[data-section="menu"]');
    await section.waitFor();
    await section.locator('[data-list="seen"] button', { hasText: "用记事本编辑" }).click();
    await section.locator('[data-list="hidden"] .chip', { hasText: "用记事本编辑" }).waitFor();
    // Asked on the overlay's label: a socket of the settings' own label would take the label from the page under test.
    await expect
      .poll(async () => {
        const state = (await call(overlay, "overlay-0", "get_state", {})).value as { config: { settings: { shellMenuHidden: string[] } } };
        return state.config.settings.shellMenuHidden;
      })
      .toEqual(["用记事本编辑"]);
    await section.getByRole("button", { name: "恢复 用记事本编辑" }).click();
    await section.locator('[data-list="seen"] button', { hasText: "用记事本编辑" }).waitFor();
    await section.locator('[data-list="hidden"]', { hasText: "还没有隐藏任何项" }).waitFor();
    await page.close();
  });
});

let settingsOpened: string | undefined;
async function openSettings(): Promise<string> {
  if (!settingsOpened) {
    await chooseTrayItem(program, "settings");
    settingsOpened = (await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!;
  }
  return settingsOpened;
}

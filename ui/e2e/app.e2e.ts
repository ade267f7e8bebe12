import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { chooseTrayItem, launchBrowser, startProgram, type Program } from "./program";

let program: Program;
let browser: BrowserContext;

beforeAll(async () => {
  program = await startProgram();
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

describe("the running application", () => {
  it("opens the settings page from the tray and again from open_settings_window, then quits in order", async () => {
    await chooseTrayItem(program, "settings");
    const address = (await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!;
    const page = await browser.newPage();
    await page.goto(address);
    await page.locator('main[data-view="SettingsView"]').waitFor();

    const answers = await page.evaluate(
      () =>
        new Promise<unknown[]>((resolve) => {
          const token = new URLSearchParams(location.search).get("token") ?? "";
          const socket = new WebSocket(`ws://${location.host}/bridge?label=settings&token=${token}`);
          const replies: unknown[] = [];
          socket.onopen = () => {
            socket.send(JSON.stringify({ kind: "invoke", id: 1, command: "open_settings_window" }));
            socket.send(JSON.stringify({ kind: "invoke", id: 2, command: "get_state" }));
          };
          socket.onmessage = (event) => {
            const message = JSON.parse(event.data as string);
            if (message.kind !== "reply") return;
            replies.push(message);
            if (replies.length === 2) {
              socket.send(JSON.stringify({ kind: "invoke", id: 3, command: "quit_app" }));
              resolve(replies);
            }
          };
        }),
    );
    expect(answers).toContainEqual({ kind: "reply", id: 1, ok: true, value: null });
    const state = answers.find((a) => (a as { id: number }).id === 2) as { ok: boolean; value: Record<string, unknown> };
    expect(state.ok).toBe(true);
    expect(Object.keys(state.value)).toEqual([
      "config",
      "items",
      "monitors",
      "categories",
      "wallpaper",
      "ready",
      "canSyncDesktop",
    ]);

    expect(await program.exited).toBe(0);
    const log = readFileSync(join(program.dataDir, "orivane.log"), "utf8");
    expect(log.split("shutdown: icons/taskbars restored, config saved").length - 1).toBe(1);
  });
});

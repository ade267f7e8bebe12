import { mkdirSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { BrowserContext, Page, WebSocketRoute } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { chooseTrayItem, launchBrowser, startProgram, type Program } from "./program";
import { requestEnd, underWine } from "./wine";

let program: Program;
let browser: BrowserContext;
let settingsAddress: string;

beforeAll(async () => {
  program = await startProgram();
  browser = await launchBrowser();
  await chooseTrayItem(program, "settings");
  settingsAddress = (await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!;
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

// Runs raw bridge messages from inside a page of our own origin and collects what comes back.
async function bridgeExchange(page: Page, label: string, messages: string[], expected: number) {
  return page.evaluate(
    ({ label, messages, expected }) =>
      new Promise<{ replies: unknown[]; closeCode: number | null }>((resolve) => {
        const token = new URLSearchParams(location.search).get("token") ?? "";
        const socket = new WebSocket(`ws://${location.host}/bridge?label=${label}&token=${token}`);
        const replies: unknown[] = [];
        socket.onopen = () => messages.forEach((m) => socket.send(m));
        socket.onmessage = (event) => {
          // Events (a new connection's lasting notices, state changes) come as they happen: only answers count.
          const message = JSON.parse(event.data as string) as { kind: string };
          if (message.kind === "event") return;
          replies.push(message);
          if (replies.length === expected) socket.close();
        };
        socket.onclose = (event) => resolve({ replies, closeCode: event.code });
      }),
    { label, messages, expected },
  );
}

describe("a window's page", () => {
  it("shows the root view of its label and receives events", async () => {
    const page = await browser.newPage();
    await page.goto(settingsAddress);
    const view = page.locator('main[data-view="SettingsView"]');
    await view.waitFor();
    expect(await page.evaluate(() => document.documentElement.dataset.role)).toBe("settings");
    // The tray's toggle reaches the page as a "state" event: the behaviour page's switch follows it.
    await page.getByRole("navigation", { name: "设置页" }).getByRole("button", { name: "行为" }).click();
    const fences = page.getByRole("switch", { name: "在桌面显示文件框" });
    const before = await fences.getAttribute("aria-checked");
    await chooseTrayItem(program, "toggle");
    await expect.poll(() => fences.getAttribute("aria-checked")).not.toBe(before);
    await page.close();
  });

  it("connects again after its connection is lost and follows the state again", async () => {
    const page = await browser.newPage();
    const connections: WebSocketRoute[] = [];
    await page.routeWebSocket(/\/bridge\?/, (route) => {
      route.connectToServer();
      connections.push(route);
    });
    await page.goto(settingsAddress);
    await page.locator('main[data-view="SettingsView"]').waitFor();
    await page.getByRole("navigation", { name: "设置页" }).getByRole("button", { name: "行为" }).click();
    const fences = page.getByRole("switch", { name: "在桌面显示文件框" });
    await connections[0]!.close({ code: 1011, reason: "lost" });
    await expect.poll(() => connections.length).toBe(2);
    const before = await fences.getAttribute("aria-checked");
    await chooseTrayItem(program, "toggle");
    await expect.poll(() => fences.getAttribute("aria-checked")).not.toBe(before);
    await page.close();
  });

  it("calls commands and gets exactly one reply each, with the error texts for bad calls", async () => {
    const page = await browser.newPage();
    await page.goto(settingsAddress);
    await page.locator("main[data-view]").waitFor();
    const { replies } = await bridgeExchange(
      page,
      "settings",
      [
        JSON.stringify({ kind: "invoke", id: 1, command: "open_settings_window", args: {} }),
        JSON.stringify({ kind: "invoke", id: 2, command: "Open_settings_window" }),
        "not json",
        JSON.stringify({ kind: "invoke", id: 3, command: "get_state", args: [] }),
      ],
      4,
    );
    expect(replies).toContainEqual({ kind: "reply", id: 1, ok: true, value: null });
    expect(replies).toContainEqual({
      kind: "reply",
      id: 2,
      ok: false,
      error: "Command Open_settings_window not found",
    });
    expect(replies).toContainEqual({ kind: "error", error: "message is not JSON" });
    expect(replies).toContainEqual({
      kind: "reply",
      id: 3,
      ok: false,
      error: "command get_state expected an argument object",
    });
    await page.close();
  });

  it("refuses an oversized message and keeps serving", async () => {
    const page = await browser.newPage();
    await page.goto(settingsAddress);
    await page.locator("main[data-view]").waitFor();
    const huge = JSON.stringify({ kind: "emit", event: "x", payload: "a".repeat(2 * 1024 * 1024) });
    const { closeCode } = await bridgeExchange(page, "settings", [huge], 1);
    // "Too big" (1009), or a reset when the close overtakes the rest of the upload.
    expect([1006, 1009]).toContain(closeCode);
    const again = await fetch(`${program.origin}/shell/status?token=${program.token}`);
    expect(again.status).toBe(200);
    await page.close();
  });
});

describe("the page bridge refuses", () => {
  const status = async (path: string, headers: Record<string, string> = {}) =>
    (await fetch(`${program.origin}${path}`, { headers })).status;

  it("requests without the token or with a foreign origin", async () => {
    expect(await status("/index.html?label=settings")).toBe(403);
    expect(await status("/index.html?label=settings&token=wrong")).toBe(403);
    expect(await status(`/index.html?label=settings&token=${program.token}`, { Origin: "http://evil.example" })).toBe(
      403,
    );
    expect(await status(`/index.html?label=settings&token=${program.token}`)).toBe(200);
  });

  it("a WebSocket from another origin", async () => {
    const page = await browser.newPage();
    await page.goto("about:blank");
    const opened = await page.evaluate(
      (address) =>
        new Promise<boolean>((resolve) => {
          const socket = new WebSocket(address);
          socket.onopen = () => resolve(true);
          socket.onerror = () => resolve(false);
        }),
      `${program.origin.replace("http", "ws")}/bridge?label=settings&token=${program.token}`,
    );
    expect(opened).toBe(false);
    await page.close();
  });

  it("local files outside the scope: '..', an encoded '..' and a link", async () => {
    const outside = join(tmpdir(), `orivane-outside-${process.pid}`);
    mkdirSync(outside, { recursive: true });
    writeFileSync(join(outside, "secret.txt"), "secret");
    mkdirSync(join(program.dataDir, "icons"), { recursive: true });
    writeFileSync(join(program.dataDir, "icons", "a.png"), "png");
    symlinkSync(outside, join(program.dataDir, "escape"));
    const local = (raw: string) => status(`/local?path=${raw}&token=${program.token}`);
    const enc = encodeURIComponent;
    expect(await local(enc(join(program.dataDir, "icons", "a.png")))).toBe(200);
    expect(await local(enc(`${program.dataDir}/../${outside.split("/").pop()}/secret.txt`))).toBe(403);
    expect(await local(`${enc(program.dataDir)}%2F%2e%2e%2F${enc(outside.split("/").pop()!)}%2Fsecret.txt`)).toBe(403);
    // Wine shows a host link to Windows as the folder it leads to, not as a link, so only Linux can plant one.
    if (!underWine) expect(await local(enc(join(program.dataDir, "escape", "secret.txt")))).toBe(403);
    expect(await local(enc(join(outside, "secret.txt")))).toBe(403);
  });
});

// The note a window's page shows once it has lost the program, and whether its view still takes the pointer.
async function linkNote(page: Page) {
  const note = page.locator(".link-note");
  await note.waitFor();
  return {
    state: await note.getAttribute("data-link-state"),
    text: (await note.textContent()) ?? "",
    viewTakesPointer: await page.locator("main[data-view]").evaluate((view) => getComputedStyle(view).pointerEvents !== "none"),
  };
}

describe("the system's request to end", () => {
  // The fault, for the pages: after the end an open page went on showing live-looking fences and settings and
  // tried to connect every few seconds, and the control page went on listing its windows as shown.
  it("ends the program cleanly with exit code 0, and the control page and every open page say so", async () => {
    const control = await browser.newPage();
    const consoleErrors: string[] = [];
    control.on("console", (message) => {
      if (message.type() === "error") consoleErrors.push(message.text());
    });
    await control.goto(program.control.href);
    await control.locator("#windows li").first().waitFor();
    expect(await control.locator("#ended").isHidden()).toBe(true);
    const settings = await browser.newPage();
    await settings.goto(settingsAddress);
    await settings.locator('main[data-view="SettingsView"]').waitFor();
    expect(await settings.locator(".link-note").count()).toBe(0);

    requestEnd(program.process);
    expect(await program.exited).toBe(0);
    // Windows may end the process as soon as it has answered the end of the session, before its last line.
    if (!underWine) await program.waitForLine(/^orivane: exit 0$/);

    await control.locator("#ended").waitFor();
    expect(await control.locator("#ended").textContent()).toContain("Orivane has ended");
    expect(await control.locator("#left-click").isDisabled()).toBe(true);
    const windows = await control.locator("#windows li").allTextContents();
    expect(windows.length).toBeGreaterThan(0);
    for (const line of windows) expect(line).toMatch(/ closed$/);
    // Only the status request that found the program gone may fail; no favicon request, no refusal.
    expect(consoleErrors.filter((text) => !text.includes("net::ERR_"))).toEqual([]);

    // Under Wine the end of the session may take the process before its goodbye has gone out: the page then
    // counts the connection as lost.
    const note = await linkNote(settings);
    if (!underWine || note.state === "ended") {
      expect(note).toMatchObject({ state: "ended", viewTakesPointer: false });
      expect(note.text).toContain("Orivane 已退出");
    }
    await settings.close();
    await control.close();
  });
});

describe("a program that ends without a word", () => {
  it("leaves its pages saying the connection is lost while they try again", async () => {
    const killed = await startProgram();
    try {
      await chooseTrayItem(killed, "settings");
      const address = (await killed.waitForLine(/^orivane: page settings (\S+)$/))[1]!;
      const page = await browser.newPage();
      await page.goto(address);
      await page.locator('main[data-view="SettingsView"]').waitFor();
      killed.process.kill("SIGKILL");
      await killed.exited;
      const note = await linkNote(page);
      expect(note.state).toBe("reconnecting");
      expect(note.text).toContain("与程序的连接已断开");
      await page.close();
    } finally {
      killed.process.kill("SIGKILL");
    }
  });
});

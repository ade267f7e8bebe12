// orivane.exe started as a person starts it, in its WebView2 windows (the stand-in runtime of tools/fake_webview2):
// a second start while another program has the keyboard brings the settings window back to the foreground, even
// though the settings window, opened earlier, still counts itself as the one with the keyboard. Windows lets the
// first take the foreground only because the second grants it before it hands over; Wine does not refuse it either
// way, so the grant itself is a step of docs/windows-checklist.md.
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { focusWindow, foregroundWindow } from "./desktopInput";
import { chooseTrayItem, startProgram, withSettings, type Program } from "./program";
import { pointShellFolder, startBeside, windowsPath } from "./wine";

const runtimeKey = "HKCU\\Software\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
const runtimeFolder = () => join(dirname(process.env.ORIVANE_EXE!), "tools", "fake_webview2", "runtime");
const reg = (...args: string[]) => execFileSync("wine", ["reg", ...args], { stdio: "ignore", timeout: 120_000 });
const localAppData = mkdtempSync(join(tmpdir(), "orivane-local-"));
const env = { ORIVANE_PAGE_HOST: "webview2" };
const settingsWindow = "OrivanePage\tOrivane 设置";
// Each look at the window table starts a Windows process: slow on two busy cores.
const windowsDeadline = { timeout: 120_000, interval: 500 };
let restoreLocalAppData: (() => void) | undefined;
let first: Program;
let editor: ChildProcess | undefined;

beforeAll(async () => {
  const [version] = readdirSync(runtimeFolder());
  reg("add", runtimeKey, "/v", "pv", "/d", version!, "/f");
  reg("add", runtimeKey, "/v", "location", "/d", windowsPath(runtimeFolder()), "/f");
  restoreLocalAppData = pointShellFolder("Local AppData", localAppData);
  first = await startProgram({
    userDataDir: join(localAppData, "com.orivane.app"),
    // Nothing of the prefix outside the data folder changes: no logon entry, the desktop icons left alone.
    prepare: withSettings({ launchAtStartup: false, hideDesktopIcons: false }),
    env,
  });
});

afterAll(async () => {
  editor?.kill("SIGKILL");
  await first?.stop();
  restoreLocalAppData?.();
  reg("delete", runtimeKey, "/f");
});

describe("a second start while another program has the keyboard", () => {
  it("brings the settings window to the foreground", async () => {
    await chooseTrayItem(first, "settings");
    await expect.poll(foregroundWindow, windowsDeadline).toBe(settingsWindow);
    // The person turns to another program: Windows moves the foreground, and the program is not told.
    editor = spawn("wine", ["notepad.exe"], { stdio: "ignore" });
    focusWindow("Untitled - Notepad");
    await expect.poll(foregroundWindow, windowsDeadline).toMatch(/^Notepad\t/);

    const second = await startBeside(env);
    expect(second.code, second.errors).toBe(0);
    await expect.poll(foregroundWindow, windowsDeadline).toBe(settingsWindow);
    expect(readFileSync(join(first.dataDir, "orivane.log"), "utf8")).toContain("instance: a second start handed over");
  });
});

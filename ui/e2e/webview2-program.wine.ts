// The whole orivane.exe with its WebView2 page host, under Wine against the stand-in runtime (tools/fake_webview2),
// registered for the user the way the installed runtime is: every window the program shows becomes one controller
// navigated to its page on the bridge, with the run's token, and no address is announced for a browser.
import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { foregroundWindow, minimiseWindowOfClass, windowOfClass } from "./desktopInput";
import { chooseTrayItem, startProgram, type Program } from "./program";
import { windowsPath } from "./wine";

const runtimeKey = "HKCU\\Software\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
const runtimeFolder = () => join(dirname(process.env.ORIVANE_EXE!), "tools", "fake_webview2", "runtime");
const reg = (...args: string[]) => execFileSync("wine", ["reg", ...args], { stdio: "ignore", timeout: 120_000 });

let program: Program;
const calls = (): string[] => {
  const file = join(program.dataDir, "WebView2", "calls.log");
  return existsSync(file) ? readFileSync(file, "utf8").split("\n") : [];
};
// The window title the runtime saw for the page `label`, once its controller navigated there.
const navigatedTitle = (label: string): string | undefined => {
  const address = `http://127.0.0.1:${new URL(program.origin).port}/index.html?label=${label}&token=${program.token}`;
  const line = calls().find((call) => call.endsWith(`: Navigate ${address}`));
  return line?.slice(0, line.indexOf(": Navigate "));
};

beforeAll(async () => {
  // Laid out as an install is: <location>\<version>\EBWebView\x64.
  const [version] = readdirSync(runtimeFolder());
  reg("add", runtimeKey, "/v", "pv", "/d", version!, "/f");
  reg("add", runtimeKey, "/v", "location", "/d", windowsPath(runtimeFolder()), "/f");
  program = await startProgram({ env: { ORIVANE_PAGE_HOST: "webview2" } });
});

afterAll(async () => {
  await program?.stop();
  reg("delete", runtimeKey, "/f");
});

describe("orivane.exe in WebView2 windows", () => {
  it("starts the runtime once and shows the overlay in one controller at its bridge address", async () => {
    await expect.poll(() => navigatedTitle("overlay-0"), { timeout: 120_000 }).toBeDefined();
    const title = navigatedTitle("overlay-0")!;
    expect(calls().filter((call) => call.startsWith("runtime: environment"))).toHaveLength(1);
    expect(calls().filter((call) => call === `${title}: CreateCoreWebView2Controller`)).toHaveLength(1);
    expect(calls()).toContain(`${title}: DefaultBackgroundColor 0,0,0,0`);
    expect(program.lines.filter((line) => line.startsWith("orivane: page "))).toEqual([]);
  });

  it("opens the settings window as a page of its own", async () => {
    await chooseTrayItem(program, "settings");
    await expect.poll(() => navigatedTitle("settings"), { timeout: 120_000 }).toBeDefined();
    expect(calls().filter((call) => call === `${navigatedTitle("settings")}: CreateCoreWebView2Controller`)).toHaveLength(1);
  });

  it("brings the settings window back in front when it is chosen again after Windows minimised it", async () => {
    // The settings window is the one page in a window of its own (OrivanePage); the others are the layer's.
    await minimiseWindowOfClass("OrivanePage");
    await expect.poll(async () => (await windowOfClass("OrivanePage"))?.minimised, { timeout: 60_000 }).toBe(true);
    await chooseTrayItem(program, "settings");
    await expect.poll(async () => (await windowOfClass("OrivanePage"))?.shown, { timeout: 60_000 }).toBe(true);
    await expect.poll(foregroundWindow, { timeout: 60_000 }).toMatch(/^OrivanePage\t/);
  });

  it("gives every page a new view, loaded with its page again, when the runtime's browser process ends", async () => {
    const pages = [navigatedTitle("overlay-0")!, navigatedTitle("settings")!];
    const navigations = () => pages.map((title) => calls().filter((call) => call.startsWith(`${title}: Navigate `)).length);
    // The stand-in ends its browser when this file appears in its profile folder.
    writeFileSync(join(program.dataDir, "WebView2", "end-browser"), "0");
    await expect.poll(navigations, { timeout: 120_000 }).toEqual([2, 2]);
    expect(calls().filter((call) => call.startsWith("runtime: environment"))).toHaveLength(2);
    await expect
      .poll(() => readFileSync(join(program.dataDir, "orivane.log"), "utf8"), { timeout: 120_000 })
      .toContain("webview: the pages are shown again");
  });

  it("quits in order with its configuration written", async () => {
    await chooseTrayItem(program, "quit");
    expect(await program.exited).toBe(0);
    await program.waitForLine(/^orivane: exit 0$/);
    expect(existsSync(join(program.dataDir, "config.json"))).toBe(true);
  });
});

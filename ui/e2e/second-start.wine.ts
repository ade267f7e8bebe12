// orivane.exe started as a person starts it, outside test mode: a second start while it runs hands over to the
// first, which opens its settings window, and ends at once without a window or an address of its own; beside a first
// that does not answer, it says so within a bound and ends.
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { chooseTrayItem, startProgram, withSettings, type Program } from "./program";
import { pointShellFolder, startBeside } from "./wine";

// The user's local application data, for this test only; the data folder is the program's own in it.
const localAppData = mkdtempSync(join(tmpdir(), "orivane-local-"));
// Pages in the browser as in every test under Wine: outside test mode the program would ask for WebView2.
const env = { ORIVANE_PAGE_HOST: "loopback" };
let restoreLocalAppData: (() => void) | undefined;
let first: Program;

beforeAll(async () => {
  restoreLocalAppData = pointShellFolder("Local AppData", localAppData);
  first = await startProgram({
    userDataDir: join(localAppData, "com.orivane.app"),
    // Nothing of the prefix outside the data folder changes: no logon entry, the desktop icons left alone.
    prepare: withSettings({ launchAtStartup: false, hideDesktopIcons: false }),
    env,
  });
  await first.waitForLine(/^orivane: page overlay-0 /);
});

afterAll(async () => {
  await first?.stop();
  restoreLocalAppData?.();
});

describe("a second start outside test mode", () => {
  it("hands over to the running program, which opens its settings window, and ends with 0", async () => {
    expect(first.lines.some((line) => line.startsWith("orivane: page settings "))).toBe(false);
    const second = await startBeside(env);
    expect([second.code, second.output], second.errors).toEqual([0, ""]);
    await first.waitForLine(/^orivane: page settings /);
    expect(first.process.exitCode).toBeNull();
  });

  it("beside a first that is stopped, says in a message box that it does not answer and ends with 1", async () => {
    const log = join(first.dataDir, "orivane.log");
    // As a debugger that breaks in, or a crash report, holds every thread of the first.
    process.kill(first.process.pid!, "SIGSTOP");
    const second = await startBeside(env, { closeMessage: "Orivane 无法启动" }).finally(() =>
      process.kill(first.process.pid!, "SIGCONT"),
    );
    expect(second.code).toBe(1);
    expect(second.errors).toContain("Orivane 正在运行，但没有应答，这次启动无法交给它。");
    // Going on, the first reads the hand-over its start gave up on, and leaves it.
    await expect
      .poll(() => readFileSync(log, "utf8"))
      .toContain("instance: a second start gave up waiting before this program answered; nothing is shown");
  });

  it("leaves the first the one instance, which quits in order from its tray into the user's data folder", async () => {
    await chooseTrayItem(first, "quit");
    expect(await first.exited).toBe(0);
    await first.waitForLine(/^orivane: exit 0$/);
    const log = readFileSync(join(first.dataDir, "orivane.log"), "utf8");
    expect(log.split("shutdown: icons/taskbars restored, config saved").length - 1).toBe(1);
  });
});

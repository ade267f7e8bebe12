// Starts the built program in test mode and reads the address lines it prints:
//   orivane: control <address>   orivane: page <label> <address>   orivane: exit <code>
// and, once it has ended, the sanitizers' reports it wrote into the files this harness keeps.
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium, type BrowserContext, type Page } from "playwright-core";
import { SanitizerWatch, readSanitizerLogs, sanitizerFailure, sanitizerOptions } from "./sanitizerReport";
import { desktopOfRun, makeFixtureDesktop, requestEnd, underWine, windowsPath } from "./wine";

export interface Program {
  process: ChildProcess;
  dataDir: string;
  control: URL;
  origin: string;
  token: string;
  lines: string[];
  waitForLine(pattern: RegExp): Promise<RegExpMatchArray>;
  exited: Promise<number | null>;
  // Asks the program to end as the system does (under Wine a signal ends it on the spot), or takes its own end,
  // waits until it has ended, and throws when a sanitizer reported in it (printing the whole report).
  stop(): Promise<void>;
}

export interface DemoOptions {
  // The demo desktop of scripts/demo-world (wallpaper, items, pins), with one or two monitors. Under Wine every
  // start gets the fixture desktop of ./wine instead, and no simulated world.
  demo?: { monitors: 1 | 2; extra?: number };
  // Runs on the data folder before the program starts (to write a configuration of its own).
  prepare?: (dataDir: string) => void;
  // Added to the program's environment, such as a simulated world's folder ORIVANE_SIM_ROOT of the test's own.
  env?: Record<string, string>;
  // A start outside test mode, as a person's (under Wine): no ORIVANE_DATA_DIR, so the program takes this folder
  // as the user's own data folder and claims the one instance. The caller has pointed the user's local
  // application data at its parent (./wine: pointShellFolder).
  userDataDir?: string;
}

export const repoRoot = join(dirname(fileURLToPath(import.meta.url)), "..", "..");

export async function startProgram(options: DemoOptions = {}): Promise<Program & { worldDir: string | null }> {
  const exe = process.env.ORIVANE_EXE;
  if (!exe) throw new Error("ORIVANE_EXE names the built program");
  let dataDir = mkdtempSync(join(tmpdir(), "orivane-e2e-"));
  let worldDir: string | null = null;
  if (underWine) {
    dataDir = join(dataDir, "data");
    makeFixtureDesktop(desktopOfRun(dataDir));
    dataDir = options.userDataDir ?? dataDir;
    mkdirSync(dataDir, { recursive: true });
  } else if (options.demo) {
    const runDir = dataDir;
    execFileSync(join(repoRoot, "scripts", "demo-world"), [
      runDir,
      "--monitors",
      String(options.demo.monitors),
      "--extra",
      String(options.demo.extra ?? 0),
    ]);
    dataDir = join(runDir, "data");
    worldDir = join(runDir, "world");
  }
  options.prepare?.(dataDir);
  // The Windows build has no sanitizers. The reports' files stay after the run, beside no other run's.
  const sanitizerLog = underWine ? null : join(mkdtempSync(join(tmpdir(), "orivane-sanitizer-")), "sanitizer");
  const child = spawn(underWine ? "wine" : exe, underWine ? [exe] : [], {
    env: {
      ...process.env,
      ...(sanitizerLog ? sanitizerOptions(process.env, sanitizerLog) : {}),
      ...(options.userDataDir ? {} : { ORIVANE_DATA_DIR: underWine ? windowsPath(dataDir) : dataDir }),
      ...(worldDir ? { ORIVANE_SIM_ROOT: worldDir } : {}),
      ...options.env,
    },
    stdio: ["ignore", "pipe", "inherit"],
  });
  const lines: string[] = [];
  const waiters: { pattern: RegExp; resolve: (m: RegExpMatchArray) => void }[] = [];
  let buffered = "";
  child.stdout!.setEncoding("utf8");
  child.stdout!.on("data", (chunk: string) => {
    buffered += chunk;
    let newline: number;
    while ((newline = buffered.indexOf("\n")) >= 0) {
      const line = buffered.slice(0, newline);
      buffered = buffered.slice(newline + 1);
      lines.push(line);
      for (const waiter of [...waiters]) {
        const match = line.match(waiter.pattern);
        if (match) {
          waiters.splice(waiters.indexOf(waiter), 1);
          waiter.resolve(match);
        }
      }
    }
  });
  const exited = new Promise<number | null>((resolve) => child.on("exit", (code) => resolve(code)));
  const outputEnded = new Promise<void>((resolve) => child.stdout!.on("close", () => resolve()));
  const waitForLine = (pattern: RegExp) =>
    new Promise<RegExpMatchArray>((resolve, reject) => {
      const seen = lines.map((line) => line.match(pattern)).find((m) => m);
      if (seen) return resolve(seen);
      const fail = (why: string) => reject(new Error(`no line matching ${pattern} (${why}) in:\n${lines.join("\n")}`));
      // Every process start under Wine is slow on two busy cores.
      const deadline = underWine ? 120_000 : 20_000;
      const timer = setTimeout(() => fail(`none within ${deadline / 1000} s`), deadline);
      waiters.push({
        pattern,
        resolve: (match) => {
          clearTimeout(timer);
          resolve(match);
        },
      });
      // A program that has ended and printed its last line prints no more: that fails at once, saying how it ended.
      void Promise.all([exited, outputEnded]).then(([code]) => {
        clearTimeout(timer);
        fail(`the program ended first, with ${child.signalCode ? `signal ${child.signalCode}` : `code ${code}`}`);
      });
    });
  const name = `${exe} (pid ${child.pid})`;
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) {
      // Under Wine the orderly end is the end of the whole session, and there are no sanitizers to hear from.
      if (underWine) child.kill("SIGKILL");
      else requestEnd(child);
    }
    // An orderly end that hangs fails, and would leave the program running after the suite: it ends on the spot.
    let hung = false;
    const deadline = setTimeout(() => {
      hung = true;
      child.kill("SIGKILL");
    }, 30_000);
    const code = await exited.finally(() => clearTimeout(deadline));
    if (sanitizerLog) {
      const logs = readSanitizerLogs(sanitizerLog);
      const watch = new SanitizerWatch();
      watch.feed(logs);
      watch.end();
      const failure = sanitizerFailure(name, watch.report(), code);
      if (logs) process.stderr.write(logs);
      if (failure) throw failure;
    }
    if (hung) throw new Error(`${name} did not end within 30 s of being asked to`);
    // An orderly end is a clean one: a crash on the way out, with no sanitizer to report it, fails as well.
    if (sanitizerLog && code !== 0) {
      throw new Error(`${name} ended with ${child.signalCode ? `signal ${child.signalCode}` : `code ${code}`}, not 0`);
    }
  };
  const control = new URL((await waitForLine(/^orivane: control (\S+)$/))[1]!);
  return {
    worldDir,
    process: child,
    dataDir,
    control,
    origin: control.origin,
    token: control.searchParams.get("token")!,
    lines,
    waitForLine,
    exited,
    stop,
  };
}

// The primary overlay's page at full-HD size, opened once the settings window is: a test's own commands go through
// the settings window's label, so that the overlay keeps its own socket.
export async function openOverlayBesideSettings(program: Program, browser: BrowserContext): Promise<Page> {
  const overlay = (await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!;
  await chooseTrayItem(program, "settings");
  await program.waitForLine(/^orivane: page settings /);
  const page = await browser.newPage();
  await page.setViewportSize({ width: 1920, height: 1080 });
  await page.goto(overlay);
  return page;
}

// A `prepare` that lays settings over the stored configuration (none yet under Wine) before the program starts.
export function withSettings(settings: Record<string, unknown>): (dataDir: string) => void {
  return (dataDir) => {
    const file = join(dataDir, "config.json");
    const stored = (existsSync(file) ? JSON.parse(readFileSync(file, "utf8")) : {}) as {
      settings?: Record<string, unknown>;
    };
    stored.settings = { ...stored.settings, ...settings };
    writeFileSync(file, JSON.stringify(stored));
  };
}

// What a person does outside the pages, through the shell's control endpoints.
async function postControl(program: Program, path: string, query: Record<string, string>): Promise<void> {
  const response = await fetch(`${program.origin}${path}?${new URLSearchParams({ ...query, token: program.token })}`, {
    method: "POST",
    headers: { Origin: program.origin },
  });
  if (!response.ok) throw new Error(`${path} ${JSON.stringify(query)}: ${response.status}`);
}

// A choice in the notification area's menu.
export async function chooseTrayItem(program: Program, id: string): Promise<void> {
  await postControl(program, "/shell/tray/menu", { id });
}

// The simulated world's cursor, which the program's pointer watch follows (in screen pixels): a page's own
// pointer events do not move it. The move is queued as input; the world has it a moment after this returns.
export async function moveWorldCursor(program: Program, x: number, y: number): Promise<void> {
  await postControl(program, "/shell/input/mouse", { action: "move", x: String(Math.round(x)), y: String(Math.round(y)) });
}

export async function launchBrowser(): Promise<BrowserContext> {
  const profile = mkdtempSync(join(tmpdir(), "orivane-chromium-"));
  return chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

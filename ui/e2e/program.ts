// Starts the built program in test mode and reads the address lines it prints:
//   orivane: control <address>   orivane: page <label> <address>   orivane: exit <code>
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium, type BrowserContext } from "playwright-core";

export interface Program {
  process: ChildProcess;
  dataDir: string;
  control: URL;
  origin: string;
  token: string;
  lines: string[];
  waitForLine(pattern: RegExp): Promise<RegExpMatchArray>;
  exited: Promise<number | null>;
}

// `env` adds to the test's environment (a simulated world of its own, for one).
export async function startProgram(env: Record<string, string> = {}): Promise<Program> {
  const exe = process.env.ORIVANE_EXE;
  if (!exe) throw new Error("ORIVANE_EXE names the built program");
  const dataDir = mkdtempSync(join(tmpdir(), "orivane-e2e-"));
  const child = spawn(exe, [], {
    env: { ...process.env, ORIVANE_DATA_DIR: dataDir, ...env },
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
  const waitForLine = (pattern: RegExp) =>
    new Promise<RegExpMatchArray>((resolve, reject) => {
      const seen = lines.map((line) => line.match(pattern)).find((m) => m);
      if (seen) return resolve(seen);
      waiters.push({ pattern, resolve });
      setTimeout(() => reject(new Error(`no line matching ${pattern} in:\n${lines.join("\n")}`)), 20_000);
    });
  const control = new URL((await waitForLine(/^orivane: control (\S+)$/))[1]!);
  return {
    process: child,
    dataDir,
    control,
    origin: control.origin,
    token: control.searchParams.get("token")!,
    lines,
    waitForLine,
    exited,
  };
}

// What a person does in the notification area, through the shell's control endpoints.
export async function chooseTrayItem(program: Program, id: string): Promise<void> {
  const response = await fetch(`${program.origin}/shell/tray/menu?id=${id}&token=${program.token}`, {
    method: "POST",
    headers: { Origin: program.origin },
  });
  if (!response.ok) throw new Error(`tray item ${id}: ${response.status}`);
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

// The Windows program under Wine: when ORIVANE_EXE names orivane.exe (scripts/test-windows), each start goes
// through `wine` in the prefix and on the display that script set up, on a desktop folder of the test's own.
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { focusWindow, pressChord } from "./desktopInput";

export const underWine = (process.env.ORIVANE_EXE ?? "").toLowerCase().endsWith(".exe");

// How the Windows program names a host path: Wine shows the host's root as drive Z:.
export function windowsPath(hostPath: string): string {
  return `Z:${hostPath.replaceAll("/", "\\")}`;
}

// The desktop every start under Wine scans. Shortcuts are written by the system's own shell through
// orivane_fixture_desktop.exe (built beside orivane.exe), which also points the user's Desktop at the folder.
export const fixtureDesktop = {
  shortcuts: { "Notepad.lnk": "C:\\windows\\notepad.exe", "Registry Editor.lnk": "C:\\windows\\regedit.exe" },
  folders: ["Projects", "Archive"],
  documents: { "Notes.txt": "notes", "Budget.xlsx": "budget", "Todo.md": "# todo", "Report.pdf": "%PDF-1.4" },
};

// Where startProgram lays out the desktop of a run whose data folder is `dataDir`.
export function desktopOfRun(dataDir: string): string {
  return join(dirname(dataDir), "desktop");
}

export function makeFixtureDesktop(folder: string): void {
  mkdirSync(folder, { recursive: true });
  for (const name of fixtureDesktop.folders) mkdirSync(join(folder, name));
  for (const [name, bytes] of Object.entries(fixtureDesktop.documents)) writeFileSync(join(folder, name), bytes);
  const helper = join(dirname(process.env.ORIVANE_EXE!), "tools", "fixture_desktop", "orivane_fixture_desktop.exe");
  execFileSync("wine", [helper, windowsPath(folder), ...Object.entries(fixtureDesktop.shortcuts).flat()], {
    stdio: ["ignore", "ignore", "inherit"],
    timeout: 120_000,
  });
}

// The system's request to end: a termination signal on Linux; under Wine the end of the Windows session, since
// a signal ends a Wine process on the spot.
export function requestEnd(child: { kill(signal: NodeJS.Signals): boolean }): void {
  if (!underWine) {
    child.kill("SIGTERM");
    return;
  }
  execFileSync("wineboot", ["--end-session"], { stdio: "ignore", timeout: 120_000 });
}

const userShellFolders = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

function reg(...args: string[]): string {
  return execFileSync("wine", ["reg", ...args], {
    encoding: "utf8",
    stdio: ["ignore", "pipe", "ignore"],
    timeout: 120_000,
  });
}

// Points one of the user's shell folders ("Local AppData", …) at a host folder, as a person may move it; returns
// what puts the earlier value back. A start outside test mode then keeps its data in a folder of the test's own.
export function pointShellFolder(name: string, hostFolder: string): () => void {
  const earlier = reg("query", userShellFolders, "/v", name)
    .split(/\r?\n/)
    .map((line) => line.trim().match(/^(.+?)\s{4}(REG_\w+)\s{4}(.*)$/))
    .find((match) => match?.[1] === name);
  reg("add", userShellFolders, "/v", name, "/t", "REG_EXPAND_SZ", "/d", windowsPath(hostFolder), "/f");
  return () => {
    if (earlier) reg("add", userShellFolders, "/v", name, "/t", earlier[2]!, "/d", earlier[3]!, "/f");
    else reg("delete", userShellFolders, "/v", name, "/f");
  };
}

export interface SecondStart {
  code: number | null;
  output: string;
  errors: string;
}

export interface SecondStartOptions {
  args?: string[];
  // The title of the message box the start shows: it is closed as a person does (Enter on its button) once it shows.
  // None showing fails the test: the start said nothing a person could see.
  closeMessage?: string;
}

// A start of orivane.exe beside a running one, to its end: its exit code and what it printed. One still running after
// two minutes is ended and fails the test: a start that cannot hand over shows a message box nobody here closes, and
// a box left open would be found by a later file's test that looks for one of that title.
export async function startBeside(
  env: Record<string, string>,
  { args = [], closeMessage }: SecondStartOptions = {},
): Promise<SecondStart> {
  const child = spawn("wine", [process.env.ORIVANE_EXE!, ...args], {
    env: { ...process.env, ...env },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let output = "";
  let errors = "";
  child.stdout.setEncoding("utf8");
  child.stdout.on("data", (chunk: string) => (output += chunk));
  child.stderr.setEncoding("utf8");
  child.stderr.on("data", (chunk: string) => (errors += chunk));
  let deadline: NodeJS.Timeout | undefined;
  const exited = new Promise<number | null>((resolve, reject) => {
    deadline = setTimeout(() => {
      child.kill("SIGKILL");
      reject(new Error(`the second start did not end within 120 s; it printed:\n${output}${errors}`));
    }, 120_000);
    child.on("exit", (code) => resolve(code));
  });
  try {
    if (closeMessage !== undefined) {
      focusWindow(closeMessage);
      pressChord("Return");
    }
    return { code: await exited, output, errors };
  } finally {
    clearTimeout(deadline);
    child.kill("SIGKILL");
  }
}

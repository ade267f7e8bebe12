// What a person does and sees on the Windows desktop under Wine, from outside the program: keys and pointer moves
// through the virtual display's X server (xdotool), which Wine turns into hardware input that reaches the
// program's low-level hooks, and the window table as another program reads it (orivane_window_probe.exe).
import { execFile, execFileSync } from "node:child_process";
import { dirname, join } from "node:path";
import { promisify } from "node:util";

function xdotool(...args: string[]): void {
  execFileSync("xdotool", args, { stdio: ["ignore", "ignore", "inherit"], timeout: 120_000 });
}

// Gives the keyboard to the window with this title, as a window manager gives it to the window a person clicks:
// without one, the X server sends keys to whatever lies under the pointer, often no window of Wine's at all.
// Only a shown window: Wine names its X window before it maps it, and the X server refuses the focus to a window
// not yet mapped (BadMatch), as it does to the one an ended program's message box leaves behind for a moment.
export function focusWindow(title: string): void {
  const pattern = `^${title.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}$`;
  xdotool("search", "--sync", "--onlyvisible", "--limit", "1", "--name", pattern, "windowfocus", "--sync");
}

// Keys by their X names (alt, q, Tab, Escape), pressed in order and then released in reverse order.
export function pressChord(...keys: string[]): void {
  xdotool("keydown", ...keys);
  xdotool("keyup", ...[...keys].reverse());
}

export function keyDown(...keys: string[]): void {
  xdotool("keydown", ...keys);
}

export function keyUp(...keys: string[]): void {
  xdotool("keyup", ...keys);
}

// Moves the pointer to a point of the screen, in physical pixels (the display has one monitor at 100 %). Not
// xdotool's --sync, which waits for ever on a move to where the pointer already is.
export function movePointer(x: number, y: number): void {
  xdotool("mousemove", String(Math.round(x)), String(Math.round(y)));
}

async function probe(...question: string[]): Promise<string[]> {
  const tool = join(dirname(process.env.ORIVANE_EXE!), "tools", "window_probe", "orivane_window_probe.exe");
  const { stdout } = await promisify(execFile)("wine", [tool, ...question], { encoding: "utf8", timeout: 120_000 });
  // The tool writes text-mode lines, which end in CR LF.
  return stdout.split(/\r?\n/).filter((line) => line !== "");
}

// The top-level window that takes the pointer at each point: "<class>\t<title>", or "none".
export function windowsAt(points: { x: number; y: number }[]): Promise<string[]> {
  return probe("at", ...points.flatMap(({ x, y }) => [String(Math.round(x)), String(Math.round(y))]));
}

export interface ProbedWindow {
  shown: boolean; // shown and not minimised
  minimised: boolean;
  rect: { left: number; top: number; right: number; bottom: number };
}

function probedWindow(line: string): ProbedWindow | null {
  if (line === "absent") return null;
  const [state, left, top, right, bottom] = line.split(" ");
  return {
    shown: state === "shown",
    minimised: state === "minimised",
    rect: { left: +left!, top: +top!, right: +right!, bottom: +bottom! },
  };
}

// The first top-level window with this title, or null when there is none.
export async function windowTitled(title: string): Promise<ProbedWindow | null> {
  return probedWindow((await probe("window", title))[0]!);
}

// The first top-level window of this class, or null when there is none: for a window whose title a command line
// to the probe cannot carry (the probe reads it in the system's ANSI code page).
export async function windowOfClass(className: string): Promise<ProbedWindow | null> {
  return probedWindow((await probe("class", className))[0]!);
}

// Minimises the first top-level window of this class as its taskbar button or Win+Down does.
export async function minimiseWindowOfClass(className: string): Promise<void> {
  const [answer] = await probe("minimise", className);
  if (answer !== "asked") throw new Error(`no window of class ${className} to minimise`);
}

// The window that has the foreground: "<class>\t<title>", or "none".
export async function foregroundWindow(): Promise<string> {
  return (await probe("foreground"))[0]!;
}

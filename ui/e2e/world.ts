// Makes a simulated world of a test's own, and reads and changes a running program's. The program rewrites
// world.json under the world's lock (a window's region, a record), so a test's change takes the same lock and
// renames a whole file into place: neither side loses the other's change or reads half a file.
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export type WorldState = Record<string, unknown>;

export function readWorld(worldDir: string): WorldState {
  return JSON.parse(readFileSync(join(worldDir, "world.json"), "utf8")) as WorldState;
}

// `change` runs in a child process holding the lock, so it must not use anything from its closure but `data`.
export function editWorld<T>(worldDir: string, change: (state: WorldState, data: T) => void, data: T): void {
  const script = `
    const fs = require("node:fs");
    const [file, source, data] = process.argv.slice(1);
    const state = JSON.parse(fs.readFileSync(file, "utf8"));
    (0, eval)("(" + source + ")")(state, JSON.parse(data));
    fs.writeFileSync(file + ".e2e", JSON.stringify(state));
    fs.renameSync(file + ".e2e", file);`;
  execFileSync("flock", [
    join(worldDir, "world.lock"),
    process.execPath,
    "-e",
    script,
    join(worldDir, "world.json"),
    change.toString(),
    JSON.stringify(data ?? null),
  ]);
}

// A simulated world of a test's own (for ORIVANE_SIM_ROOT): the world's own monitor, and a desktop holding these
// files and folders. Returns its folder.
export function desktopWorld(files: string[], folders: string[] = []): string {
  const root = mkdtempSync(join(tmpdir(), "orivane-e2e-world-"));
  writeFileSync(join(root, "world.json"), JSON.stringify({ version: 1 }));
  const desktop = join(root, "drives", "c", "Users", "user", "Desktop");
  mkdirSync(desktop, { recursive: true });
  for (const name of files) writeFileSync(join(desktop, name), "x");
  for (const name of folders) mkdirSync(join(desktop, name));
  return root;
}

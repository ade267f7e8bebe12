import { defineConfig } from "vitest/config";

// The browser end-to-end tests against orivane.exe under Wine (scripts/test-windows sets ORIVANE_EXE, the prefix
// and the display): every end-to-end file runs, and the Windows-side files (*.wine.ts) with them, but those whose
// subject is the simulated world. This table is the one place that leaves a file out, with the reason.
// A file whose flows Windows can host has a Windows twin named in its reason.
export const simulatedWorldOnly: Record<string, string> = {
  "ball.e2e.ts": "finds the ball's place in the simulated world's window table (under Wine: overlay.wine.ts)",
  "collection.e2e.ts": "checks launches and reveals recorded by the simulated world (under Wine: overlay.wine.ts)",
  "fence-continuity.e2e.ts": "sets the simulated world's monitors and fills its Desktop with generated items",
  "fence-fit.e2e.ts": "writes its desktop of long names into the simulated world's drives",
  "fence-invariants.e2e.ts": "sets the simulated world's monitors and fills its Desktop with generated items",
  "fences-apart.e2e.ts": "sets the simulated world's monitors and fills its Desktop with items",
  "fences-clear-of-dock.e2e.ts": "sets the simulated world's monitors and work areas",
  "fences-in-use.e2e.ts": "writes its desktop of long names into the simulated world's drives",
  "input-panel.e2e.ts": "types into the simulated world's keyboard, which Windows does not have",
  "organise.e2e.ts": "presses the pie's hot key through the simulated world's input queue",
  "over-the-fences.e2e.ts": "sets the simulated world's monitors and fills its Desktop with generated items",
  "overlay.e2e.ts":
    "arranges two monitors, other programs' windows and Explorer's menus in the simulated world " +
    "(under Wine: overlay.wine.ts)",
  "pie.e2e.ts": "presses its hot keys through the simulated world's input queue (under Wine: global-keys.wine.ts)",
  "shellmenu.e2e.ts": "builds Explorer's menus from the simulated world's menu table",
  "spaces.e2e.ts": "follows the Desktop and the drives of the simulated world",
  "switcher.e2e.ts": "lists and presses keys on the simulated world's windows (under Wine: global-keys.wine.ts)",
  "sysmon.e2e.ts":
    "moves the status card between the simulated world's two monitors (its figures under Wine: overlay.wine.ts)",
  "tray.e2e.ts": "reads other programs' notification icons from the simulated world",
};

export default defineConfig({
  test: {
    include: ["e2e/**/*.e2e.ts", "e2e/**/*.wine.ts"],
    exclude: Object.keys(simulatedWorldOnly).map((file) => `e2e/${file}`),
    environment: "node",
    // Each start of a Windows process under Wine costs seconds on two busy cores.
    testTimeout: 180_000,
    hookTimeout: 180_000,
    fileParallelism: false,
    // A poll waits for what a Windows process under Wine may take long to do; it ends as soon as its condition holds.
    expect: { poll: { timeout: 60_000 } },
  },
});

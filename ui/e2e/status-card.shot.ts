// Writes docs/screenshots/status-card.png: the status card with this machine's live figures on the demo world.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { expect, it } from "vitest";
import { chooseTrayItem, launchBrowser, startProgram } from "./program";

it("writes the status card", async () => {
  const folder = fileURLToPath(new URL("../../docs/screenshots/", import.meta.url));
  mkdirSync(folder, { recursive: true });
  const program = await startProgram({ demo: { monitors: 1 } });
  const browser = await launchBrowser();
  try {
    await chooseTrayItem(program, "settings");
    const settings = await browser.newPage();
    await settings.goto((await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!);
    const overlay = await browser.newPage();
    await overlay.setViewportSize({ width: 1920, height: 1032 });
    await overlay.goto((await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!);
    await settings.evaluate(
      () =>
        new Promise<void>((resolve) => {
          const token = new URLSearchParams(location.search).get("token") ?? "";
          const socket = new WebSocket(`ws://${location.host}/bridge?label=settings&token=${token}`);
          socket.onopen = () =>
            socket.send(JSON.stringify({ kind: "invoke", id: 1, command: "set_desktop_status", args: { on: true } }));
          socket.onmessage = () => resolve();
        }),
    );
    const card = overlay.locator(".status-card");
    await card.locator(".mem-total").waitFor();
    await expect.poll(() => card.locator("tr.task").count()).toBe(5);
    // The processor load needs two readings: wait for the second sample.
    await expect.poll(() => card.locator('[data-row="cpu"] dd').first().textContent()).not.toBe("—");
    await card.screenshot({ path: join(folder, "status-card.png") });
  } finally {
    await browser.close();
    program.process.kill("SIGINT");
    await program.exited;
  }
});

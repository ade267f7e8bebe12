// Writes docs/screenshots/settings-menu.png: the settings section "右键菜单" after a right click was seen.
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { expect, it } from "vitest";
import { chooseTrayItem, launchBrowser, startProgram } from "./program";

const output = fileURLToPath(new URL("../../docs/screenshots/", import.meta.url));

it("pictures the context-menu section", async () => {
  const world = mkdtempSync(join(tmpdir(), "orivane-shot-world-"));
  const desktop = join(world, "drives", "c", "Users", "user", "Desktop");
  mkdirSync(desktop, { recursive: true });
  writeFileSync(join(desktop, "Notes.txt"), "hello");
  const entries = ["打开(&O)", "打开方式(&H)", "发送到(&N)", "剪切(&T)", "复制(&C)", "删除(&D)", "重命名(&M)", "属性(&R)"];
  writeFileSync(
    join(world, "world.json"),
    JSON.stringify({ context_menus: { types: { ".txt": entries.map((text, i) => ({ text, verb: `v${i}` })) } } }),
  );
  const program = await startProgram({ env: { ORIVANE_SIM_ROOT: world } });
  const browser = await launchBrowser();
  try {
    await chooseTrayItem(program, "settings");
    const address = (await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!;
    const page = await browser.newPage();
    await page.setViewportSize({ width: 720, height: 900 });
    await page.goto(address);
    await page.locator("main[data-view]").waitFor();
    // A right click lists the menu once, so the section has labels to offer.
    for (let tries = 0; tries < 100; tries++) {
      const listed = await page.evaluate(
        () =>
          new Promise<boolean>((resolve) => {
            const token = new URLSearchParams(location.search).get("token") ?? "";
            const socket = new WebSocket(`ws://${location.host}/bridge?label=settings&token=${token}`);
            socket.onopen = () =>
              socket.send(
                JSON.stringify({
                  kind: "invoke",
                  id: 1,
                  command: "shell_menu_items",
                  args: { itemId: "c:\\users\\user\\desktop\\notes.txt", pinId: null, extended: false },
                }),
              );
            socket.onmessage = (event) => {
              const message = JSON.parse(event.data as string) as { kind: string; ok: boolean };
              if (message.kind === "reply") resolve(message.ok);
            };
          }),
      );
      if (listed) break;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    await page.reload();
    await page.getByRole("navigation", { name: "设置页" }).getByRole("button", { name: "右键菜单" }).click();
    const section = page.locator('section[data-section="menu"]');
    await section.locator('[data-list="seen"] button', { hasText: "发送到" }).click();
    await section.locator('[data-list="hidden"] .chip', { hasText: "发送到" }).waitFor();
    mkdirSync(output, { recursive: true });
    await section.screenshot({ path: join(output, "settings-menu.png") });
    expect(true).toBe(true);
  } finally {
    await browser.close();
    program.process.kill("SIGTERM");
  }
});

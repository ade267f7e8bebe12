// Writes docs/screenshots/system-entry.png: the "系统托盘" corner entry with its menu, on the demo world whose
// main taskbar has been moved to the left edge (no notification area of its own to show).
import { join } from "node:path";
import { it } from "vitest";
import { screenshotFolder, withDemoProgram } from "./shots";
import { editWorld } from "./world";

it("writes the system entry with its menu", async () => {
  await withDemoProgram(async (program, browser) => {
    editWorld(
      program.worldDir!,
      (state) => {
        for (const w of state.windows as { class: string; rect: number[] }[]) {
          if (w.class === "Shell_TrayWnd") w.rect = [0, 0, 62, 1080];
        }
      },
      null,
    );
    const overlay = await browser.newPage();
    await overlay.setViewportSize({ width: 1920, height: 1032 });
    await overlay.goto((await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!);
    const entry = overlay.getByRole("button", { name: "系统托盘（右键更多）" });
    await entry.waitFor({ timeout: 10_000 });
    await entry.click({ button: "right" });
    await overlay.getByText("任务管理器").waitFor();
    // The overlay is transparent over the desktop; a backdrop stands in for the wallpaper.
    await overlay.addStyleTag({ content: "html { background: linear-gradient(135deg, #31475e, #1c2431); }" });
    await overlay.screenshot({
      path: join(screenshotFolder, "system-entry.png"),
      clip: { x: 1500, y: 820, width: 420, height: 212 },
    });
  });
});

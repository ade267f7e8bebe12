// orivane.exe under Wine when it cannot or need not start the desktop: a second start on a data folder in use, and
// the command line's help and version. A Windows program started from Explorer has no console, so each says its text
// in a message box; the process ends once the person has closed it.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startProgram, type Program } from "./program";
import { startBeside, windowsPath } from "./wine";

describe("a second start on a data folder in use", () => {
  let first: Program;
  beforeAll(async () => {
    first = await startProgram();
    await first.waitForLine(/^orivane: page overlay-0 /);
  });
  afterAll(async () => {
    await first?.stop();
  });

  it("says so in a message box, ends with 1 once it is closed, and leaves the folder to the first", async () => {
    const second = await startBeside(
      { ORIVANE_DATA_DIR: windowsPath(first.dataDir) },
      { closeMessage: "Orivane 无法启动" },
    );
    expect(second.code).toBe(1);
    expect(second.output).toBe("");
    expect(second.errors).toContain(
      `数据文件夹 ${windowsPath(first.dataDir)} 正由另一个运行中的 Orivane 使用。`,
    );
    const log = readFileSync(join(first.dataDir, "orivane.log"), "utf8");
    expect(log.split("] start v").length - 1).toBe(1);
    expect(first.process.exitCode).toBeNull();
  });
});

describe("the command line's questions", () => {
  it("answers --version and --help in a message box and on standard output, and ends with 0", async () => {
    const version = await startBeside({}, { args: ["--version"], closeMessage: "Orivane" });
    expect([version.code, version.output]).toEqual([0, "Orivane 0.1.0\n"]);
    const usage = await startBeside({}, { args: ["--help"], closeMessage: "Orivane" });
    expect(usage.code).toBe(0);
    expect(usage.output).toContain("--taskbar-guard <父进程 id> <恢复文件>");
    expect(usage.output).toContain("ORIVANE_DATA_DIR=<文件夹>");
  });
});

import { describe, expect, it } from "vitest";
import type { DriveInfo } from "../src/shell/records";
import {
  createWheelGate,
  defaultSpaceName,
  driveLetter,
  driveOf,
  editorRect,
  fileNameOf,
  folderWarnings,
  paletteColour,
  pickerHeight,
  pickerPlace,
  sizeText,
} from "../src/views/spaces/spaceRules";

const drive = (root: string, total = 1, free = 1): DriveInfo => ({
  root,
  label: "",
  total,
  free,
  removable: false,
  space: null,
  suggest: `${root}Desktop`,
});

describe("space views' rules", () => {
  it.each([
    [4e12, "3.6 TB"],
    [1e12, "931 GB"],
    [2 ** 30 * 999.4, "999 GB"],
    [2 ** 30 * 1000, "1.0 TB"],
    [0, "0 GB"],
  ])("shows %d bytes as %s", (bytes, text) => expect(sizeText(bytes)).toBe(text));

  it.each([
    [0, "D", "工作", "#3d6bff"],
    [1, "D", "生活", "#e0832f"],
    [2, "E", "E 盘", "#1f9d6b"],
    [6, "F", "F 盘", "#3d6bff"],
  ])("proposes after %d spaces a name and colour", (others, letter, name, colour) => {
    expect(defaultSpaceName(others, letter)).toBe(name);
    expect(paletteColour(others)).toBe(colour);
  });

  it("takes the drive letter from the folder or the real Desktop", () => {
    expect(driveLetter({ path: "d:\\Work" }, "C:\\Users\\u\\Desktop")).toBe("D");
    expect(driveLetter({ path: "" }, "c:\\Users\\u\\Desktop")).toBe("C");
    expect(driveLetter({ path: "" }, "")).toBe("");
    expect(driveLetter(undefined, null)).toBe("");
    expect(driveOf([drive("C:\\"), drive("D:\\")], "d:\\work")?.root).toBe("D:\\");
    expect(driveOf(null, "d:\\work")).toBeUndefined();
  });

  it.each([
    ["D:", true, ["盘根目录不能当 Windows 桌面，需关掉下面的“让 Windows 桌面也指向这里”"]],
    ["D:\\", false, []],
    ["D:\\桌面", true, ["路径里有中文等非英文字符，个别老软件“保存到桌面”时可能出错，建议用英文文件夹名"]],
    ["D:\\Desk", true, []],
  ])("warns about %s (sync %s)", (folder, sync, warnings) => expect(folderWarnings(folder, sync)).toEqual(warnings));

  it("places the picker above the capsule inside the work area", () => {
    expect(pickerHeight(2, 1)).toBe(252);
    expect(pickerHeight(1, 0)).toBe(148);
    expect(pickerPlace([0, 0, 1920, 1032], 980, 400)).toEqual({ x: 388, bottom: 968 });
    expect(pickerPlace([0, 0, 1920, 1032], 980, 0).x).toBe(12);
    expect(pickerPlace([0, 0, 1920, 1032], 980, 1900).x).toBe(1920 - 12 - 300);
  });

  it("keeps the editor inside a small work area", () => {
    expect(editorRect([0, 0, 1920, 1032], 980, 388)).toEqual({ x: 388, y: 980 - 14 - 420, w: 380, h: 420 });
    const small = editorRect([0, 0, 300, 300], 260, 100);
    expect(small).toEqual({ x: 12, y: 12, w: 276, h: 276 });
  });

  it("throttles the wheel to one turn per 450 ms and never with one space or while busy", () => {
    let now = 1000;
    const gate = createWheelGate(() => now);
    expect(gate(1, false)).toBe(false);
    expect(gate(3, true)).toBe(false);
    expect(gate(3, false)).toBe(true);
    now += 300;
    expect(gate(3, false)).toBe(false);
    now += 150;
    expect(gate(3, false)).toBe(true);
  });

  it("names a wallpaper by its file", () => {
    expect(fileNameOf("C:\\Pictures\\dusk.png")).toBe("dusk.png");
    expect(fileNameOf("/a/b.jpg")).toBe("b.jpg");
  });
});

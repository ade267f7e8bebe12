import { describe, expect, it, vi } from "vitest";
import type { MenuEntry } from "../src/components/popMenu";
import type { ExtraItem, Settings, ShellItem } from "../src/shell/records";
import {
  createShellMenuEntries,
  flattenSubmenus,
  tidySeparators,
  toExtraItems,
  type ShellMenuDeps,
} from "../src/views/menus/shellMenu";
import { hideableLabels, hideLabel, restoreLabel } from "../src/views/settings/menuSettings";
import { settingsWith } from "./settingsFixture";

const item = (label: string, over: Partial<ShellItem> = {}): ShellItem => ({
  id: 1,
  label,
  hint: "",
  verb: "",
  icon: null,
  disabled: false,
  checked: false,
  separator: false,
  children: [],
  ...over,
});
const line: ShellItem = { ...item(""), id: 0, separator: true };

const shellItems: ShellItem[] = [
  item("打开", { id: 2, verb: "open" }),
  line,
  item("发送到", {
    id: 0,
    children: [item("桌面", { id: 5 }), line, item("压缩", { id: 0, children: [item("zip", { id: 6 })] })],
  }),
  item("删除", { id: 7, verb: "delete", icon: "C:\\d\\menu-icons\\a.png" }),
  item("重命名", { id: 8, verb: "rename", hint: "F2" }),
];

const own: MenuEntry[] = [
  { label: "打开", icon: "open", action: vi.fn() },
  { label: "固定到常用栏", icon: "pin", action: vi.fn() },
  { label: "移到", children: [{ label: "甲", action: vi.fn() }, { label: "乙", action: vi.fn() }] },
];
const fallback: MenuEntry[] = [{ label: "属性", action: vi.fn() }];
const click = { shiftKey: true, clientX: 12.5, clientY: 30 };

function deps(settings: Partial<Settings> | null, over: Partial<ShellMenuDeps> = {}) {
  return {
    settings: () => settings && settingsWith(settings),
    shellMenuItems: vi.fn(async () => shellItems),
    shellMenuInvoke: vi.fn(async (): Promise<string | null> => null),
    shellMenuNative: vi.fn(async () => ({ extra: null, verb: null })),
    raiseToast: vi.fn(),
    ...over,
  };
}

const labels = (entries: MenuEntry[] | null) =>
  entries?.map((e) => (e.separator ? "-" : `${e.label}${e.disabled ? "(off)" : ""}`)) ?? null;

describe("shellMenuEntries across the settings", () => {
  it.each<[string, Partial<Settings> | null, (string | null)[] | null]>([
    ["not loaded", null, ["打开", "固定到常用栏", "移到", "-", "属性"]],
    ["shell entries off", { shellMenu: false }, ["打开", "固定到常用栏", "移到", "-", "属性"]],
    ["styled inline", {}, ["打开", "固定到常用栏", "移到", "-", "发送到", "删除", "重命名"]],
    ["styled and folded", { shellMenuFold: true }, ["打开", "固定到常用栏", "移到", "-", "更多系统选项"]],
    ["hidden labels", { shellMenuHidden: ["发送到", "删除", "重命名"] }, ["打开", "固定到常用栏", "移到", "-", "属性"]],
  ])("%s", async (_name, settings, expected) => {
    const d = deps(settings);
    expect(labels(await createShellMenuEntries(d)(click, { itemId: "i" }, own, fallback))).toEqual(expected);
    expect(d.shellMenuItems).toHaveBeenCalledTimes(settings && settings.shellMenu !== false ? 1 : 0);
    expect(d.shellMenuNative).not.toHaveBeenCalled();
  });

  it("shows a shell submenu one level deep, hides a hidden child and marks delete as danger", async () => {
    const d = deps({ shellMenuHidden: ["zip"] });
    const entries = (await createShellMenuEntries(d)(click, { pinId: "p" }, own, fallback))!;
    expect(d.shellMenuItems).toHaveBeenCalledWith({ itemId: null, pinId: "p", extended: true });
    const send = entries.find((e) => e.label === "发送到")!;
    // The nested submenu keeps its heading even with its only entry hidden.
    expect(labels(send.children!)).toEqual(["桌面", "-", "压缩(off)"]);
    const remove = entries.find((e) => e.label === "删除")!;
    expect(remove.danger).toBe(true);
    expect(remove.img).toBe("C:\\d\\menu-icons\\a.png");
    expect(entries.find((e) => e.label === "重命名")!.hint).toBe("F2");
  });

  it("folds the shell entries with former submenus as headings", async () => {
    const entries = (await createShellMenuEntries(deps({ shellMenuFold: true }))(click, { itemId: "i" }, own, []))!;
    const more = entries.at(-1)!;
    expect(more.icon).toBe("dots");
    expect(labels(more.children!)).toEqual(["发送到(off)", "桌面", "-", "压缩(off)", "zip", "-", "删除", "重命名"]);
  });

  it("runs a chosen shell entry at the click point and renames or toasts as its answer says", async () => {
    const rename = vi.fn();
    const toast = vi.fn();
    const invoke = vi
      .fn<ShellMenuDeps["shellMenuInvoke"]>()
      .mockResolvedValueOnce("rename")
      .mockRejectedValueOnce(new Error("菜单已失效，请再右键一次"));
    const entries = (await createShellMenuEntries(deps({}, { shellMenuInvoke: invoke }))(
      click,
      { itemId: "i" },
      own,
      fallback,
      { rename, toast },
    ))!;
    entries.find((e) => e.label === "重命名")!.action!();
    entries.find((e) => e.label === "删除")!.action!();
    await vi.waitFor(() => expect(toast).toHaveBeenCalledWith("菜单已失效，请再右键一次"));
    expect(invoke).toHaveBeenNthCalledWith(1, 8, 12.5, 30);
    expect(rename).toHaveBeenCalledTimes(1);
  });

  it("keeps the own and fallback entries and adds the failure as a disabled line", async () => {
    const d = deps({}, { shellMenuItems: vi.fn(async () => Promise.reject("系统右键选项没有响应，已跳过")) });
    const entries = await createShellMenuEntries(d)(click, { itemId: "i" }, own, fallback);
    expect(labels(entries)).toEqual(["打开", "固定到常用栏", "移到", "-", "属性", "-", "系统右键选项没有响应，已跳过(off)"]);
    expect(entries!.at(-1)!.icon).toBe("warn");
  });

  it("in native mode merges the own entries but open, and runs the chosen one", async () => {
    const native = vi.fn<ShellMenuDeps["shellMenuNative"]>(async () => ({ extra: "1.1", verb: null }));
    const d = deps({ shellMenuStyled: false }, { shellMenuNative: native });
    const result = await createShellMenuEntries(d)(click, { itemId: "i" }, own, fallback);
    expect(result).toBeNull();
    const args = native.mock.calls[0]![0];
    expect(args.extra.map((e) => [e.key, e.label])).toEqual([
      ["0", "Orivane：固定到常用栏"],
      ["1", "Orivane：移到"],
    ]);
    expect(args.x).toBe(12.5);
    expect(own[2]!.children![1]!.action).toHaveBeenCalledTimes(1);
  });

  it("in native mode falls back with the error when the native menu fails", async () => {
    const d = deps({ shellMenuStyled: false }, { shellMenuNative: vi.fn(async () => Promise.reject(new Error("x"))) });
    expect(labels(await createShellMenuEntries(d)(click, { itemId: "i" }, own, []))).toEqual([
      "打开",
      "固定到常用栏",
      "移到",
      "-",
      "x(off)",
    ]);
  });
});

describe("menu shaping", () => {
  it.each<[string[], string[]]>([
    [["-", "a", "-", "-", "b", "-"], ["a", "-", "b"]],
    [["-", "-"], []],
    [["a"], ["a"]],
  ])("tidySeparators(%j)", (input, expected) => {
    const entries = input.map((l) => (l === "-" ? { separator: true } : { label: l }));
    expect(labels(tidySeparators(entries))).toEqual(expected);
  });

  it("flattenSubmenus turns a submenu into a heading between separators", () => {
    const flat = flattenSubmenus([{ label: "a" }, { label: "s", children: [{ label: "x" }] }, { label: "b" }]);
    expect(labels(flat)).toEqual(["a", "-", "s(off)", "x", "-", "b"]);
  });

  it("toExtraItems keys by index, skips separators and disables what cannot run", () => {
    const out: ExtraItem[] = [];
    const actions = new Map<string, () => void>();
    toExtraItems(
      [{ label: "a", action: () => {} }, { separator: true }, { label: "b" }, { label: "c", children: [{ label: "d" }] }],
      "",
      out,
      actions,
    );
    expect(out.map((e) => [e.key, e.disabled])).toEqual([
      ["0", false],
      ["2", true],
      ["3", false],
    ]);
    expect(out[2]!.children[0]!.key).toBe("3.0");
    expect([...actions.keys()]).toEqual(["0"]);
  });
});

describe("the section's settings changes", () => {
  it.each<[string, string[], string, string[]]>([
    ["hides a new label", ["发送到"], "删除", ["发送到", "删除"]],
    ["hides a label once", ["发送到"], "发送到", ["发送到"]],
  ])("%s", (_name, before, label, after) => {
    expect(hideLabel(settingsWith({ shellMenuHidden: before, accent: "x" }), label)).toEqual({ shellMenuHidden: after, accent: "x" });
  });

  it("restores a label and lists only the seen labels not hidden", () => {
    expect(restoreLabel(settingsWith({ shellMenuHidden: ["a", "b"] }), "a").shellMenuHidden).toEqual(["b"]);
    expect(hideableLabels(["a", "b", "c"], settingsWith({ shellMenuHidden: ["b"] }))).toEqual(["a", "c"]);
    expect(hideableLabels(["a"], null)).toEqual(["a"]);
  });
});

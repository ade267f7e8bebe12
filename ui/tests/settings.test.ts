import { describe, expect, it } from "vitest";
import { captureErrors, captureKey, type CapturedKey } from "../src/views/settings/hotkeyCapture";
import { normaliseExeName, runningChoices, withExcluded } from "../src/views/settings/excludeList";
import { createAltSwitch, nextPage, type AltKey } from "../src/views/settings/pages";
import { contentEntries, dockDefault } from "../src/views/pie/pieSlots";
import { clockLabel, freePositions, parseEntryValue, withSlotCount } from "../src/views/settings/pieEditor";
import { settingsWith } from "./settingsFixture";

const key = (code: string, key: string, mods: Partial<CapturedKey> = {}): CapturedKey => ({
  key,
  code,
  ctrlKey: false,
  altKey: false,
  shiftKey: false,
  metaKey: false,
  ...mods,
});

describe("hot-key capture", () => {
  it.each([
    ["Escape stops", key("Escape", "Escape"), { kind: "stop" }],
    ["a modifier alone waits", key("ControlLeft", "Control", { ctrlKey: true }), { kind: "ignore" }],
    ["Ctrl+Shift+K in the fixed order", key("KeyK", "K", { shiftKey: true, ctrlKey: true }), { kind: "hotkey", text: "Ctrl+Shift+K" }],
    ["the physical key, not the layout's letter", key("KeyQ", "a", { altKey: true }), { kind: "hotkey", text: "Alt+Q" }],
    ["F5 alone", key("F5", "F5"), { kind: "hotkey", text: "F5" }],
    ["Win+` ", key("Backquote", "`", { metaKey: true }), { kind: "hotkey", text: "Win+`" }],
    ["Ctrl+Alt+Space is allowed", key("Space", " ", { ctrlKey: true, altKey: true }), { kind: "hotkey", text: "Ctrl+Alt+Space" }],
    ["Alt+F4", key("F4", "F4", { altKey: true }), { kind: "error", text: captureErrors.reserved }],
    ["Alt+Space", key("Space", " ", { altKey: true }), { kind: "error", text: captureErrors.reserved }],
    ["a letter alone", key("KeyK", "k"), { kind: "error", text: captureErrors.noModifier }],
    ["Shift is no modifier here", key("KeyK", "K", { shiftKey: true }), { kind: "error", text: captureErrors.noModifier }],
    ["an unsupported key", key("Minus", "-", { ctrlKey: true }), { kind: "error", text: captureErrors.unsupported }],
    ["F25 does not exist", key("F25", "F25", { ctrlKey: true }), { kind: "error", text: captureErrors.unsupported }],
  ])("%s", (_name, event, expected) => {
    expect(captureKey(event)).toEqual(expected);
  });
});

describe("exclude list", () => {
  it.each([
    ['"C:\\Program Files\\Foo\\Foo.EXE"', "foo.exe"],
    ["  Photoshop  ", "photoshop.exe"],
    ["/usr/bin/Tool.exe", "tool.exe"],
    ['""', ""],
    ["   ", ""],
    ['a"b', 'a"b.exe'],
    ['""Foo.exe""', "foo.exe"],
  ])("normalises %s to %s", (raw, name) => {
    expect(normaliseExeName(raw)).toBe(name);
  });

  it("adds a name once and never a blank", () => {
    expect(withExcluded(["foo.exe"], "FOO")).toEqual(["foo.exe"]);
    expect(withExcluded(["foo.exe"], "  ")).toEqual(["foo.exe"]);
    expect(withExcluded([], "bar")).toEqual(["bar.exe"]);
  });

  it("offers the running programs not yet excluded, once each, sorted", () => {
    const windows = [{ exe: "C:\\x\\Zed.exe" }, { exe: "b.EXE" }, { exe: "" }, { exe: "zed.exe" }, {}, null, { exe: "foo.exe" }];
    expect(runningChoices(windows, ["foo.exe"])).toEqual(["b.exe", "zed.exe"]);
  });
});

describe("pie editor", () => {
  it("labels the free positions of 8 by the nearest hour", () => {
    expect(freePositions(8)).toEqual([1, 2, 3, 5, 6, 7]);
    expect(freePositions(8).map((p) => clockLabel(p, 8))).toEqual(
      ["2", "3", "5", "8", "9", "11"].map((h) => `${h} 点方向`),
    );
    expect(freePositions(6).map((p) => clockLabel(p, 6))).toEqual(["2", "4", "8", "10"].map((h) => `${h} 点方向`));
  });

  it("builds the dock-following list from the first pins", () => {
    const pins = [{ id: "p1" }, { id: "p2" }];
    expect(dockDefault(8, pins)).toEqual([
      { kind: "pin", id: "p1" },
      { kind: "pin", id: "p2" },
      null,
      null,
      { kind: "action", id: "desktop" },
      { kind: "action", id: "collection" },
    ]);
    expect(dockDefault(6, [...pins, { id: "p3" }])).toHaveLength(4);
    expect(contentEntries(settingsWith({ pieSlots: 10, pieItems: [{ kind: "item", id: "x" }] }), pins)).toHaveLength(8);
  });

  it("splits a choice at its first colon only", () => {
    expect(parseEntryValue("item:c:\\users\\user\\desktop\\a.lnk")).toEqual({ kind: "item", id: "c:\\users\\user\\desktop\\a.lnk" });
    expect(parseEntryValue("")).toBeNull();
    expect(parseEntryValue("other:x")).toBeNull();
  });

  it("shrinks a custom list with the count in one change, and only the count when following the dock", () => {
    const items = dockDefault(8, [{ id: "a" }, { id: "b" }, { id: "c" }, { id: "d" }]);
    const custom = withSlotCount(settingsWith({ pieSlots: 8, pieItems: items }), 6);
    expect(custom.pieSlots).toBe(6);
    expect(custom.pieItems).toEqual(items.slice(0, 4));
    expect(withSlotCount(settingsWith({ pieSlots: 8, pieItems: null }), 6)).toEqual({ pieSlots: 6, pieItems: null });
  });
});

describe("bare Alt in the settings window", () => {
  const alt = (extra: Partial<AltKey> = {}): AltKey => ({
    key: "Alt",
    repeat: false,
    ctrlKey: false,
    shiftKey: false,
    metaKey: false,
    isComposing: false,
    altGraph: false,
    ...extra,
  });
  const calm = { typing: false, recording: false };

  it("switches on a quick clean press and not otherwise", () => {
    let now = 0;
    const alts = createAltSwitch(() => now);
    const press = (held: number, scene = calm, between?: () => void) => {
      now = 0;
      alts.down(alt(), scene);
      between?.();
      now = held;
      return alts.up(alt(), scene);
    };
    expect(press(100)).toBe(true);
    expect(press(700)).toBe(true);
    expect(press(701)).toBe(false);
    expect(press(100, calm, () => alts.down({ ...alt(), key: "Tab" }, calm))).toBe(false);
    expect(press(100, { typing: true, recording: false })).toBe(false);
    expect(press(100, { typing: false, recording: true })).toBe(false);
    expect(press(100, calm, () => alts.disarm())).toBe(false);
    now = 0;
    expect(alts.down(alt({ ctrlKey: true }), calm)).toBe(false);
    expect(alts.up(alt(), calm)).toBe(false);
  });

  it("wraps from the last page to the first", () => {
    expect(nextPage("look")).toBe("anim");
    expect(nextPage("about")).toBe("look");
  });
});

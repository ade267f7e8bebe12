import { describe, expect, it } from "vitest";
import { createNotices } from "../src/shell/notices";
import { nextToast, type Toast, type ToastKind } from "../src/shell/toast.svelte";

function recorder() {
  const shown: [string, string][] = [];
  return { shown, showToast: (text: string, kind: ToastKind) => void shown.push([text, kind]) };
}

describe("notices", () => {
  // A notice sent as the page connects came before the view had a toast area and was lost.
  it("keeps what came before the toast area and shows it there, then shows the rest at once", () => {
    const notices = createNotices();
    notices.receive({ kind: "error", text: "config.json 已损坏", id: null });
    const area = recorder();
    const stop = notices.showIn(area);
    expect(area.shown).toEqual([["config.json 已损坏", "error"]]);
    notices.receive({ kind: "info", text: "设置已能再次保存", id: null });
    expect(area.shown).toEqual([
      ["config.json 已损坏", "error"],
      ["设置已能再次保存", "info"],
    ]);

    stop();
    notices.receive({ kind: "error", text: "later", id: null });
    expect(area.shown).toHaveLength(2);
    const next = recorder();
    notices.showIn(next);
    expect(next.shown).toEqual([["later", "error"]]);
  });

  it("shows a warning as a warning and a kind it does not know as information", () => {
    const notices = createNotices();
    const area = recorder();
    notices.showIn(area);
    notices.receive({ kind: "warning", text: "桌面已放满", id: null });
    notices.receive({ kind: "hint", text: "x", id: null });
    expect(area.shown).toEqual([
      ["桌面已放满", "warning"],
      ["x", "info"],
    ]);
  });
});

// The fault: the success toast that comes right after "the desktop is full" replaced it within 40 ms.
describe("a warning meeting information", () => {
  const shown = (text: string, kind: ToastKind, joined?: string): Toast => ({ text, kind, actions: [], key: 2, ...(joined ? { joined } : {}) });
  it.each([
    ["information after a warning joins it", shown("满", "warning"), "已新建", "info", shown("满", "warning", "已新建")],
    ["a warning after information takes it in", shown("已新建", "info"), "满", "warning", shown("满", "warning", "已新建")],
    ["a newer warning replaces a warning", shown("满", "warning", "已新建"), "另一个", "warning", shown("另一个", "warning")],
    ["an error replaces a warning", shown("满", "warning"), "失败", "error", shown("失败", "error")],
    ["information replaces information", shown("甲", "info"), "乙", "info", shown("乙", "info")],
    ["anything shows on nothing", null, "满", "warning", shown("满", "warning")],
  ] as const)("%s", (_name, current, text, kind, expected) => {
    expect(nextToast(current, text, kind, [], 2)).toEqual(expected);
  });
});

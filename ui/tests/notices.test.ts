import { describe, expect, it } from "vitest";
import { createNotices } from "../src/shell/notices";

function recorder() {
  const shown: [string, string][] = [];
  return { shown, showToast: (text: string, kind: "info" | "error") => void shown.push([text, kind]) };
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

  it("shows a kind it does not know as information", () => {
    const notices = createNotices();
    const area = recorder();
    notices.showIn(area);
    notices.receive({ kind: "warning", text: "x", id: null });
    expect(area.shown).toEqual([["x", "info"]]);
  });
});

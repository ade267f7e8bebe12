import { readFileSync } from "node:fs";
import { describe, expect, it, vi } from "vitest";
import { generateApi, outputPath, readContract } from "../scripts/gen-api.mjs";
import { menuHitPad } from "../src/components/popMenu";
import { glyphs } from "../src/components/glyphs";
import { cutEdges } from "../src/shell/scrollStrip";
import { blankUnderLastRow } from "../src/views/fence/scrollCue";
import { animMs } from "../src/shell/effects";
import { errorText, listenForToasts, quietFailure, raiseToast, reportFailure } from "../src/shell/errors";
import { isSuppressedKey } from "../src/shell/keys";
import { createPointerWatch } from "../src/shell/pointerWatch";
import { frostK } from "../src/shell/theme";
import { dataRole, viewFor } from "../src/shell/views";
import { settingsWith } from "./settingsFixture";

describe("view selection", () => {
  it.each([
    ["overlay-2", "OverlayView", "overlay"],
    ["ball", "BallView", "ball"],
    ["settings", "SettingsView", "settings"],
    ["collection", "CollectionView", "overlay"],
    ["pie", "PieView", "overlay"],
    ["runbar", "RunbarView", "overlay"],
    ["switcher", "SwitcherView", "overlay"],
    ["", "OverlayView", ""],
  ])("label %s shows %s with role %s", (label, view, role) => {
    expect(viewFor(label)).toBe(view);
    expect(dataRole(label)).toBe(role);
  });
});

describe("browser keys", () => {
  it.each([
    [{ key: "F5", ctrlKey: false }, true],
    [{ key: "r", ctrlKey: true }, true],
    [{ key: "p", ctrlKey: true }, true],
    [{ key: "f", ctrlKey: true }, true],
    [{ key: "R", ctrlKey: true }, false],
    [{ key: "r", ctrlKey: false }, false],
  ])("%o suppressed: %s", (event, suppressed) => expect(isSuppressedKey(event)).toBe(suppressed));
});

describe("motion and theme", () => {
  it.each([
    [0, "0.150"],
    [50, "1.000"],
    [100, "2.500"],
    [120, "2.500"],
    [-5, "0.150"],
  ])("frostBlur %d gives --frost-k %s", (blur, k) => expect(frostK(blur)).toBe(k));

  it.each([
    [300, {}, false, 300],
    [300, { animSpeed: 2 }, false, 150],
    [300, { animSpeed: 0 }, false, 300],
    [300, { reduceEffects: true }, false, 120],
    [80, {}, true, 80],
  ])("animMs(%d, %o, reduced %s) is %d", (ms, settings, reduced, expected) =>
    expect(animMs(ms, settingsWith(settings), reduced)).toBe(expected),
  );
});

describe("errorText", () => {
  it.each([
    ["切换失败", "切换失败"],
    [new Error("boom"), "boom"],
    [42, "42"],
  ])("%o reads %s", (reason, text) => expect(errorText(reason)).toBe(text));
});

describe("failures", () => {
  it("tells the user what failed and why, in the toast of the window the action came from", async () => {
    const windowEvents = new EventTarget();
    const shown: string[] = [];
    const stop = listenForToasts((text) => shown.push(text), windowEvents);
    await Promise.reject(new Error("拒绝访问")).catch(reportFailure("无法删除「笔记」", (text) => raiseToast(text, windowEvents)));
    await Promise.reject("找不到启动目标：C:\\a.exe").catch(reportFailure("无法启动「a」", (text) => raiseToast(text, windowEvents)));
    expect(shown).toEqual(["无法删除「笔记」：拒绝访问", "无法启动「a」：找不到启动目标：C:\\a.exe"]);
    stop();
    raiseToast("之后", windowEvents);
    expect(shown).toHaveLength(2);
  });

  it("logs a failure nobody started and shows nothing", async () => {
    const windowEvents = new EventTarget();
    const shown: string[] = [];
    listenForToasts((text) => shown.push(text), windowEvents);
    const log = vi.fn();
    await Promise.reject(new Error("socket closed")).catch(quietFailure("更新点击区域", log));
    expect(log).toHaveBeenCalledWith("更新点击区域：socket closed");
    expect(shown).toEqual([]);
  });
});

describe("menu hit padding", () => {
  it("grows towards the side the menu opens to with an open submenu", () => {
    expect(menuHitPad("up", 4)).toEqual([150, 30, 42, 30]);
    expect(menuHitPad("down", 4)).toEqual([18, 30, 174, 30]);
    expect(menuHitPad("down", null)).toEqual([18, 30, 42, 30]);
  });
});

describe("glyphs", () => {
  it("draws the 36 named icons", () => expect(Object.keys(glyphs)).toHaveLength(36));
});

describe("pointer watch", () => {
  it("shares one native watch between holders and counts a double release once", async () => {
    const watchPointer = vi.fn(() => Promise.resolve(null));
    const listeners = new Map<string, () => void>();
    const watch = createPointerWatch({ watchPointer, listen: (event, handler) => listeners.set(event, handler) });
    const releaseA = watch.acquirePointerWatch();
    const releaseB = watch.acquirePointerWatch();
    releaseA();
    releaseA();
    expect(watchPointer.mock.calls).toEqual([[true]]);
    releaseB();
    expect(watchPointer.mock.calls).toEqual([[true], [false]]);

    const left = vi.fn();
    const stop = watch.onPointerEvent("left", left);
    listeners.get("pointer-left")?.();
    stop();
    listeners.get("pointer-left")?.();
    expect(left).toHaveBeenCalledTimes(1);
  });
});

describe("generated api", () => {
  it("is up to date with the contract (run node scripts/gen-api.mjs)", () => {
    expect(readFileSync(outputPath, "utf8")).toBe(generateApi(readContract()));
  });

  it("lists the 72 commands once each", () => {
    const names = readContract().commands.map((c: { name: string }) => c.name);
    expect(new Set(names).size).toBe(72);
  });
});

describe("a scrolled row's cut edges", () => {
  it.each([
    { left: 0, client: 300, scroll: 300, start: false, end: false },
    { left: 0, client: 300, scroll: 500, start: false, end: true },
    { left: 100, client: 300, scroll: 500, start: true, end: true },
    { left: 200, client: 300, scroll: 500, start: true, end: false },
    { left: 199.5, client: 300, scroll: 500, start: true, end: false }, // a rounding pixel is no cut
    { left: 0.5, client: 300, scroll: 500, start: false, end: true },
  ])("scrolled to $left of $scroll in $client", ({ left, client, scroll, start, end }) => {
    expect(cutEdges(left, client, scroll)).toEqual({ start, end });
  });

  // A fence's grid: a one-item fence sized for 48 px icons and drawn at 72 px with a one-line label overflows by
  // its bottom padding alone (8 px) and shows no cue; a row cut into its labels does.
  it.each([
    { hidden: 8, end: false },
    { hidden: blankUnderLastRow, end: false },
    { hidden: blankUnderLastRow + 2, end: true },
    { hidden: 120, end: true },
  ])("a fence's grid hiding $hidden px below is cut: $end", ({ hidden, end }) => {
    expect(cutEdges(0, 114, 114 + hidden, blankUnderLastRow).end).toBe(end);
    expect(cutEdges(hidden, 114, 114 + hidden, blankUnderLastRow).end).toBe(false);
  });
});

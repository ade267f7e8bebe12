import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createTrayDockPoller } from "../src/views/tray/trayDockPoller.svelte";
import type { TrayDockState } from "../src/views/tray/trayDock";

const available: TrayDockState = { available: true, icons: [{ key: "h1:1", tip: "音量", icon: null, hidden: false, system: false }], system: [] };
const unavailable: TrayDockState = { available: false, icons: [], system: [] };

// A native side whose answers the test releases one by one; "DOCK 1" / "DOCK 0" record the mode calls.
function fakeNative() {
  const log: string[] = [];
  const pending: { resolve: (value: TrayDockState) => void; reject: (reason: unknown) => void }[] = [];
  let told: ((state: TrayDockState) => void) | null = null;
  const poller = createTrayDockPoller({
    getTrayDock: () => {
      log.push("get");
      return new Promise((resolve, reject) => pending.push({ resolve, reject }));
    },
    setTrayDock: (on) => {
      log.push(on ? "DOCK 1" : "DOCK 0");
      return Promise.resolve(null);
    },
    listenTrayDock: (handler) => {
      told = handler;
      return () => (told = null);
    },
    setTimer: (callback, ms) => setTimeout(callback, ms),
    clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
  });
  const answer = async (value: TrayDockState | Error) => {
    const next = pending.shift()!;
    if (value instanceof Error) next.reject(value);
    else next.resolve(value);
    await vi.advanceTimersByTimeAsync(0);
  };
  // The native side's "tray-dock" event; nothing happens while nobody listens.
  const tell = async (value: TrayDockState) => {
    told?.(value);
    await vi.advanceTimersByTimeAsync(0);
  };
  return { log, poller, answer, tell, pending };
}

type Native = ReturnType<typeof fakeNative>;

const changed: TrayDockState = { ...available, icons: [{ ...available.icons[0]!, tip: "音量 50%" }] };

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("the dock's copy of the notification area", () => {
  it("sends off at mount, then on once the copy is available, then follows the told copies unasked", async () => {
    const { log, poller, answer, tell } = fakeNative();
    poller.restart(true);
    expect(log).toEqual(["DOCK 0", "get"]);
    await answer(available);
    expect(poller.state.dock).toEqual(available);
    expect(log).toEqual(["DOCK 0", "get", "DOCK 1"]);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(log).toEqual(["DOCK 0", "get", "DOCK 1"]);
    await tell(changed);
    expect(poller.state.dock).toEqual(changed);
    expect(log).toEqual(["DOCK 0", "get", "DOCK 1"]);
    // Turned off, it follows no more: a copy told late switches nothing on again.
    poller.restart(false);
    await tell(available);
    expect(poller.state.dock).toBeNull();
    expect(log).toEqual(["DOCK 0", "get", "DOCK 1", "DOCK 0"]);
  });

  it("a copy told while the first answer is on its way makes that answer stale", async () => {
    const { poller, answer, tell } = fakeNative();
    poller.restart(true);
    await tell(changed);
    await answer(available);
    expect(poller.state.dock).toEqual(changed);
  });

  it("drops a late answer after the setting was turned off and leaves no DOCK 1 behind", async () => {
    const { log, poller, answer } = fakeNative();
    poller.restart(true);
    poller.restart(false);
    await answer(available);
    await vi.advanceTimersByTimeAsync(5000);
    expect(poller.state.dock).toBeNull();
    expect(log).toEqual(["DOCK 0", "get"]);
  });

  it("turns the mode off again when the setting went off while the mode was switching on", async () => {
    let releaseOn: (() => void) | null = null;
    const log: string[] = [];
    const poller = createTrayDockPoller({
      getTrayDock: () => Promise.resolve(available),
      setTrayDock: (on) => {
        log.push(on ? "DOCK 1" : "DOCK 0");
        return on ? new Promise((resolve) => (releaseOn = () => resolve(null))) : Promise.resolve(null);
      },
      listenTrayDock: () => () => {},
      setTimer: (callback, ms) => setTimeout(callback, ms),
      clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
    });
    poller.restart(true);
    await vi.advanceTimersByTimeAsync(0);
    poller.restart(false);
    releaseOn!();
    await vi.advanceTimersByTimeAsync(3000);
    expect(log).toEqual(["DOCK 0", "DOCK 1", "DOCK 0"]);
    expect(poller.state.dock).toBeNull();
  });

  it.each([
    ["a failed ask", (native: Native) => native.answer(new Error("读取通知区失败：busy"))],
    ["an unavailable copy", (native: Native) => native.tell(unavailable)],
  ])("after the mode was on, %s sends off once, not every time", async (_name, fail) => {
    const native = fakeNative();
    const { log, poller, answer } = native;
    poller.restart(true);
    await answer(available);
    for (let i = 0; i < 3; i++) {
      poller.poke();
      await vi.advanceTimersByTimeAsync(250);
      await fail(native);
      expect(poller.state.dock).toBeNull();
    }
    expect(log.filter((l) => l !== "get")).toEqual(["DOCK 0", "DOCK 1", "DOCK 0"]);
    await native.tell(available);
    expect(log.filter((l) => l !== "get")).toEqual(["DOCK 0", "DOCK 1", "DOCK 0", "DOCK 1"]);
  });

  it("a poke asks again after 250 ms, but not while an ask runs or when disabled", async () => {
    const { log, poller, answer } = fakeNative();
    poller.restart(true);
    poller.poke();
    await answer(available);
    poller.poke();
    await vi.advanceTimersByTimeAsync(249);
    expect(log.filter((l) => l === "get")).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(log.filter((l) => l === "get")).toHaveLength(2);
    await answer(available);
    poller.stop();
    poller.poke();
    await vi.advanceTimersByTimeAsync(5000);
    expect(log.filter((l) => l === "get")).toHaveLength(2);
    expect(log.at(-1)).toBe("DOCK 0");
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Config, Fence, StateSnapshot } from "../src/shell/records";
import { applySnapshot, createStore } from "../src/shell/store.svelte";
import { defaultStyle } from "../src/views/fence/fenceRules";
import { createStyleSender } from "../src/views/fence/styleSender";

const plainStyle = defaultStyle(null);

// The native side's snapshot: one fence "f1" as the native side holds it.
function snapshot(fence: Partial<Fence> = {}): StateSnapshot {
  const f1: Fence = {
    id: "f1",
    title: "文档",
    category: null,
    monitor: "m",
    x: 10,
    y: 10,
    w: 300,
    h: 200,
    collapsed: false,
    hidden: false,
    style: { ...plainStyle },
    items: [],
    programLayout: null,
    ...fence,
  };
  const config = { fences: [f1], widgets: [], pins: [] } as unknown as Config;
  return { config, items: [], monitors: [], categories: [], wallpaper: null, ready: true, canSyncDesktop: true };
}

// A page with the fence, and a native side that records each update and answers when the test says.
function page() {
  const target = createStore();
  applySnapshot(snapshot(), target);
  const sent: Fence[] = [];
  const answers: (() => void)[] = [];
  const sender = createStyleSender("f1", target, (fence) => {
    sent.push(JSON.parse(JSON.stringify(fence)) as Fence);
    return new Promise<void>((resolve) => answers.push(resolve));
  });
  const shown = () => target.config!.fences[0]!;
  const answer = async () => {
    answers.shift()!();
    await vi.advanceTimersByTimeAsync(0);
  };
  return { target, sender, sent, shown, answer };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("the style panel's changes", () => {
  it("go out once, whole, 250 ms after the last of a quick series", async () => {
    const { sender, sent, shown } = page();
    sender.set("opacity", 0.5);
    await vi.advanceTimersByTimeAsync(200);
    sender.set("opacity", 0.6);
    sender.set("radius", 4);
    expect(shown().style).toMatchObject({ opacity: 0.6, radius: 4 });
    await vi.advanceTimersByTimeAsync(249);
    expect(sent).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(sent).toHaveLength(1);
    expect(sent[0]!.style).toEqual({ ...plainStyle, opacity: 0.6, radius: 4 });
  });

  it("survive a state broadcast during the wait and while the update is on its way", async () => {
    // Fault guarded: a broadcast during the 250 ms wait replaced the record, and the change was lost.
    const { target, sender, sent, shown, answer } = page();
    sender.set("color", "rgba(20,110,90,.55)");
    await vi.advanceTimersByTimeAsync(100);
    applySnapshot(snapshot({ title: "改名" }), target); // another window retitled the fence meanwhile
    expect(shown().style.color).toBe("rgba(20,110,90,.55)");
    await vi.advanceTimersByTimeAsync(150);
    expect(sent).toEqual([expect.objectContaining({ title: "改名", style: { ...plainStyle, color: "rgba(20,110,90,.55)" } })]);

    // Sent but not answered: a broadcast that predates the update still leaves the change shown.
    applySnapshot(snapshot({ title: "改名" }), target);
    expect(shown().style.color).toBe("rgba(20,110,90,.55)");
    await answer();
    // Answered: the native side's record is the truth again.
    applySnapshot(snapshot({ style: { ...plainStyle, color: "#010203aa" } }), target);
    expect(shown().style.color).toBe("#010203aa");
  });

  it("made while an earlier one is on its way outlive that one's answer and go out themselves", async () => {
    const { target, sender, sent, shown, answer } = page();
    sender.set("radius", 4);
    await vi.advanceTimersByTimeAsync(250);
    sender.set("iconSize", 64);
    await answer();
    applySnapshot(snapshot({ style: { ...plainStyle, radius: 4 } }), target);
    expect(shown().style).toMatchObject({ radius: 4, iconSize: 64 });
    await vi.advanceTimersByTimeAsync(250);
    expect(sent[1]!.style).toEqual({ ...plainStyle, radius: 4, iconSize: 64 });
  });

  it("go out at once when the panel closes, and restoring the defaults keeps only the image", async () => {
    const { target, sender, sent } = page();
    applySnapshot(snapshot({ style: { ...plainStyle, image: "C:\\p.png", radius: 9, opacity: 0.2 } }), target);
    sender.replace(defaultStyle("C:\\p.png"));
    sender.flush();
    expect(sent[0]!.style).toEqual({ ...plainStyle, image: "C:\\p.png" });
    await vi.advanceTimersByTimeAsync(1000);
    expect(sent).toHaveLength(1);
  });
});

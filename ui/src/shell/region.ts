// The click-through region client: every view marks what it draws with `data-hit`, and the page sends the
// union of those shapes so the rest of its transparent window lets clicks through to the desktop.
import type { RegionRect } from "./records";
import { quietFailure } from "./errors";

export type Pad = [top: number, right: number, bottom: number, left: number];

// One number for all sides, two for top/bottom and left/right, three or four clockwise from the top (a
// missing fourth takes the second). Anything that is not all numbers means no margin.
export function parseHitPad(text: string | null | undefined): Pad {
  const parts = (text ?? "").trim().split(/[\s,]+/).filter(Boolean);
  const numbers = parts.map(Number);
  if (numbers.length === 0 || numbers.length > 4 || numbers.some((n) => !Number.isFinite(n))) return [0, 0, 0, 0];
  const [a, b = a, c = a, d = b] = numbers as [number, number?, number?, number?];
  return [a, b, c, d];
}

export interface HitBox {
  left: number;
  top: number;
  width: number;
  height: number;
}

// Each shape gets 2 CSS pixels of slack on every side; the result is in device pixels.
export function hitRect(box: HitBox, radius: number, pad: Pad, circle: boolean, ratio: number): RegionRect {
  const r = ratio > 0 && Number.isFinite(ratio) ? ratio : 1;
  const [t, rt, bt, l] = pad;
  return {
    x: Math.floor((box.left - 2 - l) * r),
    y: Math.floor((box.top - 2 - t) * r),
    w: Math.ceil((box.width + 4 + l + rt) * r),
    h: Math.ceil((box.height + 4 + t + bt) * r),
    r: circle ? 0 : Math.round((radius + Math.min(t, rt, bt, l)) * r),
    ellipse: circle,
  };
}

// The layout box ignores transforms: offsets summed up the offset parents, minus their scroll.
function layoutBox(element: HTMLElement): HitBox {
  let left = 0;
  let top = 0;
  for (let node: HTMLElement | null = element; node; node = node.offsetParent as HTMLElement | null) {
    left += node.offsetLeft - (node === element ? 0 : node.scrollLeft);
    top += node.offsetTop - (node === element ? 0 : node.scrollTop);
  }
  return { left, top, width: element.offsetWidth, height: element.offsetHeight };
}

export function collectHitRects(root: Document = document, lifted = false): RegionRect[] {
  const ratio = window.devicePixelRatio || 1;
  const rects: RegionRect[] = [];
  for (const element of root.querySelectorAll<HTMLElement>("[data-hit]")) {
    if (lifted && element.closest("[data-desk]")) continue;
    const box = element.dataset.hitBox === "layout" ? layoutBox(element) : element.getBoundingClientRect();
    if (box.width < 1 || box.height < 1) continue;
    const radius = parseFloat(getComputedStyle(element).borderTopLeftRadius) || 0;
    rects.push(hitRect(box, radius, parseHitPad(element.dataset.hitPad), element.dataset.hit === "circle", ratio));
  }
  return rects;
}

export interface RegionDeps {
  collect(lifted: boolean): RegionRect[];
  setRegion(rects: RegionRect[] | null): Promise<unknown>;
  frame(callback: () => void): void;
  setTimer(callback: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
  setLiftedClass(lifted: boolean): void;
}

export function createRegionClient(deps: RegionDeps) {
  let holds = 0;
  let lastText = "";
  let framePending = false;
  let settleTimer: unknown;
  let chain: Promise<void> = Promise.resolve();
  let lifted = false;

  const sendRegion = (force = false): Promise<void> => {
    chain = chain.then(async () => {
      const rects = holds > 0 ? null : deps.collect(lifted);
      const text = JSON.stringify(rects);
      if (!force && text === lastText) return;
      lastText = text;
      await deps.setRegion(rects).catch(quietFailure("更新点击区域"));
    });
    return chain;
  };

  const scheduleRegion = () => {
    if (framePending) return;
    framePending = true;
    deps.frame(() => {
      framePending = false;
      void sendRegion();
    });
  };

  const settleRegion = (delay = 320) => {
    scheduleRegion();
    deps.clearTimer(settleTimer);
    settleTimer = deps.setTimer(() => void sendRegion(true), delay);
  };

  return {
    sendRegion,
    scheduleRegion,
    settleRegion,
    flushRegion: () => sendRegion(),
    holdFullHit(): () => void {
      holds += 1;
      if (holds === 1) void sendRegion();
      let released = false;
      return () => {
        if (released) return;
        released = true;
        holds = Math.max(0, holds - 1);
        if (holds === 0) settleRegion();
      };
    },
    setDeskLifted(on: boolean) {
      lifted = on;
      deps.setLiftedClass(on);
    },
    get held() {
      return holds > 0;
    },
  };
}

export type RegionClient = ReturnType<typeof createRegionClient>;

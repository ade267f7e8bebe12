// Where the notices and toasts of an overlay stand: where they cover no fence, neither its title (which says which
// fence is which) nor its items, nor the dock; near the spot each has by default (the notices at the top centre,
// a toast at the bottom centre).
import { shownHeight } from "../fence/fenceRules";
import type { Fence } from "../../shell/records";

export interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}
export interface Point {
  x: number;
  y: number;
}

const edgeGap = 12;
const clearGap = 8;

// The fences as drawn, a rolled-up one as its title bar.
export function fenceBoxes(fences: readonly Pick<Fence, "x" | "y" | "w" | "h" | "collapsed">[]): Box[] {
  return fences.map((fence) => ({ x: fence.x, y: fence.y, w: fence.w, h: shownHeight(fence) }));
}

// The part of the work area ([x, y, w, h]) where notices may stand: its edges' gap in, above `bottomKept` pixels
// kept along its bottom (the dock's band).
export function noticeArea(work: readonly [number, number, number, number], bottomKept = 0): Box {
  return { x: work[0] + edgeGap, y: work[1] + edgeGap, w: work[2] - 2 * edgeGap, h: work[3] - bottomKept - 2 * edgeGap };
}

const overlaps = (a: Box, b: Box) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

// The top-left corner nearest to `wanted` at which a box of `size` inside `area` covers none of `keep`, with a gap
// around each; null when there is none. Nearest counts a step up or down twice: notices and toasts keep to their
// edge of the screen, where a person looks for them, and move along it first. A clear spot nearest to another lies against the area's edges, against
// something kept clear or in line with `wanted`, so only those lines are tried.
export function clearPlace(area: Box, keep: readonly Box[], size: { w: number; h: number }, wanted: Point): Point | null {
  const maxX = area.x + area.w - size.w;
  const maxY = area.y + area.h - size.h;
  if (maxX < area.x || maxY < area.y) return null;
  const lines = (least: number, most: number, from: number, edges: number[]) =>
    [...new Set([from, least, most, ...edges].map((v) => Math.min(most, Math.max(least, v))))];
  const grown = keep.map((b) => ({ x: b.x - clearGap, y: b.y - clearGap, w: b.w + 2 * clearGap, h: b.h + 2 * clearGap }));
  const xs = lines(area.x, maxX, wanted.x, grown.flatMap((b) => [b.x - size.w, b.x + b.w]));
  const ys = lines(area.y, maxY, wanted.y, grown.flatMap((b) => [b.y - size.h, b.y + b.h]));
  const spots = xs
    .flatMap((x) => ys.map((y) => ({ x, y, far: Math.hypot(x - wanted.x, 2 * (y - wanted.y)) })))
    .sort((a, b) => a.far - b.far);
  const spot = spots.find((s) => !grown.some((b) => overlaps({ x: s.x, y: s.y, w: size.w, h: size.h }, b)));
  return spot ? { x: spot.x, y: spot.y } : null;
}

const underTitleGap = 8;

// Where the column of notices, `width` by `height`, stands: at the top centre of the area when that is clear,
// else at the clear spot nearest to it. On a desk with no clear spot left, it stays at the centre, at the highest
// top that covers no title bar (there, or just under a title bar in its way), since a title says which fence is
// which.
export function noticePlace(area: Box, fences: readonly Box[], titleBar: number, width: number, height: number): Point {
  const wanted = { x: area.x + (area.w - width) / 2, y: area.y };
  const clear = clearPlace(area, fences, { w: width, h: height }, wanted);
  if (clear) return clear;
  const right = wanted.x + width;
  const inTheWay = fences.filter((fence) => fence.x < right && fence.x + fence.w > wanted.x).map((f) => ({ ...f, h: titleBar }));
  const free = (top: number) => inTheWay.every((bar) => bar.y >= top + height || bar.y + bar.h <= top);
  const tops = [area.y, ...inTheWay.map((bar) => bar.y + bar.h + underTitleGap)].sort((a, b) => a - b);
  // Under the lowest title bar in the way nothing is in the way, so some top is always clear.
  return { x: wanted.x, y: tops.find(free) ?? tops.at(-1)! };
}

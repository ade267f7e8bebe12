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

const overlap = (a: Box, b: Box) =>
  Math.max(0, Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x)) * Math.max(0, Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y));
const withGap = (b: Box): Box => ({ x: b.x - clearGap, y: b.y - clearGap, w: b.w + 2 * clearGap, h: b.h + 2 * clearGap });
const clearOfGrown = (grown: readonly Box[], box: Box): boolean => grown.every((b) => overlap(box, b) === 0);

// Whether `box` covers none of the fences, with the gap around each.
export function standsClear(fences: readonly Box[], box: Box): boolean {
  return clearOfGrown(fences.map(withGap), box);
}

// A toast that finds no place clear of the fences at its own width tries again this wide, its text wrapped: a
// narrow column of free room often lies beside the fences.
export const narrowToastWidth = 230;

// Where a box of `size` stands inside `area`: nearest to `wanted` where it covers none of the fences (with a gap
// around each), else where it covers no fence's title bar (`titleBar` high; a title says which fence is which) and
// the least of their items, nearest to `wanted` among equals. Nearest counts a step up or down twice: notices and
// toasts keep to their edge of the screen, where a person looks for them, and move along it first.
// The best spot lies against the area's edges, against a fence or its title bar, or in line with `wanted`, so only
// those lines are tried.
export function clearPlace(area: Box, fences: readonly Box[], titleBar: number, size: { w: number; h: number }, wanted: Point): Point {
  const maxX = Math.max(area.x, area.x + area.w - size.w);
  const maxY = Math.max(area.y, area.y + area.h - size.h);
  const lines = (least: number, most: number, from: number, edges: number[]) =>
    [...new Set([from, least, most, ...edges].map((v) => Math.min(most, Math.max(least, v))))];
  const grown = fences.map(withGap);
  const xs = lines(area.x, maxX, wanted.x, grown.flatMap((b) => [b.x - size.w, b.x + b.w]));
  const ys = lines(area.y, maxY, wanted.y, grown.flatMap((b) => [b.y - size.h, b.y + b.h, b.y + clearGap + titleBar + clearGap]));
  const spots = xs
    .flatMap((x) => ys.map((y) => ({ x, y, w: size.w, h: size.h, far: Math.hypot(x - wanted.x, 2 * (y - wanted.y)) })))
    .sort((a, b) => a.far - b.far);
  const clear = spots.find((spot) => clearOfGrown(grown, spot));
  if (clear) return { x: clear.x, y: clear.y };
  const cost = (spot: Box): [number, number] => {
    let titles = 0;
    let items = 0;
    for (const fence of fences) {
      titles += overlap(spot, { ...fence, h: Math.min(fence.h, titleBar) });
      items += overlap(spot, fence);
    }
    return [titles, items];
  };
  let best = spots[0]!;
  let [leastTitles, leastItems] = cost(best);
  for (const spot of spots.slice(1)) {
    const [titles, items] = cost(spot);
    if (titles < leastTitles || (titles === leastTitles && items < leastItems)) [best, leastTitles, leastItems] = [spot, titles, items];
  }
  return { x: best.x, y: best.y };
}

// The column of notices, `width` by `height`, wants the top centre of the area.
export function noticePlace(area: Box, fences: readonly Box[], titleBar: number, width: number, height: number): Point {
  return clearPlace(area, fences, titleBar, { w: width, h: height }, { x: area.x + (area.w - width) / 2, y: area.y });
}

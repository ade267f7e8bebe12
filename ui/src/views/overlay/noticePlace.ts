// Where the notices at the top centre of an overlay stand: fences line their titles up along the top of the
// work area, and a notice over a title hides which fence is which.

export interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

const edgeGap = 12;
const underTitleGap = 8;

// The highest top, from just under the work area's top edge down, at which a column `width` by `height`,
// centred on the work area, covers none of the title bars: there, or just under a title bar in its way.
export function noticeTop(work: readonly [number, number, number, number], titleBars: readonly Box[], width: number, height: number): number {
  const left = work[0] + (work[2] - width) / 2;
  const right = left + width;
  const inTheWay = titleBars.filter((bar) => bar.x < right && bar.x + bar.w > left);
  const clear = (top: number) => inTheWay.every((bar) => bar.y >= top + height || bar.y + bar.h <= top);
  const tops = [work[1] + edgeGap, ...inTheWay.map((bar) => bar.y + bar.h + underTitleGap)].sort((a, b) => a - b);
  // Under the lowest title bar in the way nothing is in the way, so some top is always clear.
  return tops.find(clear) ?? tops.at(-1)!;
}

// Where the "系统托盘" corner button sits: the bottom-right corner of the work area, lifted above the dock and
// moved left of the status card when it would cover them.
export const entrySize = { w: 104, h: 34, margin: 12 } as const;

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export function sameBox(a: Box | null, b: Box | null): boolean {
  return a === b || (!!a && !!b && a.left === b.left && a.top === b.top && a.right === b.right && a.bottom === b.bottom);
}

function overlaps(a: Box, b: Box, grow: number): boolean {
  return a.left < b.right + grow && a.right > b.left - grow && a.top < b.bottom + grow && a.bottom > b.top - grow;
}

// `work` is [x, y, w, h] in page pixels; `reserve` the dock's height at the bottom (0 without a dock).
export function entryPlace(
  work: readonly [number, number, number, number],
  reserve: number,
  dock: Box | null,
  card: Box | null,
): { left: number; top: number } {
  const [x, y, w, h] = work;
  let left = x + w - entrySize.w - entrySize.margin;
  let top = y + h - entrySize.h - entrySize.margin;
  const box = () => ({ left, top, right: left + entrySize.w, bottom: top + entrySize.h });
  if (reserve > 0 && dock && overlaps(box(), dock, 30)) top = y + h - reserve - entrySize.h;
  if (card && overlaps(box(), card, entrySize.margin)) left = Math.max(x + entrySize.margin, card.left - entrySize.margin - entrySize.w);
  return { left, top };
}

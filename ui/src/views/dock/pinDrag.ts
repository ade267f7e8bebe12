// Reordering pins by dragging and magnifying the bar under the pointer, as numbers.

// The pin centre (measured at the press) nearest to where the dragged pin's centre is now; the first on a tie.
export function dragTarget(centres: number[], from: number, dx: number): number {
  const own = (centres[from] ?? 0) + dx;
  let best = 0;
  for (let i = 1; i < centres.length; i++) {
    if (Math.abs(centres[i]! - own) < Math.abs(centres[best]! - own)) best = i;
  }
  return best;
}

// How far the dragged pin may travel: a little past the first and the last slot.
export function clampDrag(centres: number[], from: number, dx: number): number {
  const own = centres[from] ?? 0;
  const low = (centres[0] ?? own) - own - 8;
  const high = (centres[centres.length - 1] ?? own) - own + 8;
  return Math.min(high, Math.max(low, dx));
}

// The shift of pin i while pin `from` is held over slot `to`: pins between move one slot towards `from`.
export function pinShift(i: number, from: number, to: number, slot: number): number {
  if (from < to && i > from && i <= to) return -slot;
  if (from > to && i >= to && i < from) return slot;
  return 0;
}

export function moved<T>(list: T[], from: number, to: number): T[] {
  const out = [...list];
  const [entry] = out.splice(from, 1);
  if (entry !== undefined) out.splice(to, 0, entry);
  return out;
}

export interface Magnified {
  scales: number[];
  shifts: number[];
  growth: number;
}

// How far the bell of `magnify` reaches, in slots: a slot d slots from the pointer grows by exp(−d² / width).
const bellWidth = 2.2;
// The most the bell adds up to over slots at least one slot apart, wherever the pointer is: the integral of
// exp(−d² / width), which the sum matches to nine places. The row grows by at most (factor − 1) × icon × this.
export const widestBell = Math.sqrt(Math.PI * bellWidth);

// Each icon slot grows by a bell around the pointer; the slots move apart so the row keeps its centre.
export function magnify(
  slotCentres: number[],
  iconSlot: boolean[],
  pointerX: number | null,
  icon: number,
  factor: number,
): Magnified {
  const scales = slotCentres.map((centre, i) => {
    if (pointerX === null || factor <= 1 || !iconSlot[i]) return 1;
    const d = (pointerX - centre) / (icon + 10);
    return 1 + (factor - 1) * Math.exp((-d * d) / bellWidth);
  });
  const grows = scales.map((s) => (s - 1) * icon);
  const growth = grows.reduce((a, b) => a + b, 0);
  let running = 0;
  const shifts = grows.map((g) => {
    const shift = running + g / 2 - growth / 2;
    running += g;
    return shift;
  });
  return { scales, shifts, growth };
}

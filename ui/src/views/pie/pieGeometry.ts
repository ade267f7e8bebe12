// The pie ring's geometry in its 360 × 360 box: angles in degrees, 0 straight up, clockwise.
export interface RingSlot {
  name: string | null; // null: an empty place
  glyph?: string;
  icon?: string | null;
}

export type PieStyle = "ring" | "compact" | "dial";

export const ringStyles: Record<PieStyle, { r0: number; r1: number; iconR: number; icon: [number, number]; lift: number; hub: number | null }> = {
  ring: { r0: 50, r1: 162, iconR: 106, icon: [34, 28], lift: 6, hub: 38 },
  compact: { r0: 36, r1: 122, iconR: 80, icon: [30, 26], lift: 5, hub: 26 },
  dial: { r0: 0, r1: 122, iconR: 122, icon: [40, 34], lift: 0, hub: null },
};

export function pieStyle(name: string | undefined): PieStyle {
  return name === "compact" || name === "dial" ? name : "ring";
}

export function polar(r: number, degrees: number): [number, number] {
  const a = (degrees * Math.PI) / 180;
  return [180 + r * Math.sin(a), 180 - r * Math.cos(a)];
}

// One sector between two radii, with a 0.9° gap at each side.
export function sectorPath(index: number, n: number, r0: number, r1: number): string {
  const s = 360 / n;
  const from = index * s - s / 2 + 0.9;
  const to = index * s + s / 2 - 0.9;
  const large = to - from > 180 ? 1 : 0;
  const [ax, ay] = polar(r1, from);
  const [bx, by] = polar(r1, to);
  const [cx, cy] = polar(r0, to);
  const [dx, dy] = polar(r0, from);
  const f = (v: number) => v.toFixed(2);
  return `M${f(ax)} ${f(ay)}A${r1} ${r1} 0 ${large} 1 ${f(bx)} ${f(by)}L${f(cx)} ${f(cy)}` + (r0 > 0 ? `A${r0} ${r0} 0 ${large} 0 ${f(dx)} ${f(dy)}Z` : "Z");
}

// The drawing of the ring in its 360 × 360 box: per style the radii, icon sizes and lift, and the SVG paths
// of the sectors. Angles in degrees, 0 straight up, clockwise.
import type { PieStyle } from "./pieSelect";

export interface RingLook {
  inner: number;
  outer: number;
  iconRadius: number;
  iconSize: number;
  lift: number;
  hub: number | null; // the hub circle's radius; the dial has a dead circle instead
}

export const ringCentre = 180;
export const dialDeadRadius = 30;

export function ringLook(style: PieStyle, n: number): RingLook {
  const many = n > 8;
  if (style === "compact") return { inner: 36, outer: 122, iconRadius: 80, iconSize: many ? 26 : 30, lift: 5, hub: 26 };
  if (style === "dial") return { inner: 0, outer: 122, iconRadius: 122, iconSize: many ? 34 : 40, lift: 0, hub: null };
  return { inner: 50, outer: 162, iconRadius: 106, iconSize: many ? 28 : 34, lift: 6, hub: 38 };
}

export function polar(r: number, degrees: number): [number, number] {
  const a = (degrees * Math.PI) / 180;
  return [ringCentre + r * Math.sin(a), ringCentre - r * Math.cos(a)];
}

const fmt = (v: number) => Number(v.toFixed(2));

// Slot i's sector, a 0.9° gap on each side, pushed outwards by `shift`.
export function sectorPath(i: number, n: number, look: RingLook, shift = 0): string {
  const s = 360 / n;
  const a0 = i * s - s / 2 + 0.9;
  const a1 = i * s + s / 2 - 0.9;
  const [sx, sy] = polar(shift, i * s);
  const dx = sx - ringCentre;
  const dy = sy - ringCentre;
  const point = (r: number, a: number) => {
    const [x, y] = polar(r, a);
    return `${fmt(x + dx)} ${fmt(y + dy)}`;
  };
  const large = a1 - a0 > 180 ? 1 : 0;
  return (
    `M${point(look.outer, a0)}A${look.outer} ${look.outer} 0 ${large} 1 ${point(look.outer, a1)}` +
    `L${point(look.inner, a1)}A${look.inner} ${look.inner} 0 ${large} 0 ${point(look.inner, a0)}Z`
  );
}

// Where slot i's icon sits (its centre), lifted when selected.
export function iconCentre(i: number, n: number, look: RingLook, selected: boolean): [number, number] {
  return polar(look.iconRadius + (selected ? look.lift : 0), i * (360 / n));
}

// The width of a name label under an icon on the ring style.
export function labelWidth(look: RingLook, n: number): number {
  return Math.min(84, Math.floor((2 * Math.PI * look.iconRadius) / n) - 8);
}

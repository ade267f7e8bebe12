// Where the ball's menu opens: away from the monitor's nearer edges, anchored beside the disc.
import type { Horizontal, Vertical } from "../../components/popMenu";

export interface Area {
  x: number;
  y: number;
  w: number;
  h: number;
}

// Left of a centre right of the monitor's middle; upwards below 55 % of its height.
export function ballMenuSides(centre: { x: number; y: number }, monitor: Area | null): { h: Horizontal; v: Vertical } {
  if (!monitor) return { h: "left", v: "down" };
  return {
    h: centre.x > monitor.x + monitor.w / 2 ? "left" : "right",
    v: centre.y > monitor.y + monitor.h * 0.55 ? "up" : "down",
  };
}

export function ballMenuAnchor(width: number, height: number, sides: { h: Horizontal; v: Vertical }): { x: number; y: number } {
  return { x: width / 2 + (sides.h === "right" ? 36 : -36), y: height / 2 + (sides.v === "down" ? -28 : 28) };
}

// More than 4 screen pixels from the press starts a drag.
export function startsDrag(press: { x: number; y: number }, now: { x: number; y: number }): boolean {
  return Math.hypot(now.x - press.x, now.y - press.y) > 4;
}

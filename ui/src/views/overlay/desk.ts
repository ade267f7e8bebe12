// Which monitor an overlay shows, what belongs on it, and where the wallpaper lies under it.
import type { MonitorInfo, Settings, WallpaperInfo } from "../../shell/records";
import { clampRange, sane, type Work } from "../dock/dockGeometry";

export function overlayMonitor(monitors: MonitorInfo[], label: string): MonitorInfo | undefined {
  return monitors.find((m) => m.label === label) ?? monitors.find((m) => m.primary);
}

// Fences and cards of a monitor that went away show on the primary one.
export function belongsHere(name: string, monitor: MonitorInfo | undefined, monitors: MonitorInfo[]): boolean {
  if (!monitor) return false;
  if (name === monitor.name) return true;
  return monitor.primary && !monitors.some((m) => m.name === name);
}

// The monitor of that name; the primary one (else the first) when no monitor has that name any more.
export function monitorNamed(monitors: readonly MonitorInfo[], name: string | null | undefined): MonitorInfo | undefined {
  return monitors.find((m) => m.name === name) ?? monitors.find((m) => m.primary) ?? monitors[0];
}

export function dockMonitor(monitors: MonitorInfo[], settings: Settings | undefined): MonitorInfo | undefined {
  return monitorNamed(monitors, settings?.dockMonitor);
}

export function workOf(monitor: MonitorInfo | undefined, windowW: number, windowH: number): Work {
  const work = monitor?.work;
  if (work && work.length === 4 && work.every(Number.isFinite)) return [work[0], work[1], work[2], work[3]];
  return [0, 0, windowW, windowH];
}

export interface WallpaperPlace {
  url: string | null;
  x: number;
  y: number;
  w: number;
  h: number;
  repeat: boolean;
  color: string;
}

// The wallpaper as Windows lays it on this monitor, in the overlay's logical pixels, so frosted cards can
// draw the matching piece of it. A picture of size 0 counts as one with no size.
export function wallpaperPlace(
  wallpaper: WallpaperInfo | null,
  monitor: Pick<MonitorInfo, "w" | "h" | "scale"> | undefined,
  toUrl: (path: string) => string,
): WallpaperPlace | null {
  if (!wallpaper || !monitor) return null;
  const s = sane(monitor.scale);
  const W = monitor.w;
  const H = monitor.h;
  const A = wallpaper.width;
  const B = wallpaper.height;
  if (!wallpaper.path || !(A > 0) || !(B > 0)) {
    return { url: null, x: 0, y: 0, w: W / s, h: H / s, repeat: false, color: wallpaper.color };
  }
  let width = W;
  let height = H;
  const style = wallpaper.style;
  if (style === "fill" || style === "span" || style === "fit") {
    const k = style === "fit" ? Math.min(W / A, H / B) : Math.max(W / A, H / B);
    width = A * k;
    height = B * k;
  } else if (style === "center" || style === "tile") {
    width = A;
    height = B;
  }
  const tile = style === "tile";
  return {
    url: toUrl(wallpaper.path),
    x: tile ? 0 : (W - width) / 2 / s,
    y: tile ? 0 : (H - height) / 2 / s,
    w: width / s,
    h: height / s,
    repeat: tile,
    color: wallpaper.color,
  };
}

// A point in the screen's physical pixels as seen by this overlay, kept within 80 pixels outside it.
export function screenToWindow(
  point: [number, number],
  monitor: Pick<MonitorInfo, "x" | "y" | "scale">,
  windowW: number,
  windowH: number,
): [number, number] {
  const s = sane(monitor.scale);
  const x = (point[0] - monitor.x) / s;
  const y = (point[1] - monitor.y) / s;
  return [Math.min(windowW + 80, Math.max(-80, x)), Math.min(windowH + 80, Math.max(-80, y))];
}

// The monitor holding a physical screen point.
export function monitorAt(monitors: readonly MonitorInfo[], x: number, y: number): MonitorInfo | undefined {
  return monitors.find((m) => x >= m.x && x < m.x + m.w && y >= m.y && y < m.y + m.h);
}

// The point under the pointer on another monitor, in that monitor's logical pixels; null while the pointer is
// over its own monitor or over no monitor.
export function pointOnOtherMonitor(
  own: MonitorInfo,
  monitors: readonly MonitorInfo[],
  pointer: { x: number; y: number },
): { monitor: MonitorInfo; x: number; y: number } | null {
  const s = sane(own.scale);
  const px = own.x + pointer.x * s;
  const py = own.y + pointer.y * s;
  const there = monitorAt(monitors, px, py);
  if (!there || there.label === own.label) return null;
  const ts = sane(there.scale);
  return { monitor: there, x: (px - there.x) / ts, y: (py - there.y) / ts };
}

// Where a box dragged by the pointer lands on another monitor: its top-left keeps the pointer's grab offset
// and stays inside that monitor's work area. Null while the pointer is over its own monitor or no monitor.
export function landingElsewhere(
  own: MonitorInfo,
  monitors: readonly MonitorInfo[],
  pointer: { x: number; y: number },
  grab: { x: number; y: number },
  size: { w: number; h: number },
): { monitor: MonitorInfo; x: number; y: number } | null {
  const point = pointOnOtherMonitor(own, monitors, pointer);
  if (!point) return null;
  const { monitor } = point;
  const ts = sane(monitor.scale);
  const [wx, wy, ww, wh] = workOf(monitor, monitor.w / ts, monitor.h / ts);
  return {
    monitor,
    x: Math.round(clampRange(point.x - grab.x, wx, wx + ww - Math.min(size.w, ww))),
    y: Math.round(clampRange(point.y - grab.y, wy, wy + wh - Math.min(size.h, wh))),
  };
}

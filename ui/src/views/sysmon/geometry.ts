// Where the status card sits on its monitor's work area, and where its ghost lands on another monitor.
import type { Work } from "../dock/dockGeometry";

export interface CardBox {
  x: number;
  y: number;
  width: number;
  maxHeight: number;
}

export const unmeasuredHeight = 480;
const margin = 12;

export function cardWidth(work: Work): number {
  return Math.min(320, Math.max(180, work[2] - 24));
}

export function cardMaxHeight(work: Work, dockReserve: number): number {
  return Math.max(100, work[3] - dockReserve - 24);
}

// The widget's stored position kept inside the work area; the left and top bounds win in a small area.
export function cardBox(work: Work, dockReserve: number, measuredHeight: number, wanted: { x: number; y: number }): CardBox {
  const [wx, wy, ww, wh] = work;
  const width = cardWidth(work);
  const maxHeight = cardMaxHeight(work, dockReserve);
  const height = Math.min(measuredHeight, maxHeight);
  const x = Math.max(wx + margin, Math.min(wx + ww - width - margin, wanted.x));
  const y = Math.max(wy + margin, Math.min(wy + wh - dockReserve - height - margin, wanted.y));
  return { x, y, width, maxHeight };
}

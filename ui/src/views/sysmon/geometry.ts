// Where the status card sits on its monitor's work area. Its size comes from the program's numbers
// (`statusCardLayout`): the fences the program lays out keep clear of exactly this box.
import type { Work } from "../dock/dockGeometry";
import { statusCardLayout } from "../../shell/records.gen";

export interface CardBox {
  x: number;
  y: number;
  width: number;
  height: number;
}

const { width: fullWidth, leastWidth, height: fullHeight, mostOfHeight, leastHeight, inset } = statusCardLayout;

// The widget's stored position kept inside the work area above the dock's band, at most a share of its height high;
// the left and top bounds win in a small area.
export function cardBox(work: Work, dockReserve: number, wanted: { x: number; y: number }): CardBox {
  const [wx, wy, ww, wh] = work;
  const width = Math.min(fullWidth, Math.max(leastWidth, ww - 2 * inset));
  const height = Math.max(leastHeight, Math.min(fullHeight, (wh - dockReserve - 2 * inset) * mostOfHeight));
  const x = Math.max(wx + inset, Math.min(wx + ww - width - inset, wanted.x));
  const y = Math.max(wy + inset, Math.min(wy + wh - dockReserve - height - inset, wanted.y));
  return { x, y, width, height };
}

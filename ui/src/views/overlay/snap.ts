// Snapping a fence being moved to the work area's margins and to the edges of the other fences.
import { clampRange, type Rect, type Work } from "../dock/dockGeometry";
import { titleBarHeight as titleBar } from "../fence/fenceRules";

const margin = 12;
const reach = 10;

// The nearest candidate closer than `reach`; on a tie the earlier one.
function nearest(value: number, candidates: number[]): number {
  let best = value;
  let bestDistance = reach;
  for (const candidate of candidates) {
    const distance = Math.abs(candidate - value);
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

export function snapFence(
  proposal: { x: number; y: number; w: number; h: number },
  work: Work,
  others: Rect[],
  windowW: number,
  windowH: number,
): { x: number; y: number } {
  const { w, h } = proposal;
  const [wx, wy, ww, wh] = work;
  const xs = [wx + margin, wx + ww - w - margin];
  const ys = [wy + margin, wy + wh - h - margin];
  for (const o of others) {
    const right = o.x + o.w;
    const bottom = o.y + o.h;
    xs.push(o.x, right + margin, o.x - w - margin, right - w);
    ys.push(o.y, bottom + margin, o.y - h - margin, bottom - h);
  }
  // The title bar always stays reachable; a fence wider than the window keeps its left edge at 0.
  const x = clampRange(Math.round(nearest(proposal.x, xs)), 0, windowW - w);
  const y = clampRange(Math.round(nearest(proposal.y, ys)), 0, windowH - titleBar);
  return { x, y };
}

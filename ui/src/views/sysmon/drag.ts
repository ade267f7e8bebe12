// The card's drag as a small state machine over pointer positions, so that what a release or a cancel does is
// decided here and tested as a table; the component only carries the results out.
import type { MonitorInfo } from "../../shell/records";
import { landingElsewhere } from "../overlay/desk";
import type { Ghost } from "../overlay/ghost";

export const dragThreshold = 3;

export interface DragStart {
  pointerX: number; // CSS pixels of this page
  pointerY: number;
  cardX: number; // the card's position on its own work area
  cardY: number;
}

export const cardTitle = "系统任务状态";

export type DragOutcome =
  | { kind: "none" }
  | { kind: "move"; x: number; y: number }
  | { kind: "elsewhere"; monitor: string; x: number; y: number };

export function movedEnough(start: DragStart, x: number, y: number): boolean {
  return Math.hypot(x - start.pointerX, y - start.pointerY) >= dragThreshold;
}

// Where the pointer is: over this monitor (the card follows it) or over another one (a ghost goes there).
export function dragTarget(
  start: DragStart,
  x: number,
  y: number,
  own: MonitorInfo,
  monitors: readonly MonitorInfo[],
  size: { w: number; h: number },
): { over: "own"; x: number; y: number } | { over: "other"; monitor: MonitorInfo; ghost: Ghost } {
  const grab = { x: start.pointerX - start.cardX, y: start.pointerY - start.cardY };
  const away = landingElsewhere(own, monitors, { x, y }, grab, size);
  if (!away) return { over: "own", x: start.cardX + (x - start.pointerX), y: start.cardY + (y - start.pointerY) };
  return {
    over: "other",
    monitor: away.monitor,
    ghost: { label: away.monitor.label, kind: "box", x: away.x, y: away.y, w: size.w, h: size.h, title: cardTitle, icon: "" },
  };
}

// A press without movement and a cancelled drag change nothing; a release moves the widget.
export function dragOutcome(
  moved: boolean,
  ended: "release" | "cancel",
  last: ReturnType<typeof dragTarget> | null,
): DragOutcome {
  if (!moved || ended === "cancel" || !last) return { kind: "none" };
  if (last.over === "own") return { kind: "move", x: last.x, y: last.y };
  return { kind: "elsewhere", monitor: last.monitor.name, x: last.ghost.x, y: last.ghost.y };
}

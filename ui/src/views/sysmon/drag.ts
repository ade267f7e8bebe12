// The card's drag as a small state machine over pointer positions, so that what a release or a cancel does is
// decided here and tested as a table; the component only carries the results out.
import { placeInside, type WorkArea } from "./geometry";
import { monitorAt, type CardMonitor } from "./monitors";

export const dragThreshold = 3;

export interface DragStart {
  pointerX: number; // CSS pixels of this page
  pointerY: number;
  cardX: number; // the card's position on its own work area
  cardY: number;
}

export interface Ghost {
  label: string | null;
  kind: "box";
  x: number;
  y: number;
  w: number;
  h: number;
  title: string;
  icon: string;
}

export const cardTitle = "系统任务状态";
export const emptyGhost: Ghost = { label: null, kind: "box", x: 0, y: 0, w: 0, h: 0, title: "", icon: "" };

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
  own: CardMonitor,
  monitors: readonly CardMonitor[],
  size: { w: number; h: number },
): { over: "own"; x: number; y: number } | { over: "other"; monitor: CardMonitor; ghost: Ghost } {
  const physicalX = own.x + x * own.scale;
  const physicalY = own.y + y * own.scale;
  const under = monitorAt(monitors, physicalX, physicalY);
  const cardX = start.cardX + (x - start.pointerX);
  const cardY = start.cardY + (y - start.pointerY);
  if (!under || under.label === own.label) return { over: "own", x: cardX, y: cardY };
  // The card's top-left, carried over with the pointer's grab offset, on the other monitor's logical pixels.
  const localX = (physicalX - under.x) / under.scale - (start.pointerX - start.cardX);
  const localY = (physicalY - under.y) / under.scale - (start.pointerY - start.cardY);
  const placed = placeInside(under.work as WorkArea, localX, localY, size.w, size.h);
  return {
    over: "other",
    monitor: under,
    ghost: { label: under.label, kind: "box", x: placed.x, y: placed.y, w: size.w, h: size.h, title: cardTitle, icon: "" },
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

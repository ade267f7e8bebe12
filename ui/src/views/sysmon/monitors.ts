// The monitors as the snapshot describes them, and which of them shows the status card.
import type { WorkArea } from "./geometry";

export interface CardMonitor {
  name: string;
  label: string;
  x: number;
  y: number;
  w: number;
  h: number;
  scale: number;
  work: WorkArea;
  primary: boolean;
}

export function primaryOf(monitors: readonly CardMonitor[]): CardMonitor | undefined {
  return monitors.find((monitor) => monitor.primary) ?? monitors[0];
}

// The widget's own monitor, or the primary one when no monitor has that name any more.
export function monitorShowing(monitors: readonly CardMonitor[], widgetMonitor: string): CardMonitor | undefined {
  return monitors.find((monitor) => monitor.name === widgetMonitor) ?? primaryOf(monitors);
}

// The monitor whose physical rectangle holds a physical screen point.
export function monitorAt(monitors: readonly CardMonitor[], px: number, py: number): CardMonitor | undefined {
  return monitors.find((m) => px >= m.x && px < m.x + m.w && py >= m.y && py < m.y + m.h);
}

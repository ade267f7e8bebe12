// The run bar's list box on its monitor: at most 440 logical pixels wide and as tall as the work area, with
// the dock's height reserved when the dock sits on the same monitor, so the list never hides behind it.
import type { MonitorInfo, Settings } from "../../shell/records";
import { dockReserve, type Work } from "../dock/dockGeometry";

export const runbarMaxWidth = 440;

// The dock's monitor: the one the setting names, else the primary, else the first.
export function dockMonitor(settings: Settings | undefined, monitors: readonly MonitorInfo[]): MonitorInfo | null {
  const named = settings?.dockMonitor ? monitors.find((m) => m.name === settings.dockMonitor) : undefined;
  return named ?? monitors.find((m) => m.primary) ?? monitors[0] ?? null;
}

export interface ListBox {
  work: Work; // the box in the run bar window's page pixels
  reserve: number; // the dock's height, 0 when the dock is on another monitor
}

export function runbarBox(
  settings: Settings | undefined,
  monitors: readonly MonitorInfo[],
  monitorName: string,
): ListBox | null {
  const monitor = monitors.find((m) => m.name === monitorName);
  if (!monitor) return null;
  const [, , w, h] = monitor.work;
  const dock = dockMonitor(settings, monitors);
  const reserve = dock?.name === monitor.name ? dockReserve(settings, w, h) : 0;
  return { work: [0, 0, Math.min(runbarMaxWidth, w), h], reserve };
}

// The run bar's list box on its monitor: at most 440 logical pixels wide, as tall as the work area, less
// the dock's height when the dock sits on the same monitor, so the list never hides behind it.
import type { MonitorInfo, Settings } from "../../shell/records";
import { dockReserve } from "../dock/dockGeometry";

export const runbarMaxWidth = 440;

// The dock's monitor: the one the setting names, else the primary, else the first.
export function dockMonitor(settings: Settings | undefined, monitors: readonly MonitorInfo[]): MonitorInfo | null {
  const named = settings?.dockMonitor ? monitors.find((m) => m.name === settings.dockMonitor) : undefined;
  return named ?? monitors.find((m) => m.primary) ?? monitors[0] ?? null;
}

export interface ListBox {
  width: number;
  height: number;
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
  return { width: Math.min(runbarMaxWidth, w), height: Math.max(0, h - reserve) };
}

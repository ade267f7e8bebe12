// The guard that keeps anything but a running window (as list_running_windows describes one) out.
import type { RunningWindow } from "../../shell/records";

export type { RunningWindow };

function isRunningWindow(value: unknown): value is RunningWindow {
  if (typeof value !== "object" || value === null) return false;
  const w = value as Record<string, unknown>;
  return (
    typeof w.hwnd === "string" &&
    typeof w.pid === "number" &&
    typeof w.title === "string" &&
    typeof w.appId === "string" &&
    typeof w.appName === "string" &&
    (w.icon === null || typeof w.icon === "string") &&
    typeof w.minimized === "boolean" &&
    typeof w.foreground === "boolean"
  );
}

// The answer's records that have the expected shape, in order.
export function runningWindows(answer: unknown[]): RunningWindow[] {
  return answer.filter(isRunningWindow);
}

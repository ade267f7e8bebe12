// Whether an overlay shows the status card, and with which widget and monitor.
import type { Config, MonitorInfo, Widget } from "../../shell/records";
import { monitorNamed } from "../overlay/desk";

export const statusWidgetKind = "desktop-status";

export interface CardPlacement {
  widget: Widget;
  monitor: MonitorInfo;
}

// The card shows while the setting is on, on the overlay of the widget's monitor (the primary one when that
// monitor is gone).
export function cardPlacement(config: Config | null, monitors: readonly MonitorInfo[], label: string): CardPlacement | null {
  if (!config || config.settings.showDesktopStatus !== true) return null;
  const widget = config.widgets.find((entry) => entry.kind === statusWidgetKind);
  if (!widget) return null;
  const monitor = monitorNamed(monitors, widget.monitor);
  if (!monitor || monitor.label !== label) return null;
  return { widget, monitor };
}

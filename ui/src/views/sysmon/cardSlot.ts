// Whether an overlay shows the status card, and with which widget and monitor.
import type { Config, Widget } from "../../shell/records";
import { monitorShowing, type CardMonitor } from "./monitors";

export const statusWidgetKind = "desktop-status";

export interface CardPlacement {
  widget: Widget;
  monitor: CardMonitor;
}

// The card shows while the setting is on, on the overlay of the widget's monitor (the primary one when that
// monitor is gone).
export function cardPlacement(config: Config | null, monitors: readonly CardMonitor[], label: string): CardPlacement | null {
  if (!config || config.settings.showDesktopStatus !== true) return null;
  const widget = config.widgets.find((entry) => entry.kind === statusWidgetKind);
  if (!widget) return null;
  const monitor = monitorShowing(monitors, typeof widget.monitor === "string" ? widget.monitor : "");
  if (!monitor || monitor.label !== label) return null;
  return { widget, monitor };
}

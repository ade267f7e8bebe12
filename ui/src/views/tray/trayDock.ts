// The copy of the Windows notification area that the dock's tray row draws, as `get_tray_dock` answers it.
export type { TrayDockState, TrayIcon, TraySystemPart } from "../../shell/records";

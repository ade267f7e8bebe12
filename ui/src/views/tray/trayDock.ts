// The copy of the Windows notification area that the dock's tray row draws, as `get_tray_dock` answers it.
export interface TrayIcon {
  key: string;
  tip: string;
  icon: string | null;
  hidden: boolean;
  system: boolean;
}

export type TrayPartKind = "keyboard" | "ime" | "input" | "clock" | "notify" | "quick";

export interface TraySystemPart {
  kind: TrayPartKind;
  tip: string;
  icon: string | null;
  width: number;
  height: number;
}

export interface TrayDockState {
  available: boolean;
  icons: TrayIcon[];
  system: TraySystemPart[];
}

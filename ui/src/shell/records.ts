// The records the commands and events carry. Those with a native field table are generated from it
// (records.gen.ts); the ones below are written by hand: what the page sends, payloads the native side writes
// without a table, and the snapshot's outer object.
export type * from "./records.gen";
import type { Config, DesktopItem, MonitorInfo, Category, WallpaperInfo } from "./records.gen";

export type JsonObject = { [key: string]: unknown };

// One rectangle of a window's input region; `r` rounds its corners.
export type RegionRect = { x: number; y: number; w: number; h: number; r: number; ellipse: boolean };

// The collection window's payload, passed through the native side as the dock gave it.
export type CollectionPayload = JsonObject;

// What the pie or the run bar draws; the run bar's material and side are empty and it has no backdrop.
export interface PiePayload {
  seq: number;
  monitor: string;
  material: string;
  backdrop: string | null;
  side: "" | "left" | "right";
}

// The "state" event and the answer of get_state.
export interface StateSnapshot {
  config: Config | null;
  items: DesktopItem[];
  monitors: MonitorInfo[];
  categories: Category[];
  wallpaper: WallpaperInfo | null;
  ready: boolean;
  canSyncDesktop: boolean;
}

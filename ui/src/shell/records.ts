// The records the commands and events carry. The shell reads only the fields it needs; each subsystem
// that owns a record widens its type here when its views arrive.
export type JsonObject = { [key: string]: unknown };

export interface Settings extends JsonObject {
  accent?: string | null;
  iconSize?: number;
  animSpeed?: number;
  frostBlur?: number;
  reduceEffects?: boolean;
}

export interface Fence extends JsonObject {
  id: string;
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface Widget extends JsonObject {
  id: string;
  x: number;
  y: number;
}

export interface Pin extends JsonObject {
  id: string;
  icon?: string | null;
}

export interface Config extends JsonObject {
  theme: string;
  settings: Settings;
  fences: Fence[];
  widgets: Widget[];
  pins: Pin[];
  fencesVisible: boolean;
}

export interface DesktopItem extends JsonObject {
  id: string;
  icon?: string | null;
}

export type MonitorInfo = JsonObject;
export type WallpaperInfo = JsonObject;
export type RegionRect = { x: number; y: number; w: number; h: number; r: number; ellipse: boolean };
export type ExtraItem = JsonObject;
export type CollectionPayload = JsonObject;
export type PiePayload = JsonObject;
export type SwitcherPayload = JsonObject;

// One application or folder found by search_global; `key` names its row and its icon.
export interface SearchHit {
  key: string;
  name: string;
  path: string;
  kind: "app" | "folder";
  target: string;
  reveal: string | null;
  icon: string | null;
}

export interface SearchResult {
  apps: SearchHit[];
  folders: SearchHit[];
  indexing: boolean;
}

export interface Category {
  id: string;
  name: string;
  order: number;
}

export interface StateSnapshot {
  config: Config | null;
  items: DesktopItem[];
  monitors: MonitorInfo[];
  categories: Category[];
  wallpaper: WallpaperInfo | null;
  ready: boolean;
  canSyncDesktop: boolean;
}

// The records the commands and events carry. The shell reads only the fields it needs; each subsystem
// that owns a record widens its type here when its views arrive.
export type JsonObject = { [key: string]: unknown };

export interface Settings extends JsonObject {
  accent?: string | null;
  iconSize?: number;
  animSpeed?: number;
  frostBlur?: number;
  reduceEffects?: boolean;
  shellMenu?: boolean;
  shellMenuStyled?: boolean;
  shellMenuFold?: boolean;
  shellMenuHidden?: string[];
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
// One of the page's own entries merged into the native Explorer menu; `key` comes back when it is chosen.
export interface ExtraItem {
  key: string;
  label: string;
  disabled: boolean;
  children: ExtraItem[];
}

// One entry of an Explorer context menu as the native side lists it; `icon` is a PNG path.
export interface ShellItem {
  id: number;
  label: string;
  hint: string;
  verb: string;
  icon: string | null;
  disabled: boolean;
  checked: boolean;
  separator: boolean;
  children: ShellItem[];
}

// What the user picked in a native menu: an own entry's key, the shell's rename verb, or neither.
export interface NativeMenuChoice {
  extra: string | null;
  verb: string | null;
}
export type CollectionPayload = JsonObject;
export type PiePayload = JsonObject;
export type SwitcherPayload = JsonObject;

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

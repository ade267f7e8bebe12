// The records the commands and events carry. The shell reads only the fields it needs; each subsystem
// that owns a record widens its type here when its views arrive.
export type JsonObject = { [key: string]: unknown };

export interface LiquidParams {
  amp: number;
  range: number;
  lag: number;
  bounce: number;
  speed: number;
  refract: number;
  glow: number;
  ripple: number;
}

export interface Settings extends JsonObject {
  accent?: string | null;
  iconSize?: number;
  animSpeed?: number;
  frostBlur?: number;
  reduceEffects?: boolean;
  frost?: boolean;
  liquidGlass?: boolean;
  liquidHover?: boolean;
  liquid?: LiquidParams;
  dockMagnify?: boolean;
  dockTray?: boolean;
  dockIconSize?: number;
  dockBottomGap?: number;
  dockMonitor?: string | null;
  showDesktopStatus?: boolean;
  shellMenu?: boolean;
  shellMenuStyled?: boolean;
  shellMenuFold?: boolean;
  shellMenuHidden?: string[];
  autoOrganize?: boolean;
  hideDesktopIcons?: boolean;
  sysmonIntervalMs?: number;
  launchAtStartup?: boolean;
  showBall?: boolean;
  pieMenu?: boolean;
  pieHotkey?: string;
  pieExclude?: string[];
  pieSlots?: number;
  pieItems?: (PieEntry | null)[] | null;
  pieStyle?: string;
  pieColor?: string;
  pieLabels?: boolean;
  pieMaterial?: string;
  pieSize?: number;
  pieRunning?: boolean;
  pieTrigger?: string;
  switcher?: boolean;
  switcherIcon?: number;
}

// One sector of the user's own pie list: a built-in action, a dock pin or a desktop item.
export interface PieEntry {
  kind: string;
  id: string;
}

// Every field may be absent: absent means the settings or the theme decide.
export interface FenceStyle {
  color?: string | null;
  opacity?: number | null;
  radius?: number | null;
  frost?: boolean | null;
  titleColor?: string | null;
  iconSize?: number | null;
  image?: string | null;
  imageOpacity?: number | null;
  imageBlur?: number | null;
}

export interface Fence extends JsonObject {
  id: string;
  title: string;
  category?: string | null;
  monitor: string;
  x: number;
  y: number;
  w: number;
  h: number;
  collapsed: boolean;
  hidden: boolean;
  style: FenceStyle;
  items: string[];
}

export interface Widget extends JsonObject {
  id: string;
  kind?: string;
  monitor?: string;
  x: number;
  y: number;
}

export interface Pin extends JsonObject {
  id: string;
  name: string;
  target: string;
  args: string;
  icon?: string | null;
  missing: boolean;
}

export interface Space extends JsonObject {
  id: string;
  name: string;
  path: string;
  color: string;
  syncSystem?: boolean;
  ownDock?: boolean;
  wallpaper?: string | null;
  scanDrive?: boolean;
}

// One drive of list_drives.
export interface DriveInfo {
  root: string;
  label: string;
  total: number;
  free: number;
  removable: boolean;
  space: string | null;
  suggest: string;
}

// The payload of "space-switched".
export interface SpaceSwitched {
  id: string;
  name: string;
  color: string;
  desktop: string;
  note: string | null;
}

export interface Config extends JsonObject {
  theme: string;
  settings: Settings;
  fences: Fence[];
  widgets: Widget[];
  pins: Pin[];
  fencesVisible: boolean;
  spaces?: Space[];
  activeSpace?: string | null;
  systemDesktop?: string | null;
  ball?: [number, number] | null;
  learned?: Record<string, string>;
}

export interface DesktopItem extends JsonObject {
  id: string;
  path: string;
  name: string;
  kind: string;
  ext: string;
  category: string;
  icon?: string | null;
}

export interface MonitorInfo extends JsonObject {
  name: string;
  label: string;
  x: number;
  y: number;
  w: number;
  h: number;
  scale: number;
  work: [number, number, number, number];
  primary: boolean;
}

export interface WallpaperInfo extends JsonObject {
  path?: string | null;
  width: number;
  height: number;
  style: string;
  color: string;
}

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

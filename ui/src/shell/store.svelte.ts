// The page's mirror of the native state, the fences and widgets this page is moving (which keep their
// geometry against incoming snapshots), the style changes it has not had confirmed yet (which keep their
// keys likewise), and the system's reduced-motion wish. Feature state lives beside its views.
import { SvelteMap, SvelteSet } from "svelte/reactivity";
import type { Category, Config, DesktopItem, FenceStyle, MonitorInfo, StateSnapshot, WallpaperInfo } from "./records";

export function createStore() {
  const fresh = $state({
    config: null as Config | null,
    items: new SvelteMap<string, DesktopItem>(),
    monitors: [] as MonitorInfo[],
    categories: [] as Category[],
    wallpaper: null as WallpaperInfo | null,
    ready: false,
    canSyncDesktop: true,
    busy: new SvelteSet<string>(),
    styleEdits: new Map<string, Partial<FenceStyle>>(),
    prefersReducedMotion: false,
  });
  return fresh;
}

export const store = createStore();

export type Store = typeof store;

// A fence or widget that this page is moving keeps the geometry under the pointer, and a fence whose style
// this page changed keeps the changed keys until the native side has answered for them.
export function applySnapshot(snapshot: StateSnapshot, target: Store = store): void {
  const incoming = snapshot.config;
  for (const fence of incoming?.fences ?? []) {
    const edits = target.styleEdits.get(fence.id);
    if (edits) fence.style = { ...fence.style, ...edits };
  }
  if (target.config && incoming && target.busy.size > 0) {
    for (const fence of incoming.fences) {
      const local = target.config.fences.find((f) => f.id === fence.id);
      if (target.busy.has(fence.id) && local) Object.assign(fence, { x: local.x, y: local.y, w: local.w, h: local.h });
    }
    for (const widget of incoming.widgets) {
      const local = target.config.widgets.find((w) => w.id === widget.id);
      if (target.busy.has(widget.id) && local) Object.assign(widget, { x: local.x, y: local.y });
    }
  }
  target.config = incoming;
  target.items = new SvelteMap(snapshot.items.map((item) => [item.id, item]));
  target.monitors = snapshot.monitors;
  target.categories = snapshot.categories;
  target.wallpaper = snapshot.wallpaper;
  target.ready = snapshot.ready;
  target.canSyncDesktop = snapshot.canSyncDesktop;
}

// An "icons" event: every key naming an item or a top-level pin gives it its cached picture.
export function applyIcons(icons: Record<string, string>, target: Store = store): void {
  for (const [key, path] of Object.entries(icons)) {
    const item = target.items.get(key);
    if (item) target.items.set(key, { ...item, icon: path });
    const pin = target.config?.pins.find((p) => p.id === key);
    if (pin) pin.icon = path;
  }
}

// What the dock hands to the collection window: the panel's place in the window and how it looks.
import type { WallpaperPlace } from "../overlay/desk";

// The panel's place in its page (logical pixels) and its look.
export interface PanelLook {
  x: number;
  y: number;
  w: number;
  h: number;
  bridge: number;
  originX: number;
  wp: WallpaperPlace | null;
  liquid: boolean;
  frost: boolean;
  hint: string | null;
  focusSearch: boolean;
}

export interface CollectionPayload extends PanelLook {
  seq: number;
  fromPreview: boolean;
}

// The payload, or null when a required number is missing.
export function readPayload(value: unknown): CollectionPayload | null {
  if (!value || typeof value !== "object") return null;
  const p = value as Record<string, unknown>;
  const numbers = ["seq", "x", "y", "w", "h"] as const;
  if (!numbers.every((key) => typeof p[key] === "number")) return null;
  return {
    seq: p.seq as number,
    x: p.x as number,
    y: p.y as number,
    w: p.w as number,
    h: p.h as number,
    bridge: typeof p.bridge === "number" ? p.bridge : 14,
    originX: typeof p.originX === "number" ? p.originX : (p.w as number) / 2,
    wp: (p.wp as WallpaperPlace | null | undefined) ?? null,
    liquid: p.liquid !== false,
    frost: p.frost !== false,
    hint: typeof p.hint === "string" ? p.hint : null,
    focusSearch: p.focusSearch === true,
    fromPreview: p.fromPreview === true,
  };
}

// A payload fetched after start-up replaces the current one only when it is not older.
export function takesStored(current: CollectionPayload | null, stored: CollectionPayload | null): boolean {
  return !!stored && (!current || current.seq <= stored.seq);
}

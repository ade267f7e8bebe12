// Where a dialog on still glass above the dock stands and how its glass is drawn: `y` is its bottom edge,
// `wp` the wallpaper under it for the frosted copy.
import type { WallpaperPlace } from "../overlay/desk";

export interface GlassFrame {
  x: number;
  y: number;
  w: number;
  h: number;
  wp: WallpaperPlace | null;
  liquid: boolean;
  frost: boolean;
}

// The theme: the table of themes, the frost strength token and the tokens set from the settings.
import type { Config } from "./records";

export interface Theme {
  id: string;
  name: string;
  description: string;
  preview: { background: string; title: string; text: string; accent: string; border: string };
}

// The accent when the settings choose none, as the shared style sheet's root sets it.
export const defaultAccent = "#ffffff";

export const themes: Theme[] = [
  {
    id: "minimal",
    name: "极简线框",
    description: "几乎无底色，只保留细线框",
    preview: {
      background: "rgba(0,0,0,.14)",
      title: "transparent",
      text: "#ffffff",
      accent: "#ffffff",
      border: "rgba(255,255,255,.45)",
    },
  },
];

// 0.150 at 0, 1.000 at 50, 2.500 at 100; values outside 0..100 are clamped.
export function frostK(frostBlur: number): string {
  const n = Math.min(100, Math.max(0, frostBlur));
  const k = n <= 50 ? 0.15 + (0.85 * n) / 50 : 1 + (1.5 * (n - 50)) / 50;
  return k.toFixed(3);
}

export function applyTheme(config: Config, root: HTMLElement = document.documentElement): void {
  root.dataset.theme = themes.some((t) => t.id === config.theme) ? config.theme : "minimal";
  const { accent, iconSize, animSpeed } = config.settings;
  if (accent) root.style.setProperty("--accent", accent);
  else root.style.removeProperty("--accent");
  root.style.setProperty("--icon-size", `${iconSize || 48}px`);
  // CSS durations divide by it; a stored value out of the slider's range is read within it.
  root.style.setProperty("--anim-speed", String(Math.min(2, Math.max(0.5, animSpeed || 1))));
}

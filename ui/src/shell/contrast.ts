// Colour contrast as WCAG 2 measures it, for the colours a page chooses while it runs: whether a ring or a
// text stands out from a surface that may be translucent over an unknown backdrop.

// Channels 0..255, alpha 0..1.
export interface Rgba {
  r: number;
  g: number;
  b: number;
  a: number;
}

const black: Rgba = { r: 0, g: 0, b: 0, a: 1 };
const white: Rgba = { r: 255, g: 255, b: 255, a: 1 };

function hexColour(hex: string): Rgba | null {
  if (!/^[0-9a-f]+$/i.test(hex) || ![3, 4, 6, 8].includes(hex.length)) return null;
  const pairs = hex.length <= 4 ? [...hex].map((digit) => digit + digit) : hex.match(/../g)!;
  const [r, g, b, a = 255] = pairs.map((pair) => parseInt(pair, 16));
  return { r: r!, g: g!, b: b!, a: a / 255 };
}

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa", "rgb(…)" and "rgba(…)" with commas or spaces; null for anything else.
export function parseColour(text: string): Rgba | null {
  const trimmed = text.trim();
  if (trimmed.startsWith("#")) return hexColour(trimmed.slice(1));
  const call = trimmed.match(/^rgba?\(([^)]*)\)$/i);
  if (!call) return null;
  const parts = call[1]!.split(/[\s,/]+/).filter(Boolean);
  if (parts.length < 3 || parts.length > 4) return null;
  const value = (part: string, scale: number) =>
    part.endsWith("%") ? (Number(part.slice(0, -1)) / 100) * scale : Number(part);
  const [r, g, b] = parts.slice(0, 3).map((part) => value(part, 255));
  const a = parts[3] === undefined ? 1 : value(parts[3], 1);
  const colour = { r: r!, g: g!, b: b!, a };
  return Object.values(colour).every(Number.isFinite) ? colour : null;
}

// `top` laid over `bottom` (source-over, in sRGB as the browser blends).
export function over(top: Rgba, bottom: Rgba): Rgba {
  const a = top.a + bottom.a * (1 - top.a);
  if (a === 0) return { r: 0, g: 0, b: 0, a: 0 };
  const mix = (t: number, b: number) => (t * top.a + b * bottom.a * (1 - top.a)) / a;
  return { r: mix(top.r, bottom.r), g: mix(top.g, bottom.g), b: mix(top.b, bottom.b), a };
}

export function luminance(colour: Rgba): number {
  const linear = (channel: number) => {
    const c = channel / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

function ratio(a: number, b: number): number {
  return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
}

export function contrastRatio(a: Rgba, b: Rgba): number {
  return ratio(luminance(a), luminance(b));
}

// The lowest contrast of `ink` drawn on `surface`, over any grey from black to white showing through it.
export function worstContrast(ink: Rgba, surface: Rgba): number {
  const onBlack = luminance(over(ink, over(surface, black)));
  const onWhite = luminance(over(ink, over(surface, white)));
  const dark = luminance(over(surface, black));
  const light = luminance(over(surface, white));
  // An ink between the two extremes matches some backdrop exactly.
  if (onBlack >= dark && onWhite <= light) return 1;
  return Math.min(ratio(onBlack, dark), ratio(onWhite, light));
}

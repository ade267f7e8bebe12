// The letter tile that stands in for a missing icon: its letter and the hue it is drawn in, both from the
// name, so one name always looks the same.
export function tileLetter(name: string): string {
  // The first code point, not the first UTF-16 unit, without splitting the whole name.
  const first = name.trim().codePointAt(0);
  return first === undefined ? "?" : String.fromCodePoint(first).toUpperCase();
}

export function tileHue(name: string): number {
  let h = 0;
  for (const ch of name) h = (h * 31 + ch.charCodeAt(0)) % 360;
  return h;
}

// The tile's size and hue as the two custom properties the shared tile style draws from: a view drawing
// thousands of tiles as plain markup sets one short attribute each and looks exactly like the component.
export function tileStyle(name: string, size: number): string {
  return `--tile-size:${size}px;--tile-hue:${tileHue(name)}`;
}

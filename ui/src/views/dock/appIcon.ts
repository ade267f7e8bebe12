// The letter tile that stands in for a missing icon: its letter and the hue it is drawn in, both from the
// name, so one name always looks the same.
export function tileLetter(name: string): string {
  const first = [...name.trim()][0];
  return first ? first.toUpperCase() : "?";
}

export function tileHue(name: string): number {
  let h = 0;
  for (const ch of name) h = (h * 31 + ch.charCodeAt(0)) % 360;
  return h;
}

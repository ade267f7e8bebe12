// The outline another overlay draws while a fence or an item is dragged across to its monitor.
export interface Ghost {
  label: string | null;
  kind: "item" | "box";
  x: number;
  y: number;
  w: number;
  h: number;
  title: string;
  icon: string;
}

export const emptyGhost: Ghost = { label: null, kind: "box", x: 0, y: 0, w: 0, h: 0, title: "", icon: "" };

export function sameGhost(a: Ghost | null, b: Ghost | null): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

// The drawings of the shared icons: one stroked path each on a 24-unit grid.
export const glyphs = {
  grid: "M4 4h6v6H4zM14 4h6v6h-6zM4 14h6v6H4zM14 14h6v6h-6z",
  plus: "M12 5v14M5 12h14",
  eye: "M2 12s3.5-7 10-7 10 7 10 7-3.5 7-10 7S2 12 2 12zM12 9a3 3 0 1 0 0 6 3 3 0 0 0 0-6z",
  eyeOff: "M3 3l18 18M10.6 6.1A10 10 0 0 1 12 6c6.5 0 10 6 10 6a17 17 0 0 1-3.1 3.9M6.6 6.6C3.7 8.4 2 12 2 12s3.5 6 10 6a9.7 9.7 0 0 0 5.4-1.6M9.9 9.9a3 3 0 0 0 4.2 4.2",
  widget: "M4 4h16v10H4zM8 18h8M12 14v4",
  clock: "M12 3a9 9 0 1 0 0 18 9 9 0 0 0 0-18zM12 7v5l3 2",
  chip: "M7 7h10v10H7zM10 3v4M14 3v4M10 17v4M14 17v4M3 10h4M3 14h4M17 10h4M17 14h4",
  magic: "M4 20L16 8M14 4v3M19 9h3M18 4l-2 2M12 2v1M20 14v2",
  refresh: "M20 11a8 8 0 0 0-14.6-4.5L4 8M4 4v4h4M4 13a8 8 0 0 0 14.6 4.5L20 16M20 20v-4h-4",
  palette: "M12 3a9 9 0 1 0 0 18c1.1 0 2-.9 2-2 0-1.1.9-2 2-2h2a3 3 0 0 0 3-3c0-6-4-11-9-11zM7.5 11h.01M10 7h.01M15 7h.01",
  settings: "M12 9a3 3 0 1 0 0 6 3 3 0 0 0 0-6zM19 12l2-1.5-2-3.5-2.4.7-1.6-1-.5-2.7h-4l-.5 2.7-1.6 1L6 7 4 10.5 6 12l-2 1.5L6 17l2.4-.7 1.6 1 .5 2.7h4l.5-2.7 1.6-1L19 17l2-3.5z",
  power: "M12 3v9M6.3 6.3a8 8 0 1 0 11.4 0",
  chevron: "M9 6l6 6-6 6",
  check: "M5 12.5l4.5 4.5L19 7",
  edit: "M4 20h4L19 9l-4-4L4 16zM13.5 6.5l4 4",
  trash: "M4 7h16M9 7V4h6v3M6 7l1 13h10l1-13",
  collapse: "M6 15l6-6 6 6",
  expand: "M6 9l6 6 6-6",
  sort: "M7 4v16M4 7l3-3 3 3M17 20V4M14 17l3 3 3-3",
  brush: "M18 3l3 3-9 9-3-3zM9 12c-3 0-5 2-5 5 0 1.5-1 3-1 3s5 0 7-2c1.5-1.5 2-3 2-3",
  folder: "M3 6h6l2 2h10v11H3z",
  open: "M14 4h6v6M20 4l-9 9M18 14v6H4V6h6",
  info: "M12 3a9 9 0 1 0 0 18 9 9 0 0 0 0-18zM12 11v6M12 7.5h.01",
  move: "M12 3v18M3 12h18M12 3l-3 3M12 3l3 3M12 21l-3-3M12 21l3-3M3 12l3-3M3 12l3 3M21 12l-3-3M21 12l-3 3",
  restore: "M4 12a8 8 0 1 0 2.3-5.7L4 8.6M4 4v4.6h4.6M12 8v4l3 2",
  desktop: "M3 4h18v12H3zM8 20h8M12 16v4",
  close: "M6 6l12 12M18 6L6 18",
  minus: "M5 12h14",
  search: "M11 4a7 7 0 1 0 0 14 7 7 0 0 0 0-14zM20 20l-4-4",
  pin: "M9 3h6l-1 6 4 4H6l4-4zM12 13v8",
  unpin: "M3 3l18 18M9 3h6l-1 6 4 4h-5M9.5 9.5L6 13h6M12 13v8",
  warn: "M12 3l10 18H2zM12 10v5M12 18h.01",
  wifi: "M2 8.5a15 15 0 0 1 20 0M5 12a10 10 0 0 1 14 0M8.5 15.5a5 5 0 0 1 7 0M12 19h.01",
  volume: "M4 9h4l5-4v14l-5-4H4zM16.5 8.5a5 5 0 0 1 0 7M19 6a8.5 8.5 0 0 1 0 12",
  dots: "M5 12h.01M12 12h.01M19 12h.01",
  wave: "M2 12c2-4 4-4 6 0s4 4 6 0 4-4 6 0 2 2 2 2",
} as const;

export type GlyphName = keyof typeof glyphs;

export function glyphPath(name: string): string | undefined {
  return Object.hasOwn(glyphs, name) ? glyphs[name as GlyphName] : undefined;
}

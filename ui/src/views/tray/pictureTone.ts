// Whether a notification-area picture is light, dark or coloured, from its opaque pixels. Windows draws
// some system pictures for a light taskbar; those dark ones are inverted so they stay visible on the glass.
export type Tone = "light" | "dark" | "colour";

// `rgba` holds 4 bytes per pixel; pixels less than half opaque do not count.
export function pictureTone(rgba: ArrayLike<number>): Tone {
  let count = 0;
  let luminance = 0;
  let chroma = 0;
  for (let i = 0; i + 3 < rgba.length; i += 4) {
    if (rgba[i + 3]! < 128) continue;
    const r = rgba[i]!;
    const g = rgba[i + 1]!;
    const b = rgba[i + 2]!;
    count += 1;
    luminance += 0.299 * r + 0.587 * g + 0.114 * b;
    chroma += Math.max(r, g, b) - Math.min(r, g, b);
  }
  if (count === 0) return "colour";
  if (chroma / count > 40) return "colour";
  const mean = luminance / count;
  if (mean > 150) return "light";
  if (mean < 100) return "dark";
  return "colour";
}

const limit = 300;

// Each picture is analysed once per page; `analyse` returns null while it cannot tell yet.
export function createToneCache(analyse: (url: string) => Promise<Tone | null>) {
  const tones = new Map<string, Tone>();
  const pending = new Set<string>();
  return {
    // Until analysed a picture counts as colour, which draws it unchanged.
    get(url: string): Tone {
      return tones.get(url) ?? "colour";
    },
    async learn(url: string): Promise<Tone | null> {
      if (tones.has(url) || pending.has(url)) return null;
      pending.add(url);
      try {
        const tone = await analyse(url);
        if (tone === null) return null;
        if (tones.size >= limit) tones.clear();
        tones.set(url, tone);
        return tone;
      } finally {
        pending.delete(url);
      }
    },
  };
}

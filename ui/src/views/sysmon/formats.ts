// How the status card writes its figures. "—" stands for a figure the machine did not give.
export const missing = "—";

export type BarLevel = "" | "warm" | "hot";

const known = (value: number | null | undefined): value is number =>
  typeof value === "number" && Number.isFinite(value);

export function formatPercent(value: number | null | undefined): string {
  return known(value) ? `${Math.round(value)}%` : missing;
}

export function formatTemperature(value: number | null | undefined): string {
  return known(value) ? `${Math.round(value)}°C` : missing;
}

export function formatClock(mhz: number | null | undefined): string {
  if (!known(mhz)) return missing;
  return mhz >= 1000 ? `${(mhz / 1000).toFixed(2)} GHz` : `${Math.round(mhz)} MHz`;
}

export function gigabytes(bytes: number): string {
  return (bytes / 1024 ** 3).toFixed(1);
}

export function formatProcessMemory(bytes: number): string {
  return `${Math.round(bytes / 1024 ** 2)} MB`;
}

// "used / total GB", or none when the total is unknown.
export function formatUsedOfTotal(used: number | null | undefined, total: number | null | undefined): string | null {
  if (!known(total) || total <= 0) return null;
  return `${gigabytes(known(used) ? used : 0)} / ${gigabytes(total)} GB`;
}

// The bar's fill (0..1) and colour level for a percentage.
export function barFill(percent: number | null | undefined): number {
  return known(percent) ? Math.min(1, Math.max(0, percent / 100)) : 0;
}

export function barLevel(percent: number | null | undefined): BarLevel {
  if (!known(percent)) return "";
  if (percent >= 85) return "hot";
  return percent >= 60 ? "warm" : "";
}

// The processor's marketing name without its marks and filler words; the full name stays in the tooltip.
export function cleanCpuName(name: string): string {
  return name
    .replace(/\((?:R|TM)\)/gi, "")
    .replace(/with Radeon Graphics/gi, "")
    .replace(/\b\d+-Core\b/gi, "")
    .replace(/\b(?:CPU|Processor)\b/gi, "")
    .replace(/\s+/g, " ")
    .trim();
}

// The interval the sampler really waits: the stored value bounded where it is used, as the native side
// does, so neither a stored 0 nor a huge value reaches the footer or the stale threshold.
export function samplingInterval(storedMs: number | null | undefined): number {
  const stored = known(storedMs) ? storedMs : 1000;
  return Math.min(10_000, Math.max(500, stored));
}

export function staleAfter(storedMs: number | null | undefined): number {
  return Math.max(5000, 3 * samplingInterval(storedMs));
}

export function isStale(lastArrival: number | null, now: number, storedMs: number | null | undefined): boolean {
  return lastArrival !== null && now - lastArrival > staleAfter(storedMs);
}

export function refreshNote(storedMs: number | null | undefined): string {
  const seconds = samplingInterval(storedMs) / 1000;
  return `每 ${seconds} 秒刷新 · 任务摘要最快 2 秒更新`;
}

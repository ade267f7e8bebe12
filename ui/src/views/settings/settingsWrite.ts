// A control's change of one setting: the store takes the new record at once, and the whole record goes
// to the native side, whose stored (normalised) values come back with the next "state".
import { api } from "../../shell/bridge";
import { reportFailure } from "../../shell/errors";
import type { Settings } from "../../shell/records";
import { store } from "../../shell/store.svelte";

export function writeSettings(next: Settings): void {
  if (!store.config) return;
  store.config.settings = next;
  api.updateSettings(next).catch(reportFailure("无法保存设置"));
}

export function writeSetting<K extends keyof Settings>(key: K, value: Settings[K]): void {
  const settings = store.config?.settings;
  if (settings) writeSettings({ ...settings, [key]: value });
}

export function clamp(value: number | undefined, min: number, max: number, fallback: number): number {
  const v = typeof value === "number" && Number.isFinite(value) ? value : fallback;
  return Math.min(max, Math.max(min, v));
}

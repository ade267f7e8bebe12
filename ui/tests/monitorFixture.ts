// A full-HD monitor record for page tests; `extra` overrides any field.
import type { MonitorInfo } from "../src/shell/records";

export const monitor = (name: string, label: string, primary: boolean, extra: Partial<MonitorInfo> = {}): MonitorInfo => ({
  name,
  label,
  x: 0,
  y: 0,
  w: 1920,
  h: 1080,
  scale: 1,
  work: [0, 0, 1920, 1032],
  primary,
  ...extra,
});

// The switcher's payload as the native side sends it with "switcher-open" and answers get_switcher_state,
// checked before it is used.
import type { SwitcherPayload } from "../../shell/records";

export type { SwitcherPayload };

export function asSwitcherPayload(value: unknown): SwitcherPayload | null {
  if (typeof value !== "object" || value === null) return null;
  const p = value as Record<string, unknown>;
  if (typeof p.seq !== "number" || typeof p.monitor !== "string" || typeof p.material !== "string") return null;
  if (p.backdrop !== null && typeof p.backdrop !== "string") return null;
  if (typeof p.reverse !== "boolean" || typeof p.sticky !== "boolean" || typeof p.moves !== "number") return null;
  return {
    seq: p.seq,
    monitor: p.monitor,
    material: p.material,
    backdrop: p.backdrop,
    reverse: p.reverse,
    sticky: p.sticky,
    moves: p.moves,
  };
}

// Which slot lies under the pointer, and what the hub says. The native side reports the pointer as an
// offset from the disc's centre in logical pixels; the page turns it into a slot here, in the 100 % disc's
// own pixels, so the pie, the settings preview and the editor all pick slots by the same rule.
import type { PieSlot } from "./pieSlots";

export type PieStyle = "ring" | "compact" | "dial";

export function pieStyle(text: string | undefined): PieStyle {
  return text === "compact" || text === "dial" ? text : "ring";
}

// The disc's outer radius at 100 %: beyond it a pointer cancels.
export function outerRadius(style: PieStyle): number {
  return style === "compact" ? 130 : style === "dial" ? 152 : 170;
}

// The dead centre, where nothing is selected.
export function deadRadius(style: PieStyle): number {
  return style === "ring" ? 44 : 30;
}

// The slot index under the offset (x, y) at scale k (pieSize / 100), or null for the centre and the outside.
export function slotAt(x: number, y: number, k: number, style: PieStyle, n: number): number | null {
  if (!Number.isFinite(x) || !Number.isFinite(y) || !(k > 0) || n <= 0) return null;
  const px = x / k;
  const py = y / k;
  const distance = Math.hypot(px, py);
  if (distance > outerRadius(style) || distance < deadRadius(style)) return null;
  const angle = ((Math.atan2(px, -py) * 180) / Math.PI + 360) % 360;
  return Math.round(angle / (360 / n)) % n;
}

// A target of the running list under the pointer: a group, a window chip of a group, or the "more" pill.
export type RunTarget = { kind: "app"; group: number } | { kind: "win"; group: number; chip: number } | { kind: "more" };

export interface HubInputs {
  failure: string | null;
  runTarget: RunTarget | null;
  runName: string | null; // the group's name or the chip's title for a run target
  slot: PieSlot | null;
}

export interface HubText {
  text: string;
  dimmed: boolean;
}

export function hubText({ failure, runTarget, runName, slot }: HubInputs): HubText {
  if (failure) return { text: failure, dimmed: false };
  if (runTarget?.kind === "more") return { text: "Alt+Tab 切换", dimmed: false };
  if (runTarget) return { text: runName ?? "", dimmed: false };
  if (slot) return { text: slot.name, dimmed: false };
  return { text: "取消", dimmed: true };
}

// The failure a missing pin shows in the hub instead of launching.
export function missingPinText(name: string): string {
  return `「${name}」的启动目标已失效，请在底栏右键修改`;
}

// The rules of the space views as plain functions: drive letters, default names and colours, sizes, the
// picker's and editor's boxes, the editor's warnings and the wheel's throttle. The components only draw them.
import type { DriveInfo, Space } from "../../shell/records";
import { clampRange, type Rect, type Work } from "../dock/dockGeometry";

export const palette = ["#3d6bff", "#e0832f", "#1f9d6b", "#c2459a", "#8a6bd6", "#d14b4b"] as const;
export const systemColour = "#6b7390";
export const spaceLimit = 9;
export const wheelInterval = 450;

// The first character of the space's folder (or of the real Desktop for the system space), upper-cased.
export function driveLetter(space: Pick<Space, "path"> | undefined, systemDesktop: string | null | undefined): string {
  const path = space?.path || systemDesktop || "";
  return path.charAt(0).toUpperCase();
}

// The drive a folder lies on: the listed drive whose root is the folder's first three characters.
export function driveOf(drives: DriveInfo[] | null, path: string): DriveInfo | undefined {
  const root = path.slice(0, 3).toUpperCase();
  return drives?.find((d) => d.root === root);
}

// The name offered for the space added after `others` spaces besides the system space.
export function defaultSpaceName(others: number, letter: string): string {
  if (others === 0) return "工作";
  if (others === 1) return "生活";
  return `${letter} 盘`;
}

export function paletteColour(others: number): string {
  return palette[((others % palette.length) + palette.length) % palette.length] ?? palette[0];
}

// Bytes in whole gigabytes, or terabytes with one decimal from 1000 GB on.
export function sizeText(bytes: number): string {
  const gb = bytes / 2 ** 30;
  if (gb >= 1000) return `${(bytes / 2 ** 40).toFixed(1)} TB`;
  return `${Math.round(gb)} GB`;
}

export function usedFraction(drive: DriveInfo): number {
  return drive.total > 0 ? Math.min(1, Math.max(0, (drive.total - drive.free) / drive.total)) : 0;
}

export const pickerWidth = 300;

// The picker's height: 46 + 58 per space (+ 10 + 36 per drive without a space) + 44.
export function pickerHeight(spaces: number, freeDrives: number): number {
  return 46 + 58 * spaces + (freeDrives > 0 ? 10 + 36 * freeDrives : 0) + 44;
}

// The picker's left edge (the capsule's minus 12, 12 inside the work area) and bottom edge (12 above the dock).
export function pickerPlace(work: Work, barTop: number, capsuleLeft: number): { x: number; bottom: number } {
  const [wx, , ww] = work;
  return { x: clampRange(capsuleLeft - 12, wx + 12, wx + ww - 12 - pickerWidth), bottom: barTop - 12 };
}

// The editor: at most 380 by 420, its left edge at the picker's, its bottom 14 above the dock.
export function editorRect(work: Work, barTop: number, pickerLeft: number): Rect {
  const [wx, wy, ww, wh] = work;
  const w = Math.max(0, Math.min(380, ww - 24));
  const h = Math.max(0, Math.min(420, wh - 24));
  const x = clampRange(pickerLeft, wx + 12, wx + ww - 12 - w);
  const bottom = Math.max(wy + 12 + h, barTop - 14);
  return { x, y: bottom - h, w, h };
}

// A letter, a colon and an optional backslash: the whole drive.
export function isDriveRootText(folder: string): boolean {
  return /^[A-Za-z]:\\?$/.test(folder.trim());
}

// Warnings under the editor's folder field; only while the Desktop is to follow the space.
export function folderWarnings(folder: string, sync: boolean): string[] {
  if (!sync) return [];
  const out: string[] = [];
  if (/[^\x20-\x7e]/.test(folder)) {
    out.push("路径里有中文等非英文字符，个别老软件“保存到桌面”时可能出错，建议用英文文件夹名");
  }
  if (isDriveRootText(folder)) out.push("盘根目录不能当 Windows 桌面，需关掉下面的“让 Windows 桌面也指向这里”");
  return out;
}

// The text after the last slash or backslash.
export function fileNameOf(path: string): string {
  return path.split(/[\\/]/).pop() ?? path;
}

// Accepts a wheel turn at most every `wheelInterval` ms, never while a switch runs or with fewer than 2 spaces.
export function createWheelGate(now: () => number) {
  let last = -Infinity;
  return (spaces: number, busy: boolean): boolean => {
    if (busy || spaces < 2 || now() - last < wheelInterval) return false;
    last = now();
    return true;
  };
}

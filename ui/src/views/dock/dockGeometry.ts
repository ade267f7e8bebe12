// Where the dock and everything it opens lie, in the overlay's logical pixels. The overlay keeps its
// reserve from it, the bar lays itself out by it, and the collection hand-off places its panel and window
// by it, so the three can never disagree.
import type { MonitorInfo, Settings } from "../../shell/records";
import { dockReserveLayout } from "../../shell/records.gen";
import { widestBell } from "./pinDrag";

export type Work = [x: number, y: number, w: number, h: number];

const sideMargin = 10;
const slotGap = 10;
const separatorSlot = 1 + 10;
export const trayBand = dockReserveLayout.trayBand;
export const panelBridge = 14;

// A range whose upper end fell below its lower end (a window too small for what it holds) keeps the lower.
export function clampRange(value: number, low: number, high: number): number {
  if (high < low) return low;
  return Math.min(high, Math.max(low, value));
}

// A scale of 0, below or not a number would collapse every conversion; such a monitor counts as 1.
export function sane(scale: number | undefined): number {
  return scale !== undefined && Number.isFinite(scale) && scale > 0 ? scale : 1;
}

export interface DockInputs {
  settings: Settings | undefined;
  work: Work;
  // The tray row draws in a band above the slots only while it is shown; the setting alone does not
  // make a row appear. The reserve follows the setting instead (see `dockReserve`).
  trayShown: boolean;
  reducedEffects: boolean;
  pinCount: number;
  spaceName: string;
}

export interface DockSizes {
  icon: number;
  inner: number;
  tray: number;
  height: number;
  gap: number;
  spaceButton: number;
  overflow: boolean;
  pinGroupMax: number;
  magnify: number;
  magnifyActive: boolean;
  reserve: number;
}

// The dock's numbers are the program's own (`dockReserveLayout`), which places fences clear of the reserve.
export function iconSizeFor(settings: Settings | undefined, workWidth: number): number {
  const { leastIcon, mostIcon, defaultIcon, widthKept, iconsAcross } = dockReserveLayout;
  const wanted = settings?.dockIconSize || defaultIcon;
  return Math.max(leastIcon, Math.min(mostIcon, wanted, Math.floor((workWidth - widthKept) / iconsAcross)));
}

// The bar's height without the tray band: its icons and their padding.
function barInner(icon: number): number {
  return icon + dockReserveLayout.barPadding;
}

export function bottomGapFor(settings: Settings | undefined, workHeight: number, inner: number): number {
  const { defaultBottomGap, mostBottomGap, heightKept } = dockReserveLayout;
  const wanted = settings?.dockBottomGap ?? defaultBottomGap;
  return Math.min(Math.max(0, wanted), mostBottomGap, Math.max(0, workHeight - inner - heightKept));
}

// The setting that puts the notification area into the dock.
export function trayDockOn(settings: Settings | undefined): boolean {
  return settings?.dockTray === true;
}

// The room kept free above the bottom of the dock's monitor. It counts the tray band whenever the setting
// is on, even before the first copy of the notification area arrives, so that what sits above the dock
// does not jump when the row appears or is briefly missing.
export function dockReserve(settings: Settings | undefined, workWidth: number, workHeight: number): number {
  const inner = barInner(iconSizeFor(settings, workWidth));
  const tray = trayDockOn(settings) ? trayBand : 0;
  return inner + bottomGapFor(settings, workHeight, inner) + dockReserveLayout.aboveBar + tray;
}

// Wide characters (code above 255) count 1, others 0.6.
export function spaceButtonWidth(name: string, icon: number): number {
  let n = 0;
  for (const ch of name) n += (ch.codePointAt(0) ?? 0) > 255 ? 1 : 0.6;
  return Math.round(Math.max(1.5 * icon, Math.min(2.9 * icon, 0.54 * icon + 38 + 13.5 * n)));
}

// The magnify factor the bar can afford. Under the tray row an icon grows only into the slot row's top margin,
// so that it never reaches into the row; and the glass, grown around the pointer, stays inside the work area,
// so a nearly full bar magnifies less. `spare` is the work area's width beyond the resting row.
function affordableMagnify(wanted: number, icon: number, inner: number, trayShown: boolean, spare: number): number {
  if (wanted <= 1) return 1;
  const underTray = trayShown ? 1 + (inner - icon) / 2 / icon : wanted;
  const insideWork = 1 + Math.max(0, spare) / (icon * widestBell);
  return Math.min(wanted, underTray, insideWork);
}

export function dockSizes(input: DockInputs): DockSizes {
  const [, , workW, workH] = input.work;
  const icon = iconSizeFor(input.settings, workW);
  const inner = barInner(icon);
  const tray = input.trayShown ? trayBand : 0;
  const gap = bottomGapFor(input.settings, workH, inner);
  const spaceButton = spaceButtonWidth(input.spaceName, icon);
  const fixed = 2 * sideMargin + 3 * icon + spaceButton + 3 * slotGap + 2 * separatorSlot;
  const room = Math.max(240, workW - 32);
  const pinsWidth = input.pinCount * (icon + slotGap);
  const pinRoom = Math.max(icon + slotGap, room - fixed);
  const overflow = pinsWidth > pinRoom;
  const wanted = !input.reducedEffects && input.settings?.dockMagnify !== false ? 1.6 : 1;
  // A scrolling bar does not magnify (`magnifyActive`) but keeps the factor its hit zone's top is made for.
  const magnify = overflow ? wanted : affordableMagnify(wanted, icon, inner, input.trayShown, workW - fixed - pinsWidth);
  return {
    icon,
    inner,
    tray,
    height: inner + tray,
    gap,
    spaceButton,
    overflow,
    pinGroupMax: pinRoom - 18,
    magnify,
    magnifyActive: magnify > 1 && !overflow,
    reserve: dockReserve(input.settings, workW, workH),
  };
}

export interface BarPlace {
  left: number;
  top: number;
}

export function barPlace(work: Work, sizes: Pick<DockSizes, "gap" | "height">, barWidth: number): BarPlace {
  const [x, y, w, h] = work;
  return { left: Math.round(x + w / 2 - barWidth / 2), top: Math.round(y + h - sizes.gap - sizes.height) };
}

// The bar's click-through margins (top, right, bottom, left); expanded, the zone reaches over the
// magnified icons.
export function barHitPad(sizes: Pick<DockSizes, "icon" | "magnify" | "magnifyActive">, expanded: boolean): number[] {
  if (!expanded) return [16, 30, 40, 30];
  const top = Math.ceil(sizes.icon * (Math.max(sizes.magnify, 1.15) - 1) + 46);
  const side = Math.ceil(Math.max(30, sizes.magnifyActive ? 0.9 * sizes.icon : 0));
  return [top, side, 40, side];
}

export interface Rect {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface PanelGeometry extends Rect {
  bridge: number;
  originX: number;
}

// The collection panel above the bar, bridged to it.
export function collectionPanel(
  work: Work,
  sizes: Pick<DockSizes, "icon" | "height" | "gap">,
  bar: BarPlace & { width: number },
): PanelGeometry {
  const [wx, , ww, wh] = work;
  const w = Math.round(Math.min(860, ww - 32));
  const h = Math.round(Math.max(140, Math.min(560, wh - sizes.height - sizes.gap - 14 - 16)));
  const x = clampRange(bar.left + bar.width / 2 - w / 2, wx + 16, wx + ww - 16 - w);
  const y = bar.top - panelBridge - h;
  return { x, y, w, h, bridge: panelBridge, originX: bar.left + 10 + sizes.icon / 2 - x };
}

// The collection window around the panel: the panel's place with room for its shadow, inside the work
// area, in logical pixels (`local`) and in the screen's physical pixels (`screen`).
export function collectionWindow(work: Work, panel: Rect, monitor: Pick<MonitorInfo, "x" | "y" | "scale">) {
  const [wx, wy, ww, wh] = work;
  const left = Math.max(wx, panel.x - 32);
  const top = Math.max(wy, panel.y - 24);
  const right = Math.min(wx + ww - 1, panel.x + panel.w + 32);
  const bottom = Math.min(wy + wh - 1, panel.y + panel.h + 14);
  const s = sane(monitor.scale);
  return {
    local: { left, top },
    screen: {
      x: Math.round(monitor.x + left * s),
      y: Math.round(monitor.y + top * s),
      w: Math.round(Math.max(0, right - left) * s),
      h: Math.round(Math.max(0, bottom - top) * s),
    },
  };
}

// The pin editor: centred on its pin (or the work area), its bottom edge above the bar.
export function pinEditorRect(work: Work, barTop: number, centreX: number | null): Rect {
  const [wx, wy, ww, wh] = work;
  const w = Math.max(0, Math.min(360, ww - 24));
  const h = Math.max(0, Math.min(316, wh - 24));
  const centre = centreX ?? wx + ww / 2;
  const x = clampRange(centre - w / 2, wx + 12, wx + ww - 12 - w);
  const bottom = Math.max(wy + 12 + h, barTop - 14);
  return { x, y: bottom - h, w, h };
}

// A dock menu opens upwards from its anchor's centre, to the left near the right edge.
export function dockMenuPlace(anchorCentre: number, barTop: number, windowWidth: number) {
  return { x: anchorCentre, y: barTop - 10, h: anchorCentre > windowWidth - 280 ? "left" : "right", v: "up" } as const;
}

// The middle of the work area in the screen's physical pixels, where a new fence goes.
export function workCentreOnScreen(work: Work, monitor: Pick<MonitorInfo, "x" | "y" | "scale">): [number, number] {
  const s = sane(monitor.scale);
  return [Math.round(monitor.x + (work[0] + work[2] / 2) * s), Math.round(monitor.y + (work[1] + work[3] / 2) * s)];
}

// The rules of a fence that need no page: what it shows while searched, its badge, its items' marks, its
// order by name, what a rename selects, how far it may be resized, and its background's tint.
import type { DesktopItem, Fence, FenceStyle, Settings } from "../../shell/records";
import { fenceLayout } from "../../shell/records.gen";

export const titleBarHeight = fenceLayout.titleBar;
export const minFenceW = 180;
export const minFenceH = 110;
export const titleMaxLength = 24;

// A rolled-up fence keeps only its title bar.
export function shownHeight(fence: Pick<Fence, "collapsed" | "h">): number {
  return fence.collapsed ? titleBarHeight : fence.h;
}

// The fence's items that exist on the desktop, in the fence's order.
export function presentItems(fence: Pick<Fence, "items">, items: Map<string, DesktopItem>): DesktopItem[] {
  return fence.items.map((id) => items.get(id)).filter((item): item is DesktopItem => !!item);
}

export function shownItems(present: DesktopItem[], search: string): DesktopItem[] {
  const needle = search.trim().toLowerCase();
  if (!needle) return present;
  return present.filter((item) => item.name.toLowerCase().includes(needle) || item.ext.toLowerCase() === needle);
}

// The marks an item of the grid can carry; each names the one item that has it, if any.
export interface ItemMarks {
  selected: string | null;
  dragged: string | null;
  launching: string | null;
  dropBefore: string | null;
}

// An item's classes as one string: one attribute to set per item rather than a toggle per mark.
export function itemClass(id: string, marks: ItemMarks): string {
  let name = "item";
  if (marks.selected === id) name += " selected";
  if (marks.dragged === id) name += " dragged";
  if (marks.launching === id) name += " launching";
  if (marks.dropBefore === id) name += " drop-before";
  return name;
}

// A label's pieces between which a line may break besides its spaces: after punctuation, so that a name breaks
// at "Budget." before it breaks inside "xlsx". The layout breaks inside a piece only where it is longer than
// the line.
const breakAfter = /(?<=[._\-+~,;:!?&@#/\\)\]}])(?=[^\s._\-+~,;:!?&@#/\\)\]}])/u;
export function labelPieces(name: string): string[] {
  return name.split(breakAfter);
}

// A hidden fence is off the desktop until the dock's menu brings it back: the notice says where.
export function hiddenFenceNotice(title: string): string {
  return `已隐藏「${title}」，可在常用栏「整理 · 设置」菜单的「恢复隐藏的框」中找回`;
}

export function badgeText(shown: number, total: number, searching: boolean): string {
  return searching ? `${shown}/${total}` : String(total);
}

// Chinese collation; an id without an item sorts as an empty name.
export function sortedByName(ids: string[], items: Map<string, DesktopItem>): string[] {
  const collator = new Intl.Collator("zh-CN");
  return [...ids].sort((a, b) => collator.compare(items.get(a)?.name ?? "", items.get(b)?.name ?? ""));
}

// The part before the last dot, or the whole name when no dot follows its first character.
export function renameSelection(name: string): [number, number] {
  const dot = name.lastIndexOf(".");
  return dot > 0 ? [0, dot] : [0, name.length];
}

export function resized(
  start: { x: number; y: number; w: number; h: number },
  dx: number,
  dy: number,
  edges: { right: boolean; bottom: boolean },
  windowW: number,
  windowH: number,
): { w: number; h: number } {
  // The window's edge wins over the minimum only when the minimum would not fit at all.
  const w = edges.right ? Math.max(minFenceW, Math.min(windowW - start.x, start.w + dx)) : start.w;
  const h = edges.bottom ? Math.max(minFenceH, Math.min(windowH - start.y, start.h + dy)) : start.h;
  return { w, h };
}

// "Restore defaults": every key follows the theme and the settings again; only the picture stays.
export function defaultStyle(image: string | null): FenceStyle {
  return {
    color: null,
    opacity: null,
    radius: null,
    frost: null,
    titleColor: null,
    iconSize: null,
    image,
    imageOpacity: null,
    imageBlur: null,
  };
}

export function iconSizeOf(fence: Pick<Fence, "style">, settings: Settings | undefined): number {
  return fence.style.iconSize || settings?.iconSize || fenceLayout.defaultIconSize;
}

// The layout numbers as the custom properties a fence's style reads. The program sizes the fences it lays out
// by the same numbers, so a fence it sized shows its items, labels of two lines included, without scrolling.
export const fenceLayoutStyle = [
  ["title-bar", fenceLayout.titleBar],
  ["grid-padding-x", fenceLayout.gridPaddingX],
  ["grid-padding-y", fenceLayout.gridPaddingY],
  ["grid-gap", fenceLayout.gridGap],
  ["column-extra", fenceLayout.columnExtra],
  ["item-padding-top", fenceLayout.itemPaddingTop],
  ["item-padding-x", fenceLayout.itemPaddingX],
  ["item-padding-bottom", fenceLayout.itemPaddingBottom],
  ["icon-label-gap", fenceLayout.iconLabelGap],
  ["label-font", fenceLayout.labelFont],
  ["label-line", fenceLayout.labelLine],
  ["scroll-fade", fenceLayout.scrollFade],
]
  .map(([name, pixels]) => `--fence-${name}:${pixels}px`)
  .concat(`--fence-label-lines:${fenceLayout.labelLines}`)
  .join(";");

export function frostOn(fence: Pick<Fence, "style">, settings: Settings | undefined): boolean {
  return fence.style.frost ?? settings?.frost ?? true;
}

// A colour from a hand-edited file reaches the page as a style value only: anything but a plain colour
// form is dropped, so it can never carry a second declaration or a url().
const colourForm = /^(#[0-9a-f]{3,8}|(rgb|rgba|hsl|hsla)\([0-9.,%\s]+\)|[a-z]{3,20})$/i;
export function safeColour(value: string | null | undefined): string | undefined {
  return value && colourForm.test(value.trim()) ? value.trim() : undefined;
}

export function tintOpacity(fence: Pick<Fence, "style">, imageShown: boolean): number {
  return fence.style.opacity ?? (imageShown ? 0.3 : 1);
}

export const fenceColours = [
  "rgba(18,20,28,.6)",
  "rgba(255,255,255,.6)",
  "rgba(40,70,160,.55)",
  "rgba(20,110,90,.55)",
  "rgba(140,40,90,.55)",
  "rgba(170,90,20,.55)",
  "rgba(90,40,160,.55)",
];
export const titleColours = ["#ffffff", "#1c2333", "#ffd166", "#7cf5c8", "#ff8fab"];

// An icon's context menu: the page's own entries and, as the settings ask, Explorer's entries for the same
// file, either inside the page's own menu or as the native Windows menu with the own entries merged in.
// Labels from Explorer are other programs' texts: they are shown as text only.
import type { MenuEntry } from "../../components/popMenu";
import type { ExtraItem, NativeMenuChoice, Settings, ShellItem } from "../../shell/records";
import { errorText } from "../../shell/errors";

export type MenuTarget = { itemId: string } | { pinId: string };

export interface ShellMenuOptions {
  // The shell's rename command was chosen: the page renames.
  rename?: () => void;
  // Shows an error text; without it the window event "orivane-toast" carries the text.
  toast?: (text: string) => void;
}

// What the routine needs of the page, so that tests can stand in for it.
export interface ShellMenuDeps {
  settings: () => Settings | null | undefined;
  shellMenuItems: (args: { itemId?: string | null; pinId?: string | null; extended: boolean }) => Promise<ShellItem[]>;
  shellMenuInvoke: (id: number, x: number, y: number) => Promise<string | null>;
  shellMenuNative: (args: {
    itemId?: string | null;
    pinId?: string | null;
    extended: boolean;
    x: number;
    y: number;
    extra: ExtraItem[];
  }) => Promise<NativeMenuChoice>;
  raiseToast: (text: string) => void;
}

export interface RightClick {
  shiftKey: boolean;
  clientX: number;
  clientY: number;
}

export const foldLabel = "更多系统选项";

const separator: MenuEntry = { separator: true };

// Drops separators that would come first, follow another or come last.
export function tidySeparators(entries: MenuEntry[]): MenuEntry[] {
  const out: MenuEntry[] = [];
  for (const entry of entries) {
    if (entry.separator && (out.length === 0 || out[out.length - 1]!.separator)) continue;
    out.push(entry);
  }
  while (out.length > 0 && out[out.length - 1]!.separator) out.pop();
  return out;
}

// One submenu level at most: a submenu becomes a heading with its entries between separators.
export function flattenSubmenus(entries: MenuEntry[]): MenuEntry[] {
  const out: MenuEntry[] = [];
  for (const entry of entries) {
    if (entry.children && entry.children.length > 0) {
      out.push(separator, { label: entry.label, disabled: true }, ...entry.children, separator);
    } else {
      out.push(entry);
    }
  }
  return tidySeparators(out);
}

export function toShellEntry(
  item: ShellItem,
  hidden: ReadonlySet<string>,
  invoke: (id: number) => void,
  depth: number,
): MenuEntry {
  if (item.separator) return { separator: true };
  const entry: MenuEntry = {
    label: item.label,
    hint: item.hint || undefined,
    img: item.icon ?? undefined,
    disabled: item.disabled,
    checked: item.checked,
    danger: item.verb === "delete",
  };
  if (item.children.length > 0) {
    const children = tidySeparators(
      item.children
        .filter((child) => child.separator || !hidden.has(child.label))
        .map((child) => toShellEntry(child, hidden, invoke, depth + 1)),
    );
    if (depth === 0) return { ...entry, children: flattenSubmenus(children) };
    return { label: item.label, disabled: true, children };
  }
  return { ...entry, action: () => invoke(item.id) };
}

// The own entries as the native menu's extra entries; leaf keys are index paths ("0", "2.1").
export function toExtraItems(
  entries: MenuEntry[],
  prefix: string,
  out: ExtraItem[],
  actions: Map<string, () => void>,
): void {
  entries.forEach((entry, index) => {
    if (entry.separator || !entry.label) return;
    const key = `${prefix}${index}`;
    const label = prefix === "" ? `Orivane：${entry.label}` : entry.label;
    if (entry.children && entry.children.length > 0) {
      const children: ExtraItem[] = [];
      toExtraItems(entry.children, `${key}.`, children, actions);
      out.push({ key, label, disabled: !!entry.disabled || children.length === 0, children });
      return;
    }
    if (entry.action && !entry.disabled) actions.set(key, entry.action);
    out.push({ key, label, disabled: !!entry.disabled || !entry.action, children: [] });
  });
}

function withFallback(own: MenuEntry[], fallback: MenuEntry[]): MenuEntry[] {
  return fallback.length > 0 ? [...own, separator, ...fallback] : [...own];
}

function withError(own: MenuEntry[], fallback: MenuEntry[], reason: unknown): MenuEntry[] {
  return [...withFallback(own, fallback), separator, { label: errorText(reason), icon: "warn", disabled: true }];
}

function targetArgs(target: MenuTarget): { itemId: string | null; pinId: string | null } {
  return "itemId" in target ? { itemId: target.itemId, pinId: null } : { itemId: null, pinId: target.pinId };
}

export function createShellMenuEntries(deps: ShellMenuDeps) {
  return async function shellMenuEntries(
    e: RightClick,
    target: MenuTarget,
    own: MenuEntry[],
    fallback: MenuEntry[],
    options: ShellMenuOptions = {},
  ): Promise<MenuEntry[] | null> {
    const settings = deps.settings();
    if (!settings || settings.shellMenu === false) return withFallback(own, fallback);
    const extended = e.shiftKey;
    const x = e.clientX;
    const y = e.clientY;
    const toast = options.toast ?? deps.raiseToast;

    if (settings.shellMenuStyled === false) {
      const extra: ExtraItem[] = [];
      const actions = new Map<string, () => void>();
      toExtraItems(
        own.filter((entry) => entry.icon !== "open"),
        "",
        extra,
        actions,
      );
      try {
        const choice = await deps.shellMenuNative({ ...targetArgs(target), extended, x, y, extra });
        if (choice.extra !== null) actions.get(choice.extra)?.();
        else if (choice.verb === "rename") options.rename?.();
        return null;
      } catch (reason) {
        return withError(own, fallback, reason);
      }
    }

    let items: ShellItem[];
    try {
      items = await deps.shellMenuItems({ ...targetArgs(target), extended });
    } catch (reason) {
      return withError(own, fallback, reason);
    }
    const hidden = new Set(settings.shellMenuHidden ?? []);
    const invoke = (id: number) => {
      deps.shellMenuInvoke(id, x, y).then(
        (verb) => {
          if (verb === "rename") options.rename?.();
        },
        (reason: unknown) => toast(errorText(reason)),
      );
    };
    const shown = tidySeparators(
      items
        .filter((item) => item.separator || (!hidden.has(item.label) && item.verb !== "open"))
        .map((item) => toShellEntry(item, hidden, invoke, 0)),
    );
    if (shown.length === 0) return withFallback(own, fallback);
    if (settings.shellMenuFold) {
      return [...own, separator, { label: foldLabel, icon: "dots", children: flattenSubmenus(shown) }];
    }
    return [...own, separator, ...shown];
  };
}

// The menus of items and pins. With Explorer's own entries not merged in, a menu is the program's primary
// entries, a divider and its secondary entries.
import type { MenuEntry } from "../components/popMenu";

export type MenuTarget = { itemId: string } | { pinId: string };

export interface ItemMenuRequest {
  event: Pick<PointerEvent | MouseEvent, "clientX" | "clientY" | "shiftKey">;
  target: MenuTarget;
  primary: MenuEntry[];
  secondary: MenuEntry[];
  rename?: () => void;
  toast?: (text: string) => void;
}

export async function itemMenuBuilder(request: ItemMenuRequest): Promise<MenuEntry[] | null> {
  if (request.secondary.length === 0) return [...request.primary];
  return [...request.primary, { separator: true }, ...request.secondary];
}

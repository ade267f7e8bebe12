// A fence's items drawn as plain elements, keyed by item id. A desktop holds thousands of items: one pass per
// fence over its items replaces a component, a block and several effects per item. An item's element is kept
// while what it draws (name, icon address, icon size) stays the same, also across the new records every state
// broadcast brings; only its marks (one class string) are updated in place.
// Names go in as text and attributes, never as markup.
import { tileLetter, tileStyle } from "../dock/appIcon";
import type { DesktopItem } from "../../shell/records";
import { itemClass, labelPieces, type ItemMarks } from "./fenceRules";

// An item with its icon's address, or none when it has no icon or its file failed to load.
export interface Tile {
  item: DesktopItem;
  src: string | null;
}

interface Drawn {
  element: HTMLElement;
  name: string;
  src: string | null;
  iconSize: number;
}

// Icons get their addresses after the frame that first draws them: a desk of thousands of items shows its fences
// and labels a paint sooner, and the icons, which load and decode on their own anyway, come right after.
let iconsToLoad: [HTMLImageElement, string][] = [];
function loadAfterPaint(image: HTMLImageElement, src: string) {
  if (iconsToLoad.length === 0) {
    requestAnimationFrame(() =>
      setTimeout(() => {
        const batch = iconsToLoad;
        iconsToLoad = [];
        for (const [element, address] of batch) element.src = address;
      }),
    );
  }
  iconsToLoad.push([image, src]);
}

function itemElement({ item, src }: Tile, iconSize: number): HTMLElement {
  const element = document.createElement("div");
  element.setAttribute("role", "listitem");
  element.dataset.item = item.id;
  element.title = item.name;
  // The icon is the item's flex child itself: a wrapper per item would cost thousands of elements.
  if (src) {
    const image = document.createElement("img");
    image.className = "app-icon icon";
    image.alt = "";
    image.draggable = false;
    image.decoding = "async";
    image.loading = "lazy";
    loadAfterPaint(image, src);
    element.append(image);
  } else {
    const letter = document.createElement("span");
    letter.className = "app-icon letter-tile icon";
    letter.setAttribute("style", tileStyle(item.name, iconSize));
    letter.setAttribute("aria-hidden", "true");
    letter.textContent = tileLetter(item.name);
    element.append(letter);
  }
  const name = document.createElement("span");
  name.className = "name";
  labelPieces(item.name).forEach((piece, index) => {
    if (index > 0) name.append(document.createElement("wbr"));
    name.append(piece);
  });
  element.append(name);
  return element;
}

// Keeps the elements of one host in step with its tiles, in their order.
export function itemTiles() {
  let drawn = new Map<string, Drawn>();
  return (host: HTMLElement, tiles: readonly Tile[], iconSize: number, marks: ItemMarks) => {
    const next = new Map<string, Drawn>();
    let cursor = host.firstChild;
    for (const tile of tiles) {
      const id = tile.item.id;
      if (next.has(id)) continue;
      let entry = drawn.get(id);
      if (!entry || entry.name !== tile.item.name || entry.src !== tile.src || entry.iconSize !== iconSize) {
        entry = { element: itemElement(tile, iconSize), name: tile.item.name, src: tile.src, iconSize };
      }
      next.set(id, entry);
      const name = itemClass(id, marks);
      if (entry.element.className !== name) entry.element.className = name;
      if (entry.element === cursor) cursor = cursor.nextSibling;
      else host.insertBefore(entry.element, cursor);
    }
    for (const [id, entry] of drawn) if (next.get(id) !== entry) entry.element.remove();
    drawn = next;
  };
}

// The categories page's chips: the categories in their order with the number of items in each, leaving
// out the empty ones.
import type { Category, DesktopItem } from "../../shell/records";

export function categoryChips(categories: Category[], items: Iterable<DesktopItem>): { id: string; name: string; count: number }[] {
  const counts = new Map<string, number>();
  for (const item of items) counts.set(item.category, (counts.get(item.category) ?? 0) + 1);
  return [...categories]
    .sort((a, b) => a.order - b.order)
    .map((category) => ({ id: category.id, name: category.name, count: counts.get(category.id) ?? 0 }))
    .filter((chip) => chip.count > 0);
}

// The mark of a fence's grid whose items go on below its lower edge (`data-cut-end`), where its style fades the last
// row over a chevron. A desk draws hundreds of fences at once, so the grids share one observer of each kind and
// are measured only once laid out: the resize observer reports a grid after the layout of the frame it is drawn in,
// and a grid whose items changed is observed anew, which reports it after the next layout. No grid is measured
// where its layout is not done yet.
import { cutEdges } from "../../shell/scrollStrip";
import { fenceLayout } from "../../shell/records.gen";

// The blank under the last row's labels: the item's and the grid's bottom padding. A grid cut by no more than
// that shows every label whole, and no cue.
export const blankUnderLastRow = fenceLayout.gridPaddingY + fenceLayout.itemPaddingBottom;

function mark(grid: Element) {
  const { end } = cutEdges(grid.scrollTop, grid.clientHeight, grid.scrollHeight, blankUnderLastRow);
  grid.toggleAttribute("data-cut-end", end);
}

let shared: { resized: ResizeObserver; changed: MutationObserver; grids: Set<Element> } | null = null;

function observers() {
  if (shared) return shared;
  const grids = new Set<Element>();
  const resized = new ResizeObserver((entries) => entries.forEach((entry) => mark(entry.target)));
  const gridOf = (node: Node | null): Element | null => {
    for (let at = node; at; at = at.parentNode) if (grids.has(at as Element)) return at as Element;
    return null;
  };
  const changed = new MutationObserver((records) => {
    const touched = new Set(records.map((record) => gridOf(record.target)));
    for (const grid of touched) {
      if (!grid) continue;
      resized.unobserve(grid);
      resized.observe(grid);
    }
  });
  // Scrolling does not bubble, but it passes the document on its way to the grid.
  document.addEventListener(
    "scroll",
    (event) => {
      if (grids.has(event.target as Element)) mark(event.target as Element);
    },
    { capture: true, passive: true },
  );
  shared = { resized, changed, grids };
  return shared;
}

// An attachment: `{@attach scrollCue}` on a fence's grid.
export function scrollCue(grid: HTMLElement): () => void {
  const { resized, changed, grids } = observers();
  grids.add(grid);
  resized.observe(grid);
  changed.observe(grid, { childList: true, subtree: true, characterData: true });
  return () => {
    grids.delete(grid);
    resized.unobserve(grid);
  };
}

// The mark of a fence's grid whose items go on below its lower edge (`data-cut-end`), where its style fades the last
// row over a chevron. A desk draws hundreds of fences at once, so the grids share one resize observer and one
// scroll listener, and are measured only once laid out: the observer reports a grid after the layout of the frame
// it is drawn in, and a grid whose items changed is observed anew (`remeasure`), which reports it after the next
// layout. No grid is measured where its layout is not done yet.
import { cutEdges } from "../../shell/scrollStrip";
import { fenceLayout } from "../../shell/records.gen";

// The blank under the last row's labels: the item's and the grid's bottom padding. A grid cut by no more than
// that shows every label whole, and no cue.
export const blankUnderLastRow = fenceLayout.gridPaddingY + fenceLayout.itemPaddingBottom;

// Every grid is read before any is marked: a mark changes the grid's style, and a read after it would lay the
// whole desk out again, once per grid.
function mark(grids: Element[]) {
  const cut = grids.map((grid) => cutEdges(grid.scrollTop, grid.clientHeight, grid.scrollHeight, blankUnderLastRow).end);
  grids.forEach((grid, i) => grid.toggleAttribute("data-cut-end", cut[i]));
}

let shared: { resized: ResizeObserver; grids: Set<Element> } | null = null;

function observer() {
  if (shared) return shared;
  const grids = new Set<Element>();
  const resized = new ResizeObserver((entries) => mark(entries.map((entry) => entry.target)));
  // Scrolling does not bubble, but it passes the document on its way to the grid.
  document.addEventListener(
    "scroll",
    (event) => {
      if (grids.has(event.target as Element)) mark([event.target as Element]);
    },
    { capture: true, passive: true },
  );
  shared = { resized, grids };
  return shared;
}

// An attachment: `{@attach scrollCue}` on a fence's grid.
export function scrollCue(grid: HTMLElement): () => void {
  const { resized, grids } = observer();
  grids.add(grid);
  resized.observe(grid);
  return () => {
    grids.delete(grid);
    resized.unobserve(grid);
  };
}

// The grid's items changed: it is measured again after the next layout.
export function remeasure(grid: Element | null) {
  if (!grid || !shared?.grids.has(grid)) return;
  shared.resized.unobserve(grid);
  shared.resized.observe(grid);
}

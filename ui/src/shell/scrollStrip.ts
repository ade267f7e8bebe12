// A row of chips wider than its place: it scrolls sideways with the wheel, and marks the edges where it is
// cut (`data-cut-start`, `data-cut-end`), so its style can fade them and show that more lies beyond.

// Which edges of a row scrolled to `scrollLeft` hide something; a pixel of rounding counts as none.
export function cutEdges(scrollLeft: number, clientWidth: number, scrollWidth: number): { start: boolean; end: boolean } {
  return { start: scrollLeft > 1, end: scrollLeft + clientWidth < scrollWidth - 1 };
}

// An attachment: `{@attach scrollStrip}` on the row.
export function scrollStrip(row: HTMLElement): () => void {
  const mark = () => {
    const cut = cutEdges(row.scrollLeft, row.clientWidth, row.scrollWidth);
    row.toggleAttribute("data-cut-start", cut.start);
    row.toggleAttribute("data-cut-end", cut.end);
  };
  const wheel = (event: WheelEvent) => {
    // A wheel turns the row; a sideways swipe scrolls it natively.
    if (row.scrollWidth <= row.clientWidth || event.deltaY === 0 || Math.abs(event.deltaX) > Math.abs(event.deltaY)) return;
    event.preventDefault();
    row.scrollLeft += event.deltaY;
  };
  const resized = new ResizeObserver(mark);
  resized.observe(row);
  const changed = new MutationObserver(mark);
  changed.observe(row, { childList: true, subtree: true, characterData: true });
  row.addEventListener("scroll", mark, { passive: true });
  row.addEventListener("wheel", wheel, { passive: false });
  mark();
  return () => {
    resized.disconnect();
    changed.disconnect();
    row.removeEventListener("scroll", mark);
    row.removeEventListener("wheel", wheel);
  };
}

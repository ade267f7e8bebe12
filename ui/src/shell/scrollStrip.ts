// Rows wider than their place: they mark the edges where they are cut (`data-cut-start`, `data-cut-end`), so their
// style can show that more lies beyond, and scroll sideways with the wheel. (A fence's grid marks its cut lower edge
// through observers all fences share: fence/scrollCue.ts.)

// Which edges of a list scrolled to `scrolled` hide something; a pixel of rounding counts as none, and so does the
// list's blank `slack` at its end.
export function cutEdges(scrolled: number, client: number, scroll: number, slack = 1): { start: boolean; end: boolean } {
  return { start: scrolled > 1, end: scrolled + client < scroll - slack };
}

// Keeps the marks of `row` in step as it scrolls, resizes or its contents change; returns the call that stops.
function markCutEdges(row: HTMLElement): () => void {
  const mark = () => {
    const cut = cutEdges(row.scrollLeft, row.clientWidth, row.scrollWidth);
    row.toggleAttribute("data-cut-start", cut.start);
    row.toggleAttribute("data-cut-end", cut.end);
  };
  const resized = new ResizeObserver(mark);
  resized.observe(row);
  const changed = new MutationObserver(mark);
  changed.observe(row, { childList: true, subtree: true, characterData: true });
  row.addEventListener("scroll", mark, { passive: true });
  mark();
  return () => {
    resized.disconnect();
    changed.disconnect();
    row.removeEventListener("scroll", mark);
  };
}

// An attachment: `{@attach scrollStrip}` on a row.
export function scrollStrip(row: HTMLElement): () => void {
  const wheel = (event: WheelEvent) => {
    // A wheel turns the row; a sideways swipe scrolls it natively.
    if (row.scrollWidth <= row.clientWidth || event.deltaY === 0 || Math.abs(event.deltaX) > Math.abs(event.deltaY)) return;
    event.preventDefault();
    row.scrollLeft += event.deltaY;
  };
  const stopMarking = markCutEdges(row);
  row.addEventListener("wheel", wheel, { passive: false });
  return () => {
    stopMarking();
    row.removeEventListener("wheel", wheel);
  };
}

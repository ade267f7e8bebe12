// Lists wider or taller than their place: they mark the edges where they are cut (`data-cut-start`,
// `data-cut-end`), so their style can show that more lies beyond. A row of chips also scrolls sideways with the
// wheel.

// Which edges of a list scrolled to `scrolled` hide something; a pixel of rounding counts as none.
export function cutEdges(scrolled: number, client: number, scroll: number): { start: boolean; end: boolean } {
  return { start: scrolled > 1, end: scrolled + client < scroll - 1 };
}

// Keeps the marks of `list` in step as it scrolls, resizes or its contents change; returns the call that stops.
function markCutEdges(list: HTMLElement, axis: "x" | "y"): () => void {
  const mark = () => {
    const cut =
      axis === "x"
        ? cutEdges(list.scrollLeft, list.clientWidth, list.scrollWidth)
        : cutEdges(list.scrollTop, list.clientHeight, list.scrollHeight);
    list.toggleAttribute("data-cut-start", cut.start);
    list.toggleAttribute("data-cut-end", cut.end);
  };
  const resized = new ResizeObserver(mark);
  resized.observe(list);
  const changed = new MutationObserver(mark);
  changed.observe(list, { childList: true, subtree: true, characterData: true });
  list.addEventListener("scroll", mark, { passive: true });
  mark();
  return () => {
    resized.disconnect();
    changed.disconnect();
    list.removeEventListener("scroll", mark);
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
  const stopMarking = markCutEdges(row, "x");
  row.addEventListener("wheel", wheel, { passive: false });
  return () => {
    stopMarking();
    row.removeEventListener("wheel", wheel);
  };
}

// An attachment: `{@attach scrollCue}` on a list that scrolls up and down.
export function scrollCue(list: HTMLElement): () => void {
  return markCutEdges(list, "y");
}

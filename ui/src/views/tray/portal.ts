// Moves an element out of its component's place to `target`, so that a pop-up drawn by a part of the dock
// stands beside the dock in the page rather than inside it (the region and the lifting treat the dock's
// own box as part of the desktop layer).
export function portal(node: HTMLElement, target: () => Element | null | undefined) {
  target()?.appendChild(node);
  return { destroy: () => node.remove() };
}

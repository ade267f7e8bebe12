// The dock's quick panels: which one the page showed last (the collection or the status card), and the
// collection requests the native side raises, counted so that the dock's effects see each one. Every page
// counts them from the moment its script loads, as the dock may be drawn by any overlay.
import { listen } from "../../shell/bridge";

export const quickView = $state({
  shown: "collection" as "collection" | "status",
  openRequests: 0,
  toggleRequests: 0,
});

listen("open-collection", () => {
  quickView.shown = "collection";
  quickView.openRequests += 1;
});
listen("toggle-collection", () => {
  quickView.toggleRequests += 1;
});

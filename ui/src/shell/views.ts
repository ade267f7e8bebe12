// Which root view a window shows, chosen by its label, and the document's role for the global style.
export type ViewName =
  | "BallView"
  | "SettingsView"
  | "CollectionView"
  | "PieView"
  | "RunbarView"
  | "SwitcherView"
  | "OverlayView";

const views: Record<string, ViewName> = {
  ball: "BallView",
  settings: "SettingsView",
  collection: "CollectionView",
  pie: "PieView",
  runbar: "RunbarView",
  switcher: "SwitcherView",
};

export function viewFor(label: string): ViewName {
  return views[label] ?? "OverlayView";
}

const overlayRoles = new Set(["collection", "pie", "runbar", "switcher"]);

export function dataRole(label: string): string {
  return label.startsWith("overlay") || overlayRoles.has(label) ? "overlay" : label;
}

// The root views, one per kind of window, each loaded only by the window that shows it. The table is typed by
// the names the labels map to, so a view left out of it, or a name without a view, fails to compile.
import type { Component } from "svelte";
import type { ViewName } from "../shell/views";

// Every root view is given the window's label; those without a `label` prop take no props at all.
export type RootView = Component<{ label: string }> | Component<{}>;

export const rootViews: { [Name in ViewName]: () => Promise<{ default: RootView }> } = {
  OverlayView: () => import("./overlay/OverlayView.svelte"),
  SettingsView: () => import("./settings/SettingsView.svelte"),
  CollectionView: () => import("./collection/CollectionView.svelte"),
  BallView: () => import("./ball/BallView.svelte"),
  PieView: () => import("./pie/PieView.svelte"),
  RunbarView: () => import("./pie/RunbarView.svelte"),
  SwitcherView: () => import("./switcher/SwitcherView.svelte"),
};

// Where the last show or hide of the fences was asked from (screen pixels), so their animation spreads from
// there; null when the native side named no point. The visibility itself is part of the mirrored state.
import { listen } from "../../shell/bridge";

export const fenceToggle = $state({ origin: null as [number, number] | null });

listen("fences-visible", ({ origin }) => {
  fenceToggle.origin = origin;
});

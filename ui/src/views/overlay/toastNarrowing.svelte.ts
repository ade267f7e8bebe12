// Whether an overlay's toast is drawn narrow (`narrowToastWidth`, its text wrapped): from the moment it found no place
// clear of the fences at its own width until the next toast, so that it does not flip between the two widths.
import { narrowToastWidth } from "./noticePlace";

export function createToastNarrowing(shown: () => number | undefined, standsClearAt: () => { clear: boolean; width: number }) {
  const state = $state({ narrow: false });
  $effect.pre(() => {
    void shown();
    state.narrow = false;
  });
  $effect(() => {
    const { clear, width } = standsClearAt();
    if (!state.narrow && !clear && width > narrowToastWidth) state.narrow = true;
  });
  return state;
}

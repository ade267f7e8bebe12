// The card's counted requests while it is the active quick view: one keyboard-focus request and one pointer
// watch, each given back exactly once however the activity ends (outside click, blur, Esc, the collection
// taking over, the card going away).
import { quietFailure } from "../../shell/errors";

export interface ActivationDeps {
  keyboardFocus(on: boolean): Promise<unknown>;
  acquirePointerWatch(): () => void;
}

export function createActivation(deps: ActivationDeps) {
  let releaseWatch: (() => void) | null = null;
  return {
    get active(): boolean {
      return releaseWatch !== null;
    },
    activate(): void {
      if (releaseWatch) return;
      releaseWatch = deps.acquirePointerWatch();
      deps.keyboardFocus(true).catch(quietFailure("让状态卡接收键盘"));
    },
    release(): void {
      if (!releaseWatch) return;
      const release = releaseWatch;
      releaseWatch = null;
      release();
      deps.keyboardFocus(false).catch(quietFailure("让状态卡交还键盘"));
    },
  };
}

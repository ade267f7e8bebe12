// One native pointer watch per page, shared by every component that needs to know about presses outside
// the window or the pointer leaving it.
import { quietFailure } from "./errors";

export type PointerEventKind = "outside" | "left";

export interface PointerWatchDeps {
  watchPointer(enable: boolean): Promise<unknown>;
  listen(event: "outside-click" | "pointer-left", handler: () => void): unknown;
}

export function createPointerWatch(deps: PointerWatchDeps) {
  let holders = 0;
  let subscribed = false;
  const callbacks: Record<PointerEventKind, Set<() => void>> = { outside: new Set(), left: new Set() };

  const subscribe = () => {
    if (subscribed) return;
    subscribed = true;
    deps.listen("outside-click", () => callbacks.outside.forEach((callback) => callback()));
    deps.listen("pointer-left", () => callbacks.left.forEach((callback) => callback()));
  };

  return {
    acquirePointerWatch(): () => void {
      subscribe();
      holders += 1;
      if (holders === 1) deps.watchPointer(true).catch(quietFailure("监视指针"));
      let released = false;
      return () => {
        if (released) return;
        released = true;
        holders = Math.max(0, holders - 1);
        if (holders === 0) deps.watchPointer(false).catch(quietFailure("停止监视指针"));
      };
    },
    onPointerEvent(kind: PointerEventKind, callback: () => void): () => void {
      subscribe();
      callbacks[kind].add(callback);
      return () => callbacks[kind].delete(callback);
    },
  };
}

// The page's shared pointer watch over the bridge.
import { api, listen } from "./bridge";
import { createPointerWatch } from "./pointerWatch";

export const { acquirePointerWatch, onPointerEvent } = createPointerWatch({
  watchPointer: (enable) => api.watchPointer(enable),
  listen: (event, handler) => listen(event, handler),
});

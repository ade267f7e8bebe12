// The dock's copy of the notification area as a rune: `dock` is the current copy (null while there is none to
// show), `poke` asks for it once more soon.
import { api, listen } from "../../shell/bridge";
import { createTrayDockPoller } from "./trayDockPoller.svelte";

export function useTrayDock(enabled: () => boolean) {
  const poller = createTrayDockPoller({
    getTrayDock: () => api.getTrayDock(),
    setTrayDock: (on) => api.setTrayDock(on),
    listenTrayDock: (handler) => listen("tray-dock", handler),
    setTimer: (callback, ms) => setTimeout(callback, ms),
    clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
  });
  $effect(() => {
    poller.restart(enabled());
    return () => poller.stop();
  });
  return {
    get dock() {
      return poller.state.dock;
    },
    poke: poller.poke,
  };
}

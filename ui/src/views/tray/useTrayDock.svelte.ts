// The dock's tray polling as a rune: `dock` is the current copy of the notification area (null while there
// is none to show), `poke` asks for an early refresh.
import { api } from "../../shell/bridge";
import { createTrayDockPoller } from "./trayDockPoller.svelte";

export function useTrayDock(enabled: () => boolean) {
  const poller = createTrayDockPoller({
    getTrayDock: () => api.getTrayDock(),
    setTrayDock: (on) => api.setTrayDock(on),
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

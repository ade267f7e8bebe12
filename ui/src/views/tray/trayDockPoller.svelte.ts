// Keeps the dock's copy of the notification area fresh and the taskbar guard's dock mode in step with it:
// the mode is on exactly while the dock has a copy to show, so Windows' own notification area is never
// hidden without a replacement. The copy is asked for once and then followed through the "tray-dock" event,
// which the native side sends only when the copy changes; an idle dock wakes nobody.
import { quietFailure } from "../../shell/errors";
import type { TrayDockState } from "./trayDock";

export const pokeMs = 250;

export interface TrayDockDeps {
  getTrayDock(): Promise<TrayDockState>;
  setTrayDock(on: boolean): Promise<unknown>;
  // Follows "tray-dock"; gives back the unsubscribe.
  listenTrayDock(handler: (state: TrayDockState) => void): () => void;
  setTimer(callback: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

export function createTrayDockPoller(deps: TrayDockDeps) {
  const state = $state({ dock: null as TrayDockState | null });
  let generation = 0;
  let timer: unknown = null;
  let lastSent: boolean | null = null;
  let busy = false;
  let enabled = false;
  let told = 0; // copies told by the native side: an answer asked for before the latest one is stale
  let unlisten: (() => void) | null = null;

  function clearPending() {
    if (timer !== null) deps.clearTimer(timer);
    timer = null;
  }

  function sendOff() {
    if (lastSent === false) return;
    lastSent = false;
    deps.setTrayDock(false).catch(quietFailure("关闭托盘的底栏模式"));
  }

  async function show(copy: TrayDockState, mine: number) {
    if (copy.available) {
      if (lastSent !== true) {
        // Remembered before the call: a copy told meanwhile must not switch the mode on a second time.
        lastSent = true;
        await deps.setTrayDock(true).catch(quietFailure("打开托盘的底栏模式"));
      }
    } else sendOff();
    if (mine === generation) state.dock = copy.available ? copy : null;
  }

  async function refresh() {
    const mine = generation;
    const asked = told;
    busy = true;
    try {
      const answer = await deps.getTrayDock();
      if (mine !== generation || asked !== told) return;
      await show(answer, mine);
    } catch {
      if (mine !== generation || asked !== told) return;
      state.dock = null;
      sendOff();
    } finally {
      if (mine === generation) busy = false;
    }
  }

  function stop() {
    generation += 1;
    clearPending();
    unlisten?.();
    unlisten = null;
    busy = false;
    state.dock = null;
    sendOff();
  }

  return {
    state,
    // Called at mount and on every change of the setting.
    restart(on: boolean) {
      stop();
      enabled = on;
      if (!on) return;
      const mine = generation;
      unlisten = deps.listenTrayDock((copy) => {
        told += 1;
        void show(copy, mine);
      });
      void refresh();
    },
    stop() {
      enabled = false;
      stop();
    },
    // Asks for the copy once more soon, so that a click on an icon shows its effect quickly.
    poke() {
      if (busy || !enabled) return;
      clearPending();
      timer = deps.setTimer(() => {
        timer = null;
        void refresh();
      }, pokeMs);
    },
  };
}

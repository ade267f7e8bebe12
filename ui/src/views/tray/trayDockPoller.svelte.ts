// Keeps the dock's copy of the notification area fresh and the taskbar guard's dock mode in step with it:
// the mode is on exactly while the dock has a copy to show, so Windows' own notification area is never
// hidden without a replacement.
import type { TrayDockState } from "./trayDock";

export const refreshMs = 1000;
export const pokeMs = 250;

export interface TrayDockDeps {
  getTrayDock(): Promise<TrayDockState>;
  setTrayDock(on: boolean): Promise<unknown>;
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

  function clearPending() {
    if (timer !== null) deps.clearTimer(timer);
    timer = null;
  }

  function schedule(ms: number) {
    clearPending();
    timer = deps.setTimer(() => {
      timer = null;
      void refresh();
    }, ms);
  }

  function sendOff() {
    if (lastSent === false) return;
    lastSent = false;
    deps.setTrayDock(false).catch(() => {});
  }

  async function refresh() {
    const mine = generation;
    busy = true;
    try {
      const answer = await deps.getTrayDock();
      if (mine !== generation) return;
      if (answer.available) {
        if (lastSent !== true) {
          await deps.setTrayDock(true).catch(() => {});
          lastSent = true;
          // Turned off while the guard was switching on: the late "on" must not stay behind.
          if (mine !== generation) sendOff();
        }
      } else sendOff();
      if (mine === generation) state.dock = answer.available ? answer : null;
    } catch {
      if (mine !== generation) return;
      state.dock = null;
      sendOff();
    } finally {
      if (mine === generation) {
        busy = false;
        schedule(refreshMs);
      }
    }
  }

  function stop() {
    generation += 1;
    clearPending();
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
      if (on) void refresh();
    },
    stop() {
      enabled = false;
      stop();
    },
    // Asks for the next copy soon, so that a click on an icon shows its effect quickly.
    poke() {
      if (busy || !enabled) return;
      schedule(pokeMs);
    },
  };
}

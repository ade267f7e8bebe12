// Starting a page: the store filled from the native state and kept current by its events.
import { api, listen, transport } from "./bridge";
import type { StateSnapshot } from "./records";
import { reducedEffects } from "./effects";
import { applyIcons, applySnapshot, store } from "./store.svelte";
import { typeSystemKey } from "./systemKeys";
import { applyTheme, frostK } from "./theme";

export async function initShell(
  state: Promise<StateSnapshot> = api.getState(),
  root: HTMLElement = document.documentElement,
): Promise<void> {
  applySnapshot(await state);
  listen("state", (snapshot) => applySnapshot(snapshot));
  // A page whose connection was lost missed the changes meanwhile: it takes the whole state again. Should the
  // connection drop once more before the answer, the next reconnection asks again, so a failure is let go.
  transport.onReconnect(() => void api.getState().then(applySnapshot, () => undefined));
  listen("icons", (icons) => applyIcons(icons));
  listen("system-key", (key) => typeSystemKey(key));
  const motion = window.matchMedia("(prefers-reduced-motion: reduce)");
  store.prefersReducedMotion = motion.matches;
  motion.addEventListener("change", (event) => (store.prefersReducedMotion = event.matches));
  listen("fences-visible", ({ visible }) => {
    if (store.config) store.config.fencesVisible = visible;
  });
  // The root follows the settings for as long as the page lives.
  $effect.root(() => {
    $effect(() => {
      root.classList.toggle("reduce-fx", reducedEffects(store.config?.settings, store.prefersReducedMotion));
    });
    $effect(() => {
      root.style.setProperty("--frost-k", frostK(store.config?.settings.frostBlur ?? 50));
    });
    $effect(() => {
      const config = store.config;
      if (!config) return;
      void [config.theme, config.settings.accent, config.settings.iconSize, config.settings.animSpeed];
      applyTheme(config, root);
    });
  });
}

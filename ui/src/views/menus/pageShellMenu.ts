// The page's shellMenuEntries, over its command client, its store's settings and the window's toast event.
import { api } from "../../shell/bridge";
import { store } from "../../shell/store.svelte";
import { createShellMenuEntries } from "./shellMenu";

export const toastEvent = "orivane-toast";

export const shellMenuEntries = createShellMenuEntries({
  settings: () => store.config?.settings,
  shellMenuItems: api.shellMenuItems,
  shellMenuInvoke: api.shellMenuInvoke,
  shellMenuNative: api.shellMenuNative,
  raiseToast: (text) => window.dispatchEvent(new CustomEvent<string>(toastEvent, { detail: text })),
});

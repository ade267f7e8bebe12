// The page's shellMenuEntries, over its command client, its store's settings and the window's toast event.
import { api } from "../../shell/bridge";
import { raiseToast } from "../../shell/errors";
import { store } from "../../shell/store.svelte";
import { createShellMenuEntries } from "./shellMenu";

export const shellMenuEntries = createShellMenuEntries({
  settings: () => store.config?.settings,
  shellMenuItems: api.shellMenuItems,
  shellMenuInvoke: api.shellMenuInvoke,
  shellMenuNative: api.shellMenuNative,
  raiseToast: (text) => raiseToast(text),
});

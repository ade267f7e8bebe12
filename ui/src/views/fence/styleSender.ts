// The style panel's changes to one fence: each shows at once, and the whole fence goes out 250 ms after the
// last one. Until the native side has answered for them, the changed keys sit in the store's style edits,
// which a state broadcast in between (a refresh, another window's command) lays over the fresh record, so
// the change neither flickers back nor is missing from what is sent.
import type { Fence, FenceStyle } from "../../shell/records";
import type { Store } from "../../shell/store.svelte";

export const styleSendDelayMs = 250;

export function createStyleSender(fenceId: string, target: Store, send: (fence: Fence) => Promise<unknown>) {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const current = () => target.config?.fences.find((f) => f.id === fenceId);

  function edit(changes: Partial<FenceStyle>) {
    const fence = current();
    if (!fence) return;
    target.styleEdits.set(fenceId, { ...target.styleEdits.get(fenceId), ...changes });
    fence.style = { ...fence.style, ...changes };
    clearTimeout(timer);
    timer = setTimeout(flush, styleSendDelayMs);
  }

  // Sends the waiting changes now, if any.
  function flush() {
    clearTimeout(timer);
    timer = undefined;
    const edits = target.styleEdits.get(fenceId);
    if (!edits) return;
    const fence = current();
    if (!fence) {
      target.styleEdits.delete(fenceId);
      return;
    }
    // A change made while this one is on its way is newer: it stays for its own send.
    const forget = () => {
      if (target.styleEdits.get(fenceId) === edits) target.styleEdits.delete(fenceId);
    };
    send(fence).then(forget, forget);
  }

  return {
    set: <K extends keyof FenceStyle>(key: K, value: FenceStyle[K]) => edit({ [key]: value }),
    // Every key at once, as "restore defaults" does.
    replace: (style: FenceStyle) => edit(style),
    flush,
  };
}

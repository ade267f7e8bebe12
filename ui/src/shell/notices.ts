// Notices the native side raises away from any call of this page (a setting that could not be saved, a
// configuration that did not read). One may come as the page connects, before its view has a toast area: it
// waits for the first area shown, and later ones go straight to it.
import type { Notice } from "./records";
import type { ToastKind } from "./toast.svelte";

export interface NoticeToasts {
  showToast(text: string, kind: ToastKind): void;
}

const shownKind = (kind: string): ToastKind => (kind === "error" || kind === "warning" ? kind : "info");

export function createNotices() {
  const waiting: Notice[] = [];
  let area: NoticeToasts | null = null;
  const show = (target: NoticeToasts, notice: Notice) =>
    target.showToast(notice.text, shownKind(notice.kind));
  return {
    receive(notice: Notice) {
      if (area) show(area, notice);
      else waiting.push(notice);
    },
    // Shows notices in `toasts` from now on, those that waited at once; the returned function stops it.
    showIn(toasts: NoticeToasts): () => void {
      area = toasts;
      for (const notice of waiting.splice(0)) show(toasts, notice);
      return () => {
        if (area === toasts) area = null;
      };
    },
  };
}

export type Notices = ReturnType<typeof createNotices>;

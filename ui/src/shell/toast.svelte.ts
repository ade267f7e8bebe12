// The one toast a view shows at a time: a new one replaces the old and keeps its own full time, except that a
// warning and a piece of information that meet are shown together, the warning first: the warning says what went
// short of what was asked (the desktop is full), the information what was done, and neither may hide the other.
export interface ToastAction {
  label: string;
  fn: () => void;
}

export type ToastKind = "info" | "warning" | "error";

export interface Toast {
  text: string;
  kind: ToastKind;
  actions: ToastAction[];
  key: number;
  // The information shown under a warning.
  joined?: string;
}

export const toastDurationMs = { error: 7000, warning: 9000, info: 4200 } as const;

// What shows when `text` of `kind` comes while `current` shows.
export function nextToast(current: Toast | null, text: string, kind: ToastKind, actions: ToastAction[], key: number): Toast {
  if (current?.kind === "warning" && kind === "info") return { ...current, joined: text, key };
  if (current?.kind === "info" && kind === "warning") return { text, kind, actions, key, joined: current.text };
  return { text, kind, actions, key };
}

export function createToasts(now: () => number = Date.now) {
  const state = $state({ current: null as Toast | null });
  let timer: ReturnType<typeof setTimeout> | undefined;
  return {
    state,
    showToast(text: string, kind: ToastKind = "info", actions: ToastAction[] = []) {
      clearTimeout(timer);
      const shown = nextToast(state.current, text, kind, actions, now());
      state.current = shown;
      timer = setTimeout(() => (state.current = null), toastDurationMs[shown.kind]);
    },
    hideToast() {
      clearTimeout(timer);
      state.current = null;
    },
  };
}

export type Toasts = ReturnType<typeof createToasts>;

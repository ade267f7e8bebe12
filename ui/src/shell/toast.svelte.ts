// The one toast a view shows at a time: a new one replaces the old and keeps its own full time.
export interface ToastAction {
  label: string;
  fn: () => void;
}

export interface Toast {
  text: string;
  kind: "info" | "error";
  actions: ToastAction[];
  key: number;
}

export const toastDurationMs = { error: 7000, info: 4200 } as const;

export function createToasts(now: () => number = Date.now) {
  const state = $state({ current: null as Toast | null });
  let timer: ReturnType<typeof setTimeout> | undefined;
  return {
    state,
    showToast(text: string, kind: "info" | "error" = "info", actions: ToastAction[] = []) {
      clearTimeout(timer);
      state.current = { text, kind, actions, key: now() };
      timer = setTimeout(() => (state.current = null), toastDurationMs[kind]);
    },
    hideToast() {
      clearTimeout(timer);
      state.current = null;
    },
  };
}

export type Toasts = ReturnType<typeof createToasts>;

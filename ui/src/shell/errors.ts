// What a page does with a rejected command: the user hears of every failure of something they started, in the
// toast of the window they acted in; a call nobody started fails quietly, into the page's log.

// The text of a rejected command, shown to the user unchanged or after a prefix naming the action.
export function errorText(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

// "<what failed>：<the reason the native side gave>".
export function failureText(action: string, reason: unknown): string {
  return `${action}：${errorText(reason)}`;
}

// The window event that carries an error text to the toast of whichever view draws this window's toasts.
export const toastEvent = "orivane-toast";

export function raiseToast(text: string, target: EventTarget = window): void {
  target.dispatchEvent(new CustomEvent<string>(toastEvent, { detail: text }));
}

// A view that draws toasts shows what the window's event carries; the returned call stops listening.
export function listenForToasts(show: (text: string) => void, target: EventTarget = window): () => void {
  const listener = (event: Event) => show(String((event as CustomEvent<unknown>).detail ?? ""));
  target.addEventListener(toastEvent, listener);
  return () => target.removeEventListener(toastEvent, listener);
}

// For a command the user started, as `.catch(reportFailure("无法删除「…」"))`: its failure shows in this
// window's toast (or through `show`, for a part that is handed its own).
export function reportFailure(action: string, show: (text: string) => void = raiseToast): (reason: unknown) => void {
  return (reason) => show(failureText(action, reason));
}

// For a call nobody started (a watch, a region, a hide, a warm-up): logged, never shown.
export function quietFailure(what: string, log: (text: string) => void = console.warn): (reason: unknown) => void {
  return (reason) => log(failureText(what, reason));
}

// The browser's own keys that would reload, print or search a window; compared exactly, so Ctrl+Shift+R
// (key "R") still passes.
export function isSuppressedKey(event: Pick<KeyboardEvent, "key" | "ctrlKey">): boolean {
  if (event.key === "F5") return true;
  return event.ctrlKey && (event.key === "r" || event.key === "p" || event.key === "f");
}

export function suppressBrowserDefaults(target: Window = window): void {
  target.addEventListener("contextmenu", (event) => event.preventDefault());
  target.addEventListener("keydown", (event) => {
    if (isSuppressedKey(event)) event.preventDefault();
  });
}

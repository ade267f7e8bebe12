// Keys the system hands this page's window. Where the pages are shown in a browser, a key typed into the simulated
// machine (the control page's keyboard) reaches the program's window in front only as the event "system-key"; the
// page then sees it as a key typed into it, at its focused element.

const namedKeys: Record<number, { key: string; code: string }> = {
  8: { key: "Backspace", code: "Backspace" },
  9: { key: "Tab", code: "Tab" },
  13: { key: "Enter", code: "Enter" },
  27: { key: "Escape", code: "Escape" },
  32: { key: " ", code: "Space" },
  33: { key: "PageUp", code: "PageUp" },
  34: { key: "PageDown", code: "PageDown" },
  35: { key: "End", code: "End" },
  36: { key: "Home", code: "Home" },
  37: { key: "ArrowLeft", code: "ArrowLeft" },
  38: { key: "ArrowUp", code: "ArrowUp" },
  39: { key: "ArrowRight", code: "ArrowRight" },
  40: { key: "ArrowDown", code: "ArrowDown" },
  46: { key: "Delete", code: "Delete" },
};

// The browser's key and code of a Windows virtual-key code; none for a key a page does not act on.
export function browserKey(vk: number): { key: string; code: string } | null {
  if (namedKeys[vk]) return namedKeys[vk];
  if (vk >= 0x30 && vk <= 0x39) return { key: String.fromCharCode(vk), code: `Digit${String.fromCharCode(vk)}` };
  if (vk >= 0x41 && vk <= 0x5a) return { key: String.fromCharCode(vk).toLowerCase(), code: `Key${String.fromCharCode(vk)}` };
  if (vk >= 0x70 && vk <= 0x7b) return { key: `F${vk - 0x6f}`, code: `F${vk - 0x6f}` };
  return null;
}

export function typeSystemKey({ vk, up }: { vk: number; up: boolean }, page: Document = document): void {
  const named = browserKey(vk);
  if (!named) return;
  const target = page.activeElement ?? page.body;
  target?.dispatchEvent(new KeyboardEvent(up ? "keyup" : "keydown", { ...named, bubbles: true, cancelable: true, composed: true }));
}

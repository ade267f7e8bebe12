// Whether the keyboard focus is where the user types: then keys such as a bare Alt belong to the field.
// A search field does not count, so a bare Alt still acts while a search box has the focus.
export function typingFocus(doc: Document = document): boolean {
  const active = doc.activeElement as HTMLElement | null;
  if (!active) return false;
  if (active.isContentEditable || active.getAttribute("role") === "textbox") return true;
  if (active instanceof HTMLTextAreaElement || active instanceof HTMLSelectElement) return true;
  return active instanceof HTMLInputElement && isTextInput(active) && active.type !== "search" && !active.matches("[data-search]");
}

const textTypes = new Set(["text", "search", "email", "url", "tel", "password", "number", ""]);

function isTextInput(input: HTMLInputElement): boolean {
  return textTypes.has(input.type);
}

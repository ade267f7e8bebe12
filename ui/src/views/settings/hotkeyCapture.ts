// Turning a key-down into a hot-key text while the capture records: the physical key decides, the
// modifiers come in the order Ctrl, Alt, Shift, Win.
export interface CapturedKey {
  key: string;
  code: string;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  metaKey: boolean;
}

export type Capture =
  | { kind: "stop" }
  | { kind: "ignore" }
  | { kind: "error"; text: string }
  | { kind: "hotkey"; text: string };

export const captureErrors = {
  unsupported: "只支持字母、数字、F1–F24、空格和 ` 键",
  noModifier: "需要同时按住 Ctrl、Alt 或 Win（F 键可以单独使用）",
  reserved: "Alt+F4 和 Alt+空格 留给系统使用",
};

const modifierKeys = new Set(["Control", "Alt", "Shift", "Meta", "OS", "AltGraph"]);

function keyName(code: string): string | null {
  let match = /^Key([A-Z])$/.exec(code);
  if (match) return match[1]!;
  match = /^Digit([0-9])$/.exec(code);
  if (match) return match[1]!;
  match = /^F([1-9]|1[0-9]|2[0-4])$/.exec(code);
  if (match) return code;
  if (code === "Space") return "Space";
  if (code === "Backquote") return "`";
  return null;
}

export function captureKey(event: CapturedKey): Capture {
  if (event.key === "Escape") return { kind: "stop" };
  if (modifierKeys.has(event.key)) return { kind: "ignore" };
  const key = keyName(event.code);
  if (!key) return { kind: "error", text: captureErrors.unsupported };
  const functionKey = /^F\d+$/.test(key);
  if (!event.ctrlKey && !event.altKey && !event.metaKey && !functionKey) return { kind: "error", text: captureErrors.noModifier };
  if (event.altKey && !event.ctrlKey && !event.metaKey && (key === "F4" || key === "Space")) {
    return { kind: "error", text: captureErrors.reserved };
  }
  const held = [
    event.ctrlKey && "Ctrl",
    event.altKey && "Alt",
    event.shiftKey && "Shift",
    event.metaKey && "Win",
  ].filter((part): part is string => !!part);
  return { kind: "hotkey", text: [...held, key].join("+") };
}

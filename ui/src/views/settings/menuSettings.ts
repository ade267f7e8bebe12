// The settings changes of the section "右键菜单": each returns the whole settings record to write back.
import type { Settings } from "../../shell/records";

export function hiddenLabels(settings: Settings | null | undefined): string[] {
  return settings?.shellMenuHidden ?? [];
}

export function hideLabel(settings: Settings, label: string): Settings {
  const hidden = hiddenLabels(settings);
  return hidden.includes(label) ? settings : { ...settings, shellMenuHidden: [...hidden, label] };
}

export function restoreLabel(settings: Settings, label: string): Settings {
  return { ...settings, shellMenuHidden: hiddenLabels(settings).filter((l) => l !== label) };
}

// Labels seen in this run that are not hidden yet, in the order first seen.
export function hideableLabels(seen: string[], settings: Settings | null | undefined): string[] {
  const hidden = new Set(hiddenLabels(settings));
  return seen.filter((label) => !hidden.has(label));
}

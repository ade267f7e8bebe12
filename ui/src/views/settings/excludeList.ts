// The program names of the pie's exclude list, normalised as the user types or picks them.
export function normaliseExeName(raw: string): string {
  // Every quote at either end goes, as the native side strips them, so both agree on what the list holds.
  let name = raw.trim().replace(/^"+|"+$/g, "");
  name = name.slice(Math.max(name.lastIndexOf("\\"), name.lastIndexOf("/")) + 1).trim().toLowerCase();
  return name === "" || name.endsWith(".exe") ? name : `${name}.exe`;
}

// The list with the name added, or unchanged when it is blank or already there.
export function withExcluded(list: string[], raw: string): string[] {
  const name = normaliseExeName(raw);
  return name === "" || list.includes(name) ? list : [...list, name];
}

// The running programs' names not yet excluded: normalised, blanks and repeats dropped, sorted.
export function runningChoices(windows: unknown[], excluded: string[]): string[] {
  const names = new Set<string>();
  for (const window of windows) {
    const exe = (window as { exe?: unknown } | null)?.exe;
    const name = typeof exe === "string" ? normaliseExeName(exe) : "";
    if (name && !excluded.includes(name)) names.add(name);
  }
  return [...names].sort();
}

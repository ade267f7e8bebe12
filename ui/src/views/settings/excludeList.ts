// The program names of the pie's exclude list, normalised as the user types or picks them.
export function normaliseExeName(raw: string): string {
  let name = raw.trim();
  if (name.startsWith('"')) name = name.slice(1);
  if (name.endsWith('"')) name = name.slice(0, -1);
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

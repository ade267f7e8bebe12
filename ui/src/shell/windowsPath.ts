// Windows paths compared as the program compares them, and as Windows does: "/" and "\" alike, case ignored.
export function pathKey(path: string): string {
  return path.replaceAll("/", "\\").toLowerCase();
}

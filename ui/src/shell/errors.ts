// The text of a rejected command, shown to the user unchanged or after a prefix naming the action.
export function errorText(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

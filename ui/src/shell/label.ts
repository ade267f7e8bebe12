// A window's page learns its label from the address the shell opened it with.
export function windowLabel(location: Pick<Location, "search">): string {
  return new URLSearchParams(location.search).get("label") ?? "";
}

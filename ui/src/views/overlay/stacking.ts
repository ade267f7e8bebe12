// Which fence is drawn above which. Fences the program placed do not overlap, but a fence the person opens or
// moves may lie over its neighbours: the fence the person last touched is drawn above the others, so its items can
// be seen and used whole. A fence the person rolls up again goes back to its place, so the neighbours it lay over
// show whole again.

// The ids of the fences raised by the person, the last one in front.
export type Raised = readonly string[];

// A click in a fence, or the person opening it, brings it to the front.
export function raise(raised: Raised, id: string): string[] {
  return [...raised.filter((other) => other !== id), id];
}

// The person rolled the fence up: it is drawn in its place again.
export function lower(raised: Raised, id: string): string[] {
  return raised.filter((other) => other !== id);
}

// Each shown fence's level (its z-index among the fences): 0 for the fences in their place, which the order of the
// records stacks, then 1, 2, … for the raised ones, the last raised highest. Fences that went are forgotten.
export function stackLevels(shown: readonly string[], raised: Raised): Map<string, number> {
  const here = new Set(shown);
  const levels = new Map(shown.map((id) => [id, 0]));
  raised.filter((id) => here.has(id)).forEach((id, index) => levels.set(id, index + 1));
  return levels;
}

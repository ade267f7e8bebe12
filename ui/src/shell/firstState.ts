// The native state asked for as soon as the bridge exists: main imports this first, so the reply travels while
// the views' modules are still evaluating.
import { api } from "./bridge";

export const firstState = api.getState();

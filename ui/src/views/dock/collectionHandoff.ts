// The dock's side of the collection window: a sequence number that orders openings and closings, and one
// queue on which every show and hide runs after the previous one, so a late show never reopens what the
// user closed.
import { quietFailure } from "../../shell/errors";

export interface HandoffDeps {
  show(focus: boolean, seq: number): Promise<void>;
  hide(): Promise<void>;
  now(): number;
  onShowFailed(error: unknown): void;
  onHideFailed(error: unknown): void;
}

export function createHandoff(deps: HandoffDeps) {
  const state = { open: false, seq: 0, lastClose: -Infinity };
  let queue: Promise<void> = Promise.resolve();
  const enqueue = (job: () => Promise<void>) => (queue = queue.then(job, job));

  function show(focus: boolean) {
    const seq = state.seq;
    return enqueue(async () => {
      if (!state.open || state.seq !== seq) return;
      try {
        await deps.show(focus, seq);
      } catch (error) {
        if (state.seq !== seq) return;
        state.open = false;
        await deps.hide().catch(quietFailure("收起未能展开的应用集合"));
        deps.onShowFailed(error);
      }
    });
  }

  return {
    state,
    open(focus: boolean) {
      if (!state.open) {
        state.seq += 1;
        state.open = true;
      }
      return show(focus);
    },
    close() {
      state.open = false;
      state.lastClose = deps.now();
      state.seq += 1;
      return enqueue(() => deps.hide().catch((error) => deps.onHideFailed(error)));
    },
    // A click shortly after a close is the same gesture finishing, not a new opening.
    click(focus: boolean) {
      if (state.open) return this.close();
      if (deps.now() - state.lastClose < 300) return queue;
      return this.open(focus);
    },
    reshow: () => (state.open ? show(false) : queue),
    adopt(seq: number) {
      state.seq = seq;
      state.open = true;
      return show(false);
    },
    closedElsewhere() {
      if (state.open) state.lastClose = deps.now();
      state.open = false;
    },
  };
}

// The fences' show and hide animations run one at a time. A toggle that comes while one runs is taken up
// when it ends, so the overlay always ends in the state asked for last, however quickly the toggles come
// (a double click on the ball, two toggles from the tray).
export function createShowSequence(run: (visible: boolean) => Promise<void>): (visible: boolean) => Promise<void> {
  let shown = false;
  let wanted = false;
  let running = false;
  return async (visible) => {
    wanted = visible;
    if (running) return;
    running = true;
    try {
      while (shown !== wanted) {
        const next = wanted;
        await run(next);
        shown = next;
      }
    } finally {
      running = false;
    }
  };
}

// Lifting an overlay: a pop-up drawn on the desktop layer would be hidden under another program's window,
// so while one is open over a covered spot the overlay is raised top-most and the fences step aside.
import { quietFailure } from "./errors";

export interface LiftDeps {
  covered(box: { x: number; y: number; w: number; h: number }): Promise<boolean>;
  raise(on: boolean): Promise<unknown>;
  setDeskLifted(on: boolean): void;
  // On while a decision is under way: from a pop-up's registration until the raise or lowering it led to.
  setDeciding(on: boolean): void;
  scheduleRegion(): void;
  flushRegion(): Promise<void>;
  frame(callback: () => void): void;
}

export type Lifter = () => Element | null | undefined;

export function createLifting(deps: LiftDeps) {
  const lifters = new Set<Lifter>();
  let lifted = false;
  let chain: Promise<void> = Promise.resolve();
  const nextFrame = () => new Promise<void>((resolve) => deps.frame(resolve));
  const afterFrames = (n: number): Promise<void> => (n > 0 ? nextFrame().then(() => afterFrames(n - 1)) : Promise.resolve());
  let underWay = 0;
  const track = (work: Promise<void>) => {
    if (underWay++ === 0) deps.setDeciding(true);
    const done = () => {
      if (--underWay === 0) deps.setDeciding(false);
    };
    work.then(done, done);
    return work;
  };

  const evaluate = async () => {
    if (lifters.size === 0) {
      if (lifted) {
        lifted = false;
        deps.setDeskLifted(false);
        deps.scheduleRegion();
        await deps.raise(false).catch(quietFailure("放回桌面层"));
      }
      return;
    }
    if (lifted) return;
    let element: Element | null | undefined;
    for (const lifter of lifters) {
      element = lifter();
      if (element) break;
    }
    if (!element) return;
    const box = element.getBoundingClientRect();
    if (box.width < 1 || box.height < 1) return;
    // A failing covered test counts as not covered: the pop-up then shows where it is.
    const covered = await deps.covered({ x: box.x, y: box.y, w: box.width, h: box.height }).catch(() => false);
    if (covered !== true || lifters.size === 0) return;
    lifted = true;
    deps.setDeskLifted(true);
    await nextFrame();
    await nextFrame();
    await deps.flushRegion();
    await deps.raise(true).catch(quietFailure("提到最上层"));
  };

  const updateLift = (): Promise<void> => track((chain = chain.then(evaluate)));

  const register = (lifter: Lifter, frames: number): (() => void) => {
    lifters.add(lifter);
    void track(afterFrames(frames).then(updateLift));
    return () => {
      if (!lifters.delete(lifter)) return;
      void updateLift();
    };
  };

  return {
    updateLift,
    // Returns the removal; the component calls it when it unmounts.
    registerLifter: (lifter: Lifter) => register(lifter, 1),
    registerLifterWhen: (when: () => boolean, element: Lifter) => register(() => (when() ? element() : null), 2),
    get lifted() {
      return lifted;
    },
  };
}

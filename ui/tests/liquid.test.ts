import { describe, expect, it } from "vitest";
import type { LiquidParams } from "../src/shell/records";
import { buildRim, carryOver, derive, LiquidCore, liquidDefaults, ringLook, step } from "../src/views/liquid/liquidCore";

function core(params: Partial<LiquidParams> = {}) {
  const c = new LiquidCore(() => ({ ...liquidDefaults, ...params }));
  c.fit(300, 200, 12);
  return c;
}

// Runs frames of 1/60 s until the loop stops (or a limit); returns how many ran.
function settle(c: LiquidCore, limit = 2000): number {
  for (let i = 1; i <= limit; i++) if (!c.frame(1 / 60).running) return i;
  return limit;
}

describe("the rim", () => {
  it("samples straight edges about every 5 px and each corner with at least 3", () => {
    const sharp = buildRim(100, 50, 0);
    expect(sharp.d.length).toBe(20 + 10 + 20 + 10);
    const round = buildRim(100, 50, 12);
    // edges of 76 and 26 px: 15 and 5 samples each; corners of radius 12: 13 each
    expect(round.d.length).toBe(2 * 15 + 2 * 5 + 4 * 13);
    expect(buildRim(100, 50, 100).r).toBe(25);
    expect([round.x[0], round.y[0], round.nx[0], round.ny[0]]).toEqual([12, 0, 0, -1]);
  });

  it("carries motion over when the host is resized", () => {
    const before = buildRim(100, 50, 0);
    before.d.fill(2);
    before.v[before.v.length - 1] = 9;
    const after = buildRim(200, 50, 0);
    carryOver(before, after);
    expect(after.d.every((d) => d === 2)).toBe(true);
    expect(after.v[after.v.length - 1]).toBe(9);
    const c = core();
    c.move(0, 150, 0);
    for (let i = 0; i < 10; i++) c.frame(1 / 60);
    const peak = Math.max(...c.rim!.d);
    c.fit(400, 200, 12);
    expect(Math.max(...c.rim!.d)).toBeCloseTo(peak, 5);
  });
});

describe("the liquid core", () => {
  it("derives its springs from the parameters", () => {
    const p = derive({ ...liquidDefaults, speed: 2, bounce: 0, lag: 0 });
    expect(p.k).toBe(680);
    expect(p.damping).toBeCloseTo(2 * Math.sqrt(680));
    expect(p.lag).toBe(0.001);
  });

  it.each([
    ["one ring per fast sweep", {}, [[0, 0], [0.01, 20]], 1],
    ["two fast sweeps within 0.16 s make one", {}, [[0, 0], [0.01, 20], [0.02, 40]], 1],
    ["two fast sweeps apart make two", {}, [[0, 0], [0.01, 20], [0.2, 260], [0.21, 280]], 2],
    ["a slow move makes none", {}, [[0, 0], [0.1, 20]], 0],
    ["ripple 0 makes none", { ripple: 0 }, [[0, 0], [0.01, 20]], 0],
  ])("%s", (_, params, moves, rings) => {
    const c = core(params);
    let started = 0;
    for (const [t, x] of moves as [number, number][]) if (c.move(t, x, 5)) started++;
    expect(started).toBe(rings);
    expect(c.rings).toHaveLength(rings);
  });

  it("settles without overshoot at bounce 0, and rings longer at bounce 100", () => {
    const measure = (bounce: number) => {
      const c = core({ bounce });
      c.move(0, 150, 0);
      for (let i = 0; i < 60; i++) c.frame(1 / 60);
      c.leave();
      return { frames: settle(c, 5000) };
    };
    const overshoot = (bounce: number) => {
      const c = core({ bounce, lag: 0 });
      c.move(0, 150, 0);
      for (let i = 0; i < 120; i++) c.frame(1 / 60);
      c.leave();
      let least = Infinity;
      for (let i = 0; i < 600; i++) {
        if (!c.frame(1 / 60).running) break;
        least = Math.min(least, ...c.rim!.d);
      }
      return least;
    };
    expect(overshoot(0)).toBeGreaterThan(-0.05);
    expect(overshoot(100)).toBeLessThan(-0.05);
    expect(measure(100).frames).toBeGreaterThan(measure(0).frames);
  });

  it("stops once presence, displacement and velocity are below their thresholds and no ring lives", () => {
    const c = core();
    c.move(0, 0, 5);
    c.move(0.01, 40, 5);
    expect(c.rings).toHaveLength(1);
    c.leave();
    const frames = settle(c);
    expect(frames).toBeLessThan(2000);
    expect(frames).toBeGreaterThanOrEqual(Math.ceil(0.7 * 60));
    expect(c.presence).toBeLessThan(0.01);
    expect(c.energy()).toBeLessThan(0.04);
    expect(c.rim!.v.every((v) => Math.abs(v) < 0.8)).toBe(true);
  });

  it("never advances more than 0.05 s in one frame", () => {
    const a = core();
    const b = core();
    a.move(0, 150, 0);
    b.move(0, 150, 0);
    a.frame(10);
    b.frame(0.05);
    expect(Array.from(a.rim!.d)).toEqual(Array.from(b.rim!.d));
    expect(step).toBeCloseTo(1 / 240);
  });

  it("draws a closed outline and fading rings", () => {
    const c = core();
    expect(c.outline()).toMatch(/^M[\d. -]+(Q[\d. -]+)+Z$/);
    expect(ringLook({ x: 0, y: 0, age: 0, strength: 1 })).toEqual({ radius: 8, width: 1.8, opacity: 0.32 });
    expect(ringLook({ x: 0, y: 0, age: 0.7, strength: 3 })).toEqual({ radius: 128, width: 0.2, opacity: 0 });
  });
});

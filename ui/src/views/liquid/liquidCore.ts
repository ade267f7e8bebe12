// The liquid edge as numbers: a closed chain of samples along a rounded rectangle, each pushed along its
// outward normal by a damped spring towards a bulge under the pointer, coupled to its neighbours, kicked
// by fast sweeps. Nothing here touches the page; the drawing reads the state after each frame.
import type { LiquidParams } from "../../shell/records";

export const liquidDefaults: LiquidParams = {
  amp: 5,
  range: 34,
  lag: 70,
  bounce: 64,
  speed: 1,
  refract: 7,
  glow: 85,
  ripple: 50,
};

export const pad = 16;
export const step = 1 / 240;
const spacing = 5;
export const sweepSpeed = 1300;
const ringGap = 0.16;
export const ringLife = 0.7;
const frameLimit = 0.05;

export interface Derived {
  amplitude: number;
  sigma: number;
  k: number;
  damping: number;
  wave: number;
  lag: number;
  lens: number;
  glow: number;
  ripple: number;
}

export function derive(p: LiquidParams): Derived {
  const k = 170 * p.speed * p.speed;
  return {
    amplitude: p.amp,
    sigma: p.range,
    k,
    damping: 2 * (1 - (0.85 * p.bounce) / 100) * Math.sqrt(k),
    wave: 2400 * p.speed * p.speed,
    lag: Math.max(p.lag / 1000, 0.001),
    lens: p.refract / 100,
    glow: p.glow / 100,
    ripple: p.ripple / 50,
  };
}

export interface Rim {
  w: number;
  h: number;
  r: number;
  x: Float64Array;
  y: Float64Array;
  nx: Float64Array;
  ny: Float64Array;
  d: Float64Array;
  v: Float64Array;
}

// Clockwise from the top-left: each straight edge with about one sample per 5 px (end excluded), each
// corner arc with at least 3.
export function buildRim(w: number, h: number, radius: number): Rim {
  const r = Math.max(0, Math.min(radius, w / 2, h / 2));
  const xs: number[] = [];
  const ys: number[] = [];
  const nxs: number[] = [];
  const nys: number[] = [];
  const edge = (x0: number, y0: number, x1: number, y1: number, nx: number, ny: number) => {
    const length = Math.hypot(x1 - x0, y1 - y0);
    const n = Math.max(1, Math.round(length / spacing));
    for (let i = 0; i < n; i++) {
      xs.push(x0 + ((x1 - x0) * i) / n);
      ys.push(y0 + ((y1 - y0) * i) / n);
      nxs.push(nx);
      nys.push(ny);
    }
  };
  const arc = (cx: number, cy: number, start: number) => {
    if (r < 0.5) return;
    const n = Math.max(3, Math.ceil((r * Math.PI) / 2 / 1.5));
    for (let i = 0; i < n; i++) {
      const a = start + ((Math.PI / 2) * i) / n;
      xs.push(cx + Math.cos(a) * r);
      ys.push(cy + Math.sin(a) * r);
      nxs.push(Math.cos(a));
      nys.push(Math.sin(a));
    }
  };
  edge(r, 0, w - r, 0, 0, -1);
  arc(w - r, r, -Math.PI / 2);
  edge(w, r, w, h - r, 1, 0);
  arc(w - r, h - r, 0);
  edge(w - r, h, r, h, 0, 1);
  arc(r, h - r, Math.PI / 2);
  edge(0, h - r, 0, r, -1, 0);
  arc(r, r, Math.PI);
  const count = xs.length;
  return {
    w,
    h,
    r,
    x: Float64Array.from(xs),
    y: Float64Array.from(ys),
    nx: Float64Array.from(nxs),
    ny: Float64Array.from(nys),
    d: new Float64Array(count),
    v: new Float64Array(count),
  };
}

// A resized host keeps its motion: each new sample takes the state of the old one at the same share of
// the outline.
export function carryOver(from: Rim, to: Rim): void {
  const oldCount = from.d.length;
  const newCount = to.d.length;
  if (oldCount === 0) return;
  for (let j = 0; j < newCount; j++) {
    const i = Math.min(oldCount - 1, Math.floor((j * oldCount) / newCount));
    to.d[j] = from.d[i]!;
    to.v[j] = from.v[i]!;
  }
}

export interface Ring {
  x: number;
  y: number;
  age: number;
  strength: number;
}

export class LiquidCore {
  rim: Rim | null = null;
  hovering = false;
  active = false;
  presence = 0;
  target = { x: 0, y: 0 };
  smooth = { x: 0, y: 0 };
  rings: Ring[] = [];
  private lastSample: { t: number; x: number; y: number } | null = null;
  private lastRing = -Infinity;
  private accumulator = 0;

  constructor(private params: () => LiquidParams) {}

  get derived(): Derived {
    return derive(this.params());
  }

  // A pointer sample at time t (seconds); returns the ring it started, if any.
  move(t: number, x: number, y: number): Ring | null {
    const p = this.derived;
    let ring: Ring | null = null;
    if (!this.hovering) {
      this.hovering = true;
      if (!this.active) this.smooth = { x, y };
    } else if (this.lastSample) {
      const dt = Math.max(step, t - this.lastSample.t);
      const speed = Math.hypot(x - this.lastSample.x, y - this.lastSample.y) / dt;
      if (p.ripple > 0 && speed > sweepSpeed && t - this.lastRing > ringGap) {
        ring = this.startRing(x, y, Math.min(speed / sweepSpeed, 2.2), p);
        this.lastRing = t;
      }
    }
    this.lastSample = { t, x, y };
    this.target = { x, y };
    this.active = true;
    return ring;
  }

  leave(): void {
    this.hovering = false;
  }

  private startRing(x: number, y: number, strength: number, p: Derived): Ring | null {
    if (!this.rim) return null;
    const ring = { x, y, age: 0, strength: strength * p.ripple };
    this.rings.push(ring);
    const width = 2 * (1.8 * p.sigma) ** 2;
    const impulse = 11 * p.amplitude * strength * p.ripple * Math.sqrt(p.k / 170);
    const rim = this.rim;
    for (let i = 0; i < rim.d.length; i++) {
      const dx = rim.x[i]! - x;
      const dy = rim.y[i]! - y;
      rim.v[i]! += impulse * Math.exp(-(dx * dx + dy * dy) / width);
    }
    return ring;
  }

  // Fits the rim to the host; rebuilt only when the size or the corner radius changed.
  fit(w: number, h: number, radius: number): void {
    const rim = this.rim;
    if (rim && Math.abs(rim.w - w) <= 0.5 && Math.abs(rim.h - h) <= 0.5 && rim.r === Math.max(0, Math.min(radius, w / 2, h / 2))) return;
    const next = buildRim(w, h, radius);
    if (rim) carryOver(rim, next);
    this.rim = next;
  }

  private simulate(p: Derived): void {
    const rim = this.rim;
    if (!rim) return;
    const n = rim.d.length;
    const peak = p.amplitude * this.presence;
    const spread = 2 * p.sigma * p.sigma;
    for (let i = 0; i < n; i++) {
      const dx = rim.x[i]! - this.smooth.x;
      const dy = rim.y[i]! - this.smooth.y;
      const target = peak * Math.exp(-(dx * dx + dy * dy) / spread);
      const prev = rim.d[(i - 1 + n) % n]!;
      const next = rim.d[(i + 1) % n]!;
      const curvature = prev + next - 2 * rim.d[i]!;
      rim.v[i]! += (p.k * (target - rim.d[i]!) + p.wave * curvature - p.damping * rim.v[i]!) * step;
    }
    for (let i = 0; i < n; i++) rim.d[i]! += rim.v[i]! * step;
  }

  energy(): number {
    const rim = this.rim;
    if (!rim) return 0;
    let e = 0;
    for (let i = 0; i < rim.d.length; i++) e = Math.max(e, Math.abs(rim.d[i]!), 0.05 * Math.abs(rim.v[i]!));
    return e;
  }

  // Advances by dt seconds (at most 0.05); returns false once everything has settled.
  frame(dt: number): { running: boolean; expired: Ring[] } {
    const p = this.derived;
    const span = Math.min(Math.max(0, dt), frameLimit);
    const follow = 1 - Math.exp(-span / p.lag);
    this.smooth.x += (this.target.x - this.smooth.x) * follow;
    this.smooth.y += (this.target.y - this.smooth.y) * follow;
    const constant = this.hovering ? 0.12 : 0.22;
    this.presence += ((this.hovering ? 1 : 0) - this.presence) * (1 - Math.exp(-span / constant));
    this.accumulator += span;
    while (this.accumulator >= step) {
      this.simulate(p);
      this.accumulator -= step;
    }
    const energy = this.energy();
    const expired: Ring[] = [];
    for (const ring of this.rings) ring.age += span;
    this.rings = this.rings.filter((ring) => (ring.age >= ringLife ? (expired.push(ring), false) : true));
    const running = this.hovering || this.presence >= 0.01 || energy >= 0.04 || this.rings.length > 0;
    return { running, expired };
  }

  stop(): void {
    this.rim = null;
    this.presence = 0;
    this.rings = [];
    this.hovering = false;
    this.active = false;
    this.lastSample = null;
    this.accumulator = 0;
  }

  // The deformed outline through the midpoints of the displaced samples, shifted by the pad.
  outline(): string {
    const rim = this.rim;
    if (!rim || rim.d.length === 0) return "";
    const n = rim.d.length;
    const px = new Float64Array(n);
    const py = new Float64Array(n);
    for (let i = 0; i < n; i++) {
      px[i] = rim.x[i]! + rim.nx[i]! * rim.d[i]! + pad;
      py[i] = rim.y[i]! + rim.ny[i]! * rim.d[i]! + pad;
    }
    const f = (v: number) => v.toFixed(1);
    const mid = (i: number, j: number) => `${f((px[i]! + px[j]!) / 2)} ${f((py[i]! + py[j]!) / 2)}`;
    let path = `M${mid(n - 1, 0)}`;
    for (let i = 0; i < n; i++) path += `Q${f(px[i]!)} ${f(py[i]!)} ${mid(i, (i + 1) % n)}`;
    return path + "Z";
  }
}

// How a ring looks at its age: radius, stroke width and opacity.
export function ringLook(ring: Ring): { radius: number; width: number; opacity: number } {
  const u = Math.min(1, ring.age / ringLife);
  const e = 1 - (1 - u) ** 3;
  return {
    radius: Number((8 + 120 * e).toFixed(1)),
    width: Number((1.6 * (1 - u) + 0.2).toFixed(2)),
    opacity: Number((0.32 * Math.min(ring.strength, 1.4) * (1 - u) ** 1.6).toFixed(3)),
  };
}

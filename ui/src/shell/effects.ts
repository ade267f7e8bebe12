// Motion that follows the user's settings and the system's reduced-motion preference.
import type { Settings } from "./records";

export function reducedEffects(settings: Settings | undefined, prefersReducedMotion: boolean): boolean {
  return settings?.reduceEffects === true || prefersReducedMotion;
}

export function animMs(ms: number, settings: Settings | undefined, prefersReducedMotion: boolean): number {
  if (reducedEffects(settings, prefersReducedMotion)) return Math.min(ms, 120);
  const speed = settings?.animSpeed || 1;
  return Math.round(ms / speed);
}

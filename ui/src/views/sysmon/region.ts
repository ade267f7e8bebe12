// What the card needs of the page's click-through region: the whole window taking input while it is dragged,
// and a fresh region when it moved or changed size. The overlay view hands in its region client; a page
// without one falls back to sending the page's hit areas directly.
import { api } from "../../shell/bridge";
import type { RegionRect } from "../../shell/records";

export interface CardRegionHost {
  holdFullHit(): () => void;
  scheduleRegion(): void;
}

function hitRects(): RegionRect[] {
  const ratio = window.devicePixelRatio || 1;
  return [...document.querySelectorAll<HTMLElement>("[data-hit]")].flatMap((element) => {
    const box = element.getBoundingClientRect();
    if (box.width < 1 || box.height < 1) return [];
    return [
      {
        x: Math.floor((box.left - 2) * ratio),
        y: Math.floor((box.top - 2) * ratio),
        w: Math.ceil((box.width + 4) * ratio),
        h: Math.ceil((box.height + 4) * ratio),
        r: Math.round((parseFloat(getComputedStyle(element).borderTopLeftRadius) || 0) * ratio),
        ellipse: false,
      },
    ];
  });
}

export function fallbackRegionHost(): CardRegionHost {
  let holds = 0;
  const send = () => api.setRegion(holds > 0 ? null : hitRects()).catch(() => {});
  return {
    holdFullHit() {
      holds += 1;
      if (holds === 1) void send();
      let released = false;
      return () => {
        if (released) return;
        released = true;
        holds = Math.max(0, holds - 1);
        if (holds === 0) requestAnimationFrame(() => void send());
      };
    },
    scheduleRegion() {
      requestAnimationFrame(() => void send());
    },
  };
}

// The settings window's pages in list order, and the bare-Alt page switch: an Alt pressed and released on
// its own, within 700 ms, while the user is not typing, moves to the next page.
export type PageId = "look" | "anim" | "pie" | "behavior" | "spaces" | "menu" | "category" | "about";

export const pages: { id: PageId; label: string; icon: string }[] = [
  { id: "look", label: "外观主题", icon: "palette" },
  { id: "anim", label: "动画风格", icon: "wave" },
  { id: "pie", label: "菜单外观", icon: "brush" },
  { id: "behavior", label: "行为", icon: "settings" },
  { id: "spaces", label: "分盘桌面", icon: "desktop" },
  { id: "menu", label: "右键菜单", icon: "dots" },
  { id: "category", label: "智能分类", icon: "magic" },
  { id: "about", label: "关于", icon: "info" },
];

export function nextPage(current: PageId): PageId {
  const index = pages.findIndex((page) => page.id === current);
  return pages[(index + 1) % pages.length]!.id;
}

export interface AltKey {
  key: string;
  repeat: boolean;
  ctrlKey: boolean;
  shiftKey: boolean;
  metaKey: boolean;
  isComposing: boolean;
  altGraph: boolean;
}

// Whatever else is going on in the window when the key arrives.
export interface AltScene {
  typing: boolean;
  recording: boolean;
}

const altWindowMs = 700;

// Arms on a clean Alt key-down; switches on its key-up when still clean and quick. Any other key, a lost
// focus, a composition or a pointer press disarms.
export function createAltSwitch(now: () => number) {
  let armedAt: number | null = null;
  const clean = (event: AltKey, scene: AltScene) =>
    !event.ctrlKey && !event.shiftKey && !event.metaKey && !event.isComposing && !event.altGraph && !scene.typing && !scene.recording;
  return {
    // True when the event is consumed.
    down(event: AltKey, scene: AltScene): boolean {
      if (event.key !== "Alt") {
        armedAt = null;
        return false;
      }
      if (event.repeat) return armedAt !== null;
      armedAt = clean(event, scene) ? now() : null;
      return armedAt !== null;
    },
    // True when the page must switch (the key-up is consumed too).
    up(event: AltKey, scene: AltScene): boolean {
      if (event.key !== "Alt" || armedAt === null) return false;
      const quick = now() - armedAt <= altWindowMs;
      armedAt = null;
      return quick && clean(event, scene);
    },
    disarm() {
      armedAt = null;
    },
  };
}

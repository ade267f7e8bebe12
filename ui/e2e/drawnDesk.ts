// A desk as the overlay page draws it, measured against what the layout promises. Shared by the invariant test and
// the layout pictures: desktops generated from a seed, the overlay of a monitor of any size, the fences at rest,
// and the faults found in the drawn boxes.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { bridgeCall } from "./bridgeCall";
import { chooseTrayItem, startProgram, type Program } from "./program";
import { editWorld } from "./world";
import type { Fence } from "../src/shell/records";
import { fenceLayout } from "../src/shell/records.gen";

// A seeded source of numbers in [0, 1) (mulberry32): the same seed draws the same desktop.
export function seeded(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Kinds of desktop items the organiser files into categories of their own, with a stem each.
const kinds = [
  ["docx", "报告"],
  ["xlsx", "Budget"],
  ["pdf", "合同"],
  ["jpg", "Trip photo"],
  ["png", "截图"],
  ["mp4", "Episode"],
  ["mp3", "Song"],
  ["zip", "Backup part"],
  ["py", "script"],
  ["txt", "笔记"],
  ["pptx", "Slides"],
  ["psd", "Poster"],
] as const;

// `count` files of `categories` kinds (some names long, a few folders among them), from `seed`.
export function generatedDesktop(seed: number, count: number, categories: number): { files: string[]; folders: string[] } {
  const random = seeded(seed);
  const chosen = [...kinds].sort(() => random() - 0.5).slice(0, Math.min(categories, kinds.length));
  const files: string[] = [];
  const folders: string[] = [];
  for (let i = 0; i < count; i++) {
    if (random() < 0.08) {
      folders.push(`文件夹 ${seed}-${i}`);
      continue;
    }
    const [ext, stem] = chosen[Math.floor(random() * chosen.length)]!;
    const long = random() < 0.3 ? " 第三季度完整修订版本 final" : "";
    files.push(`${stem} ${seed}-${i}${long}.${ext}`);
  }
  return { files, folders };
}

export interface Screen {
  width: number;
  height: number;
}
// The simulated taskbar's height under the work area.
export const taskbar = 40;

// A program on the demo world's wallpaper and dock, with one monitor of `screen`, the desktop `desktop` (the demo
// desktop when none) and the stored configuration `config` (the first start's when none), its overlay page open at
// the monitor's size. Commands go through the
// settings window's label, so that the overlay keeps its own socket.
export async function startDesk(
  browser: BrowserContext,
  screen: Screen,
  desktop?: { files: string[]; folders: string[] },
  config?: string,
): Promise<{ program: Program & { worldDir: string | null }; page: Page }> {
  const program = await startProgram({
    demo: { monitors: 1 },
    prepare: (dataDir) => {
      const world = join(dataDir, "..", "world");
      const monitor = { device: "\\\\.\\DISPLAY1", rect: [0, 0, screen.width, screen.height], work: [0, 0, screen.width, screen.height - taskbar] };
      editWorld(world, (state, given) => void (state.monitors = [{ ...given, dpi: 96, primary: true }]), monitor);
      if (desktop) {
        const folder = join(world, "drives", "c", "Users", "user", "Desktop");
        for (const name of desktop.files) writeFileSync(join(folder, name), "x");
        for (const name of desktop.folders) mkdirSync(join(folder, name), { recursive: true });
      }
      if (config !== undefined) writeFileSync(join(dataDir, "config.json"), config);
    },
  });
  const overlay = (await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!;
  await chooseTrayItem(program, "settings");
  await program.waitForLine(/^orivane: page settings /);
  const page = await browser.newPage();
  await page.setViewportSize(screen);
  await page.goto(overlay);
  await page.locator('main[data-view="OverlayView"]').waitFor();
  return { program, page };
}

export type FenceRecord = Pick<Fence, "id" | "title" | "x" | "y" | "w" | "h" | "collapsed" | "hidden">;

export async function fenceRecords(page: Page): Promise<FenceRecord[]> {
  return (await bridgeCall<{ config: { fences: FenceRecord[] } }>(page, "settings", "get_state")).config.fences;
}

// Waits until every shown fence stands where its record says, as tall, with nothing moving.
export async function fencesAtRest(page: Page): Promise<FenceRecord[]> {
  const fences = (await fenceRecords(page)).filter((fence) => !fence.hidden);
  await page.waitForFunction(
    (fences) =>
      document.querySelectorAll("[data-sid]").length === fences.length &&
      fences.every((fence) => {
        const box = document.querySelector<HTMLElement>(`[data-sid="${fence.id}"]`);
        return (
          box &&
          box.style.left === `${fence.x}px` &&
          box.style.top === `${fence.y}px` &&
          box.style.height === `${fence.collapsed ? 38 : fence.h}px` &&
          box.getAnimations({ subtree: true }).length === 0
        );
      }),
    fences,
  );
  return fences;
}

// The title bar's buttons, the tallest thing in it.
const headButton = 24;

// What the layout promises of the drawn desk, on a monitor whose work area is the page less the taskbar: no fence
// over another's title bar or items (rolled-up bars of a full desktop only over each other's ends); none outside
// the work area; none over the dock's band, the dock, the running-apps strip or the status card as drawn; every open
// fence with items shows
// its first row whole, labels included (above the fade where its lower edge is cut), and a scroll cue exactly
// where a row is cut. Returns each fault found, in words.
export async function drawnFaults(page: Page): Promise<string[]> {
  return page.evaluate(({ taskbar, scrollFade, barEnd }) => {
    const faults: string[] = [];
    const work = { left: 0, top: 0, right: innerWidth, bottom: innerHeight - taskbar };
    const overlap = (a: DOMRect, b: { left: number; top: number; right: number; bottom: number }) =>
      a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
    const fences = [...document.querySelectorAll<HTMLElement>("[data-sid]")].map((element) => ({
      element,
      name: element.querySelector(".title")?.textContent?.trim() ?? element.dataset.sid!,
      box: element.getBoundingClientRect(),
      open: !element.classList.contains("collapsed"),
    }));
    const reserve = Number(document.querySelector<HTMLElement>("[data-slot='status-card']")?.dataset.reserve ?? 0);
    const kept = [
      { what: "the dock's band", box: { left: work.left, top: work.bottom - reserve, right: work.right, bottom: work.bottom } },
      ...[...document.querySelectorAll("[aria-label='Orivane 底栏'], [data-slot='running-strip'] > *, [data-widget]")].map((element) => ({
        what: element.hasAttribute("data-widget") ? "the status card" : (element.getAttribute("aria-label") ?? "the running-apps strip"),
        box: element.getBoundingClientRect(),
      })),
    ].filter((kept) => kept.box.bottom > kept.box.top && kept.box.right > kept.box.left);
    // On a full desktop rolled-up bars may overlap on their upper and lower ends, clear of the band in their middle
    // that holds the title and the buttons.
    const band = (bar: DOMRect) => ({ left: bar.left, right: bar.right, top: bar.top + barEnd, bottom: bar.bottom - barEnd });
    const covers = (a: (typeof fences)[number], b: (typeof fences)[number]) =>
      a.open || b.open ? overlap(a.box, b.box) : overlap(a.box, band(b.box)) || overlap(b.box, band(a.box));
    fences.forEach((fence, i) => {
      for (const other of fences.slice(i + 1)) {
        if (covers(fence, other)) faults.push(`${other.name} and ${fence.name} overlap`);
      }
      const { left, top, right, bottom } = fence.box;
      if (left < work.left - 0.5 || top < work.top - 0.5 || right > work.right + 0.5 || bottom > work.bottom + 0.5) {
        faults.push(`${fence.name} leaves the work area`);
      }
      for (const { what, box } of kept) if (overlap(fence.box, box)) faults.push(`${fence.name} over ${what}`);
      if (!fence.open) return;
      const grid = fence.element.querySelector<HTMLElement>(".grid")!;
      const edges = grid.getBoundingClientRect();
      const items = [...grid.querySelectorAll<HTMLElement>("[data-item]")];
      const firstTop = items[0]?.getBoundingClientRect().top;
      const firstRow = items.filter((item) => Math.abs(item.getBoundingClientRect().top - firstTop!) < 1);
      // Where the cue shows, the grid's lower edge fades out: a row is whole above the fade only.
      const fade = grid.hasAttribute("data-cut-end") ? scrollFade : 0;
      for (const item of firstRow) {
        const label = item.querySelector<HTMLElement>(".name")!.getBoundingClientRect();
        const icon = item.querySelector<HTMLElement>(".icon")!.getBoundingClientRect();
        if (icon.top < edges.top - 0.5 || label.bottom > edges.bottom - fade + 0.5) {
          faults.push(`${fence.name} cuts its first row (${item.title}: label ends ${Math.round(label.bottom - edges.bottom + fade)} px into the fade or below)`);
          break;
        }
      }
      const lastTop = items.at(-1)?.getBoundingClientRect().top;
      const lastRow = items.filter((item) => Math.abs(item.getBoundingClientRect().top - lastTop!) < 1);
      const cut = lastRow.some((item) => item.querySelector(".name")!.getBoundingClientRect().bottom > edges.bottom + 0.5);
      if (grid.hasAttribute("data-cut-end") !== cut) {
        faults.push(`${fence.name} ${cut ? "hides a row without a scroll cue" : "shows a scroll cue with no row cut"}`);
      }
    });
    return faults;
  }, { taskbar, scrollFade: fenceLayout.scrollFade, barEnd: (fenceLayout.titleBar - headButton) / 2 });
}

// A picture of the page, for a person to look at.
export async function keepPicture(page: Page, folder: string, name: string): Promise<void> {
  mkdirSync(folder, { recursive: true });
  await page.screenshot({ path: join(folder, `${name}.png`) });
}

// The titles of the fences `selector`'s box covers.
export const coveredBy = (page: Page, selector: string): Promise<(string | null | undefined)[]> =>
  page.evaluate((selector) => {
    const note = document.querySelector(selector)!.getBoundingClientRect();
    return [...document.querySelectorAll<HTMLElement>("[data-sid]")]
      .filter((fence) => {
        const r = fence.getBoundingClientRect();
        return r.left < note.right && note.left < r.right && r.top < note.bottom && note.top < r.bottom;
      })
      .map((fence) => fence.querySelector(".title")?.textContent);
  }, selector);

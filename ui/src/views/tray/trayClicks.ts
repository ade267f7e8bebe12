// What a mouse event on a tray button sends. Windows itself tells an icon's owner about a double click as a
// click followed by a double click (down, up, double-click, up), so the first click goes out at once as
// "left", the browser's second click of the pair is dropped and its dblclick becomes "double". Single clicks
// stay instant; an owner that wants to tell the two apart does so as it does on the taskbar. The taskbar's
// own buttons know no double click: each click of theirs is a "left".
export type TrayButton = "left" | "double" | "right";

export function buttonFor(event: { type: string; detail: number }, doubles: boolean): TrayButton | null {
  if (event.type === "contextmenu") return "right";
  if (event.type === "dblclick") return doubles ? "double" : null;
  if (event.type === "click") return doubles && event.detail === 2 ? null : "left";
  return null;
}

// The page's one transport and command client, made from the page's own address.
import { createApi } from "./api.gen";
import { bridgeUrl, createTransport } from "./transport";
import type { EventMap } from "./api.gen";
import type { MonitorInfo } from "./records.gen";

export const transport = createTransport(() => new WebSocket(bridgeUrl(window.location)));
export const api = createApi(transport.invoke);

// A typed listener for the native side's events.
export function listen<K extends keyof EventMap>(event: K, handler: (payload: EventMap[K]) => void): () => void {
  return transport.listen(event, handler as (payload: unknown) => void);
}

// The shell's own operations on the calling window.
export const currentWindow = {
  close: () => transport.invoke<null>("window:close"),
  minimize: () => transport.invoke<null>("window:minimize"),
  show: () => transport.invoke<null>("window:show"),
  hide: () => transport.invoke<null>("window:hide"),
  // Physical screen pixels.
  outerRect: () => transport.invoke<{ x: number; y: number; w: number; h: number }>("window:outer-rect"),
  currentMonitor: () => transport.invoke<MonitorInfo | null>("window:current-monitor"),
  // Moves the window with the pointer while the main button stays down; "moved" tells each step.
  startDrag: () => transport.invoke<null>("window:start-drag"),
  // Hands a press on the page's own title bar to the system, which moves the window until it ends; a browser's
  // window is the browser's and stays.
  beginMove: () => transport.invoke<null>("window:begin-move"),
};

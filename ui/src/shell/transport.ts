// The one channel between a page and the native side: a WebSocket to the page bridge carrying command
// invocations, their replies and events. The page never knows which host it runs in; it only needs an
// object with these functions. A lost connection is made again, after a short wait that grows while the
// program cannot be reached; the calls that were on their way when it was lost are rejected, and those made
// while it is down go out once it is back. A program that ends in order says so as it closes the connection,
// and the page then stops trying, unless the program said that its next start serves this address again. Nothing here is particular to one browser or web view.
export type Invoke = <T>(command: string, args?: Record<string, unknown>) => Promise<T>;

export interface Transport {
  invoke: Invoke;
  listen(event: string, handler: (payload: unknown) => void): () => void;
  emit(event: string, payload: unknown, target?: string): void;
  // Runs each time the connection is back after being lost: what the page follows may have changed meanwhile.
  onReconnect(handler: () => void): () => void;
  // How the page stands with the program now, and each change of it.
  link(): LinkState;
  onLinkChange(handler: (state: LinkState) => void): () => void;
}

// "live": connected, or lost so shortly that the first attempt to connect again may still bring it back;
// "reconnecting": an attempt to connect again failed, and the page goes on trying; "ended": the program said it
// ended; "replaced": the page's label connected again elsewhere; "ended-kept": the program said it ended and that its
// next start serves this page's address again (a kept test run), so the page goes on trying. "ended" and "replaced"
// are final.
export type LinkState = "live" | "reconnecting" | "ended" | "replaced" | "ended-kept";

type Reply = { kind: "reply"; id: number; ok: boolean; value?: unknown; error?: unknown };
type EventMessage = { kind: "event"; event: string; payload: unknown };
type NativeMessage = Reply | EventMessage | { kind: "error"; error: string };

// The minimum of a WebSocket the transport needs, so tests can hand in a fake.
export interface SocketLike {
  readyState: number;
  send(data: string): void;
  addEventListener(type: "open", listener: () => void): void;
  addEventListener(type: "close", listener: (event: { code: number }) => void): void;
  addEventListener(type: "message", listener: (event: { data: unknown }) => void): void;
}

// The bridge closes a page's earlier socket with this code when the page's label connected again elsewhere
// (a second tab of the same address): that page stays off, or two tabs would take the label from each other.
export const replacedCloseCode = 4000;
// The bridge closes every page's socket with this code when the program ends in order.
export const endedCloseCode = 4001;
// ... and with this one when it ends in order and its next start serves on the same address again.
export const endedKeptCloseCode = 4002;

export const connectionLost = "页面与程序的连接已断开";
export const programEnded = "Orivane 已退出";
// Waits before each new attempt to connect, in milliseconds; the last one repeats until one succeeds.
export const reconnectDelaysMs = [100, 250, 500, 1000, 2000, 5000];

export function createTransport(connect: () => SocketLike): Transport {
  let nextId = 1;
  // Calls waiting for their replies; `sent` tells those already written to the current connection.
  type Call = { resolve: (value: unknown) => void; reject: (reason: unknown) => void; sent: boolean };
  const pending = new Map<number, Call>();
  const handlers = new Map<string, Set<(payload: unknown) => void>>();
  const reconnectHandlers = new Set<() => void>();
  const linkHandlers = new Set<(state: LinkState) => void>();
  const outbox: { text: string; id?: number }[] = [];
  let socket: SocketLike;
  let failures = 0;
  let opened = false;
  let state: LinkState = "live";

  const setLink = (next: LinkState) => {
    if (next === state) return;
    state = next;
    for (const handler of linkHandlers) handler(next);
  };
  // The text a call gets once the page can no longer reach the program; none while it may come back.
  const finalText = () => (state === "ended" ? programEnded : state === "replaced" ? connectionLost : null);
  // The text a call gets while the program is gone: an ended program that comes back answers none made meanwhile.
  const refusal = () => finalText() ?? (state === "ended-kept" ? programEnded : null);

  const write = (text: string, id?: number) => {
    socket.send(text);
    const call = id === undefined ? undefined : pending.get(id);
    if (call) call.sent = true;
  };

  const send = (message: { kind: string; id?: number; [key: string]: unknown }) => {
    if (refusal() !== null) return;
    const text = JSON.stringify(message);
    if (socket.readyState === 1) write(text, message.id);
    else outbox.push({ text, id: message.id });
  };

  const received = (data: unknown) => {
    if (typeof data !== "string") return;
    const message = JSON.parse(data) as NativeMessage;
    if (message.kind === "reply") {
      const call = pending.get(message.id);
      pending.delete(message.id);
      if (message.ok) call?.resolve(message.value ?? null);
      else call?.reject(message.error);
    } else if (message.kind === "event") {
      for (const handler of handlers.get(message.event) ?? []) handler(message.payload);
    } else {
      console.warn("bridge:", message.error);
    }
  };

  const open = () => {
    const current = connect();
    socket = current;
    let reached = false;
    current.addEventListener("open", () => {
      const again = opened;
      opened = true;
      reached = true;
      failures = 0;
      setLink("live");
      for (const { text, id } of outbox.splice(0)) write(text, id);
      if (again) for (const handler of reconnectHandlers) handler();
    });
    current.addEventListener("close", ({ code }) => {
      if (code === endedCloseCode) setLink("ended");
      else if (code === replacedCloseCode) setLink("replaced");
      else if (code === endedKeptCloseCode) setLink("ended-kept");
      // A lost connection stays quiet until an attempt to make it again fails: a short loss shows nothing.
      else if (!reached && state !== "ended-kept") setLink("reconnecting");
      const refused = refusal();
      for (const [id, call] of pending) {
        if (!call.sent && refused === null) continue;
        pending.delete(id);
        call.reject(refused ?? connectionLost);
      }
      if (refused !== null) outbox.length = 0;
      if (finalText() !== null) return;
      const delay = reconnectDelaysMs[Math.min(failures, reconnectDelaysMs.length - 1)];
      failures += 1;
      setTimeout(open, delay);
    });
    current.addEventListener("message", (event) => received(event.data));
  };
  open();

  return {
    invoke<T>(command: string, args: Record<string, unknown> = {}) {
      const id = nextId++;
      return new Promise<T>((resolve, reject) => {
        const refused = refusal();
        if (refused !== null) return reject(refused);
        pending.set(id, { resolve: resolve as (value: unknown) => void, reject, sent: false });
        send({ kind: "invoke", id, command, args });
      });
    },
    listen(event, handler) {
      const set = handlers.get(event) ?? new Set();
      handlers.set(event, set);
      set.add(handler);
      return () => set.delete(handler);
    },
    emit(event, payload, target) {
      send({ kind: "emit", event, payload, ...(target === undefined ? {} : { target }) });
    },
    onReconnect(handler) {
      reconnectHandlers.add(handler);
      return () => reconnectHandlers.delete(handler);
    },
    link: () => state,
    onLinkChange(handler) {
      linkHandlers.add(handler);
      return () => linkHandlers.delete(handler);
    },
  };
}

// The page learns its label and the run's token from its own address.
export function bridgeUrl(location: Pick<Location, "host" | "search">): string {
  const params = new URLSearchParams(location.search);
  const query = new URLSearchParams({ label: params.get("label") ?? "", token: params.get("token") ?? "" });
  return `ws://${location.host}/bridge?${query}`;
}

// The address of a file through the local-file scheme (icons, wallpaper copies, fence images).
// The token is read again only when the address changes: an overlay asks for thousands of icons as it draws.
let addressToken = { search: "", token: "" };
export function localFileUrl(path: string, location: Pick<Location, "search"> = window.location): string {
  if (addressToken.search !== location.search || !addressToken.search) {
    addressToken = { search: location.search, token: new URLSearchParams(location.search).get("token") ?? "" };
  }
  return `/local?path=${encodeURIComponent(path)}&token=${encodeURIComponent(addressToken.token)}`;
}

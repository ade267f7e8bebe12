// The one channel between a page and the native side: a WebSocket to the page bridge carrying command
// invocations, their replies and events. The page never knows which host it runs in; it only needs an
// object with these three functions.
export type Invoke = <T>(command: string, args?: Record<string, unknown>) => Promise<T>;

export interface Transport {
  invoke: Invoke;
  listen(event: string, handler: (payload: unknown) => void): () => void;
  emit(event: string, payload: unknown, target?: string): void;
}

type Reply = { kind: "reply"; id: number; ok: boolean; value?: unknown; error?: unknown };
type EventMessage = { kind: "event"; event: string; payload: unknown };
type NativeMessage = Reply | EventMessage | { kind: "error"; error: string };

// The minimum of a WebSocket the transport needs, so tests can hand in a fake.
export interface SocketLike {
  readyState: number;
  send(data: string): void;
  addEventListener(type: "open" | "close", listener: () => void): void;
  addEventListener(type: "message", listener: (event: { data: unknown }) => void): void;
}

export function createTransport(socket: SocketLike): Transport {
  let nextId = 1;
  const pending = new Map<number, { resolve: (value: unknown) => void; reject: (reason: unknown) => void }>();
  const handlers = new Map<string, Set<(payload: unknown) => void>>();
  const outbox: string[] = [];

  const send = (message: object) => {
    const text = JSON.stringify(message);
    if (socket.readyState === 1) socket.send(text);
    else outbox.push(text);
  };

  socket.addEventListener("open", () => {
    for (const text of outbox.splice(0)) socket.send(text);
  });
  socket.addEventListener("close", () => {
    for (const { reject } of pending.values()) reject("页面与程序的连接已断开");
    pending.clear();
  });
  socket.addEventListener("message", (event) => {
    if (typeof event.data !== "string") return;
    const message = JSON.parse(event.data) as NativeMessage;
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
  });

  return {
    invoke<T>(command: string, args: Record<string, unknown> = {}) {
      const id = nextId++;
      return new Promise<T>((resolve, reject) => {
        pending.set(id, { resolve: resolve as (value: unknown) => void, reject });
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

import { describe, expect, it } from "vitest";
import { createApi } from "../src/shell/api.gen";
import { createTransport, localFileUrl, type SocketLike } from "../src/shell/transport";

// A socket whose native side the test plays.
function fakeSocket() {
  const listeners: Record<string, ((event: { data: unknown }) => void)[]> = {};
  const sent: Record<string, unknown>[] = [];
  const socket: SocketLike & { sent: typeof sent; fire(type: string, data?: unknown): void } = {
    readyState: 0,
    sent,
    send: (data) => sent.push(JSON.parse(data)),
    addEventListener: (type: string, listener: (event: { data: unknown }) => void) => {
      (listeners[type] ??= []).push(listener);
    },
    fire(type, data) {
      for (const listener of listeners[type] ?? []) listener({ data });
    },
  };
  return socket;
}

describe("transport", () => {
  it("queues calls until the socket opens, then settles each by its id", async () => {
    const socket = fakeSocket();
    const api = createApi(createTransport(socket).invoke);
    const first = api.saveBall(10, 3);
    const second = api.deleteFence("f-1");
    expect(socket.sent).toEqual([]);
    socket.readyState = 1;
    socket.fire("open");
    expect(socket.sent).toEqual([
      { kind: "invoke", id: 1, command: "save_ball", args: { x: 10, y: 3 } },
      { kind: "invoke", id: 2, command: "delete_fence", args: { id: "f-1" } },
    ]);
    socket.fire("message", JSON.stringify({ kind: "reply", id: 2, ok: false, error: "没有这个文件框" }));
    socket.fire("message", JSON.stringify({ kind: "reply", id: 1, ok: true, value: null }));
    await expect(first).resolves.toBeNull();
    await expect(second).rejects.toBe("没有这个文件框");
  });

  it("builds the argument objects the commands read", () => {
    const socket = fakeSocket();
    socket.readyState = 1;
    const api = createApi(createTransport(socket).invoke);
    void api.addPin({ path: "C:\\a.exe" });
    void api.shellMenuItems({ extended: true });
    void api.getState();
    expect(socket.sent.map((m) => m.args)).toEqual([
      { path: "C:\\a.exe", itemId: null, name: null, args: null, index: null },
      { extended: true, itemId: null, pinId: null },
      {},
    ]);
  });

  it("delivers events to their listeners and rejects open calls when the socket closes", async () => {
    const socket = fakeSocket();
    socket.readyState = 1;
    const transport = createTransport(socket);
    const seen: unknown[] = [];
    const stop = transport.listen("fences-visible", (payload) => seen.push(payload));
    socket.fire("message", JSON.stringify({ kind: "event", event: "fences-visible", payload: { visible: false } }));
    stop();
    socket.fire("message", JSON.stringify({ kind: "event", event: "fences-visible", payload: { visible: true } }));
    expect(seen).toEqual([{ visible: false }]);
    const open = transport.invoke("get_state");
    socket.fire("close");
    await expect(open).rejects.toBeTypeOf("string");
  });
});

describe("localFileUrl", () => {
  // The native side reads the query as a form does; every path must come back exactly as it went in.
  it.each([
    "c:\\users\\user\\desktop\\notes.txt",
    "c:\\a b+c&d=e#f%20?.png",
    "d:\\照片\\假期 (1).jpg",
    "c:\\it's!*~.ico",
  ])("carries %j and the page's token", (path) => {
    const url = new URL(localFileUrl(path, { search: "?label=overlay-0&token=t+k/1" }), "http://127.0.0.1");
    expect(url.pathname).toBe("/local");
    expect(url.searchParams.get("path")).toBe(path);
    expect(url.searchParams.get("token")).toBe("t k/1");
  });
});

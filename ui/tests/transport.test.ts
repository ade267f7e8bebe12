import { afterEach, describe, expect, it, vi } from "vitest";
import { createApi } from "../src/shell/api.gen";
import { linkNote } from "../src/shell/linkNote";
import {
  connectionLost,
  createTransport,
  endedCloseCode,
  endedKeptCloseCode,
  localFileUrl,
  programEnded,
  type LinkState,
  type SocketLike,
} from "../src/shell/transport";

// A socket whose native side the test plays.
function fakeSocket() {
  const listeners: Record<string, ((event: { data: unknown; code: number }) => void)[]> = {};
  const sent: Record<string, unknown>[] = [];
  const fire = (type: string, event: { data?: unknown; code?: number }) => {
    for (const listener of listeners[type] ?? []) listener({ data: event.data, code: event.code ?? 0 });
  };
  const socket: SocketLike & {
    sent: typeof sent;
    open(): void;
    message(data: unknown): void;
    drop(code?: number): void;
  } = {
    readyState: 0,
    sent,
    send: (data) => sent.push(JSON.parse(data)),
    addEventListener: (type: string, listener: (event: { data: unknown; code: number }) => void) => {
      (listeners[type] ??= []).push(listener);
    },
    open() {
      socket.readyState = 1;
      fire("open", {});
    },
    message: (data) => fire("message", { data }),
    // 1006: the connection ended without a closing handshake.
    drop(code = 1006) {
      socket.readyState = 3;
      fire("close", { code });
    },
  };
  return socket;
}

describe("transport", () => {
  it("queues calls until the socket opens, then settles each by its id", async () => {
    const socket = fakeSocket();
    const api = createApi(createTransport(() => socket).invoke);
    const first = api.saveBall(10, 3);
    const second = api.deleteFence("f-1");
    expect(socket.sent).toEqual([]);
    socket.open();
    expect(socket.sent).toEqual([
      { kind: "invoke", id: 1, command: "save_ball", args: { x: 10, y: 3 } },
      { kind: "invoke", id: 2, command: "delete_fence", args: { id: "f-1" } },
    ]);
    socket.message(JSON.stringify({ kind: "reply", id: 2, ok: false, error: "没有这个文件框" }));
    socket.message(JSON.stringify({ kind: "reply", id: 1, ok: true, value: null }));
    await expect(first).resolves.toBeNull();
    await expect(second).rejects.toBe("没有这个文件框");
  });

  it("builds the argument objects the commands read", () => {
    const socket = fakeSocket();
    socket.readyState = 1;
    const api = createApi(createTransport(() => socket).invoke);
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
    const transport = createTransport(() => socket);
    const seen: unknown[] = [];
    const stop = transport.listen("fences-visible", (payload) => seen.push(payload));
    socket.message(JSON.stringify({ kind: "event", event: "fences-visible", payload: { visible: false } }));
    stop();
    socket.message(JSON.stringify({ kind: "event", event: "fences-visible", payload: { visible: true } }));
    expect(seen).toEqual([{ visible: false }]);
    const open = transport.invoke("get_state");
    socket.drop();
    await expect(open).rejects.toBeTypeOf("string");
  });
});

describe("transport after a lost connection", () => {
  afterEach(() => vi.useRealTimers());

  // The fault: a page whose connection was lost stayed dead until the program started again.
  it("connects again after a growing wait, rejects the calls on their way and sends those made meanwhile", async () => {
    vi.useFakeTimers();
    const sockets: ReturnType<typeof fakeSocket>[] = [];
    const transport = createTransport(() => {
      const socket = fakeSocket();
      sockets.push(socket);
      return socket;
    });
    const nth = (n: number) => {
      const socket = sockets[n];
      if (!socket) throw new Error(`no socket ${n} was made`);
      return socket;
    };
    const reconnected = vi.fn();
    transport.onReconnect(reconnected);
    nth(0).open();
    expect(reconnected).not.toHaveBeenCalled();

    const onItsWay = transport.invoke("get_state");
    nth(0).drop();
    await expect(onItsWay).rejects.toBe(connectionLost);
    const meanwhile = transport.invoke("echo", { a: 1 });

    // A first short wait, then a longer one after an attempt that failed.
    vi.advanceTimersByTime(99);
    expect(sockets).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(sockets).toHaveLength(2);
    nth(1).drop();
    vi.advanceTimersByTime(249);
    expect(sockets).toHaveLength(2);
    vi.advanceTimersByTime(1);
    expect(sockets).toHaveLength(3);

    nth(2).open();
    expect(reconnected).toHaveBeenCalledTimes(1);
    expect(nth(2).sent).toEqual([{ kind: "invoke", id: 2, command: "echo", args: { a: 1 } }]);
    nth(2).message(JSON.stringify({ kind: "reply", id: 2, ok: true, value: { a: 1 } }));
    await expect(meanwhile).resolves.toEqual({ a: 1 });

    // Once connected again the wait starts short anew.
    nth(2).drop(1001);
    vi.advanceTimersByTime(100);
    expect(sockets).toHaveLength(4);
  });

  it("stays off when its page connected again elsewhere", async () => {
    vi.useFakeTimers();
    let made = 0;
    const socket = fakeSocket();
    const transport = createTransport(() => {
      made += 1;
      return socket;
    });
    socket.open();
    const onItsWay = transport.invoke("get_state");
    socket.drop(4000);
    await expect(onItsWay).rejects.toBe(connectionLost);
    vi.advanceTimersByTime(60_000);
    expect(made).toBe(1);
  });
});

describe("how a page stands with the program", () => {
  afterEach(() => vi.useRealTimers());

  // A transport over fake sockets, each made when the transport asks for one, and the link states it told.
  function linked() {
    const sockets: ReturnType<typeof fakeSocket>[] = [];
    const transport = createTransport(() => {
      const socket = fakeSocket();
      sockets.push(socket);
      return socket;
    });
    const told: LinkState[] = [];
    transport.onLinkChange((state) => told.push(state));
    const last = () => sockets[sockets.length - 1]!;
    return { transport, sockets, told, last };
  }

  // The fault: after the program ended, a page went on looking alive and tried to connect every few seconds.
  it("stops at the program's goodbye, says it has ended and refuses every call from then on", async () => {
    vi.useFakeTimers();
    const { transport, sockets, told, last } = linked();
    last().open();
    const onItsWay = transport.invoke("get_state");
    last().readyState = 2;
    const waiting = transport.invoke("echo");
    last().drop(endedCloseCode);
    await expect(onItsWay).rejects.toBe(programEnded);
    await expect(waiting).rejects.toBe(programEnded);
    await expect(transport.invoke("get_state")).rejects.toBe(programEnded);
    vi.advanceTimersByTime(60_000);
    expect(sockets).toHaveLength(1);
    expect(told).toEqual(["ended"]);
    expect(transport.link()).toBe("ended");
    expect(linkNote("ended")).toContain("已退出");
  });

  // The fault: a kept run's page, whose address the next start serves again, was told to open a new address and
  // stopped trying, so it never came back.
  it("waits for the next start of a program that ended keeping its address, refusing calls meanwhile", async () => {
    vi.useFakeTimers();
    const { transport, told, last } = linked();
    let reconnected = 0;
    transport.onReconnect(() => (reconnected += 1));
    last().open();
    const onItsWay = transport.invoke("get_state");
    last().drop(endedKeptCloseCode);
    await expect(onItsWay).rejects.toBe(programEnded);
    await expect(transport.invoke("get_state")).rejects.toBe(programEnded);
    const note = linkNote(transport.link())!;
    expect(note).toContain("已退出");
    expect(note).toContain("自动重新连接");
    expect(note).not.toContain("新打印的地址");
    // Attempts that find nothing listening yet keep the note as it is.
    for (const wait of [100, 250, 500]) {
      vi.advanceTimersByTime(wait);
      last().drop();
    }
    expect(told).toEqual(["ended-kept"]);
    vi.advanceTimersByTime(1000);
    last().open();
    expect(told).toEqual(["ended-kept", "live"]);
    expect(reconnected).toBe(1);
    const answered = transport.invoke("get_state");
    expect(last().sent.at(-1)).toMatchObject({ kind: "invoke", command: "get_state" });
    last().message(JSON.stringify({ kind: "reply", id: last().sent.at(-1)!.id, ok: true, value: 7 }));
    await expect(answered).resolves.toBe(7);
  });

  it("keeps a short loss quiet, and says it is reconnecting once an attempt to connect again failed", () => {
    vi.useFakeTimers();
    const { transport, told, last } = linked();
    last().open();
    last().drop();
    vi.advanceTimersByTime(100);
    last().open();
    expect(told).toEqual([]);
    expect(linkNote(transport.link())).toBeNull();

    // Killed, with no goodbye: the first attempt fails, the note shows, and the page goes on trying.
    last().drop();
    vi.advanceTimersByTime(100);
    last().drop();
    expect(told).toEqual(["reconnecting"]);
    expect(linkNote(transport.link())).toContain("正在重新连接");
    vi.advanceTimersByTime(250);
    last().open();
    expect(told).toEqual(["reconnecting", "live"]);
  });

  it("says so when its label connected again in another tab", () => {
    const { transport, told, last } = linked();
    last().open();
    last().drop(4000);
    expect(told).toEqual(["replaced"]);
    expect(linkNote(transport.link())).toContain("另一个标签页");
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

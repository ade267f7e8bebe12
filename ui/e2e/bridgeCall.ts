// Calls one command over a fresh bridge socket from inside a page of the program's own origin.
import type { Page } from "playwright-core";

export async function bridgeCall<T>(page: Page, label: string, command: string, args: object = {}): Promise<T> {
  const reply = await page.evaluate(
    ({ label, command, args }) =>
      new Promise<{ ok: boolean; value?: unknown; error?: string }>((resolve) => {
        const token = new URLSearchParams(location.search).get("token") ?? "";
        const socket = new WebSocket(`ws://${location.host}/bridge?label=${label}&token=${token}`);
        socket.onopen = () => socket.send(JSON.stringify({ kind: "invoke", id: 1, command, args }));
        socket.onmessage = (event) => {
          const message = JSON.parse(event.data as string);
          if (message.kind !== "reply") return;
          socket.close();
          resolve(message);
        };
      }),
    { label, command, args },
  );
  if (!reply.ok) throw new Error(reply.error);
  return reply.value as T;
}

// Sends a page-to-page event through a bridge socket, as another window of the program would.
export async function bridgeEmit(page: Page, label: string, event: string, payload: unknown, target?: string) {
  await bridgeEmitInOrder(page, label, [{ event, payload, target }]);
}

// Sends several page-to-page events through one bridge socket, so every page receives them in this order.
export async function bridgeEmitInOrder(
  page: Page,
  label: string,
  events: { event: string; payload: unknown; target?: string }[],
) {
  await page.evaluate(
    ({ label, events }) =>
      new Promise<void>((resolve) => {
        const token = new URLSearchParams(location.search).get("token") ?? "";
        const socket = new WebSocket(`ws://${location.host}/bridge?label=${label}&token=${token}`);
        socket.onopen = () => {
          for (const { event, payload, target } of events) {
            socket.send(JSON.stringify({ kind: "emit", event, payload, ...(target ? { target } : {}) }));
          }
          setTimeout(() => {
            socket.close();
            resolve();
          }, 100);
        };
      }),
    { label, events },
  );
}

// The notices that stay until the person closes them (settings lost to a damaged configuration). The native side
// sends the whole list to a page as it connects and to every page whenever it changes, so a page opened later
// shows them too, and one closed on any page goes from all.
import { api, listen } from "./bridge";
import { reportFailure } from "./errors";
import type { Notice } from "./records";

export const lastingNotices = $state({ list: [] as Notice[] });

listen("lasting-notices", (list) => {
  lastingNotices.list = list;
});

// Gone from this page at once; the other pages hear of it from the native side.
export function closeNotice(id: string): void {
  lastingNotices.list = lastingNotices.list.filter((notice) => notice.id !== id);
  api.closeNotice(id).catch(reportFailure("无法关闭提示"));
}

// The page's notices, followed from the moment the bundle loads (main.ts imports this), so that those sent as the
// page connects are not missed while the view is still being made: the passing ones, shown as toasts, and the
// list of those that stay until closed.
import { listen } from "./bridge";
import { createNotices } from "./notices";

export { closeNotice, lastingNotices } from "./lastingNotices.svelte";

export const notices = createNotices();
listen("notice", notices.receive);

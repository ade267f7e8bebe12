// The page's one notice list, following the "notice" event from the moment the bundle loads (main.ts imports
// it), so that a notice sent as the page connects is not missed while the view is still being made.
import { listen } from "./bridge";
import { createNotices } from "./notices";

export const notices = createNotices();
listen("notice", notices.receive);

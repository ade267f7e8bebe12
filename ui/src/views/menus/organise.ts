// "一键整理" and "全部重新整理" as the dock's and the ball's menus start them: an organise that found nothing to
// file or move says so through `tell` (a toast of the window it was started in), one that did shows in the
// fences, and a failure goes to the window's toast.
import { api } from "../../shell/bridge";
import { reportFailure } from "../../shell/errors";

export function organise(full: boolean, tell: (note: string) => void): Promise<void> {
  return api.organize(full).then((note) => {
    if (note) tell(note);
  }, reportFailure("整理失败"));
}

// The two system entries shared by the dock's "更多与设置" menu and the system entry's own menu.
import type { MenuEntry } from "../../components/popMenu";
import { errorText } from "../../shell/errors";

export interface SystemCommands {
  showSystemTray: () => Promise<unknown>;
  openTaskManager: () => Promise<unknown>;
}

// `commands` is the page's api (passed in, so that the entries carry no connection of their own).
export function systemMenuEntries(commands: SystemCommands, onError: (text: string) => void): MenuEntry[] {
  return [
    {
      label: "系统托盘",
      icon: "dots",
      hint: "通知区域图标",
      action: () => void commands.showSystemTray().catch((reason) => onError(`无法打开系统托盘：${errorText(reason)}`)),
    },
    {
      label: "任务管理器",
      icon: "chip",
      action: () => void commands.openTaskManager().catch((reason) => onError(errorText(reason))),
    },
  ];
}

// What a window says once it has lost the program, by how it stands with it (transport.ts): nothing while it is
// connected or only briefly lost.
import type { LinkState } from "./transport";

export function linkNote(state: LinkState): string | null {
  switch (state) {
    case "live":
      return null;
    case "reconnecting":
      return "与程序的连接已断开，正在重新连接…";
    case "ended":
      return "Orivane 已退出，此页面不再更新。再次启动程序后，请打开它新打印的地址。";
    case "ended-kept":
      return "Orivane 已退出，此页面暂不更新。程序在同一地址再次启动后，此页面会自动重新连接。";
    case "replaced":
      return "此页面已在另一个标签页中打开，这里不再更新。";
  }
}

import { typingFocus } from "../../shell/editable";

// Whether a bare Alt press must leave the collection alone: while the user types, drags, or works in a
// menu, panel or the pin editor, the key belongs to that.
export interface AltContext {
  composing: boolean;
  busy: number;
  dragging: boolean;
  menu: boolean;
  stylePanel: boolean;
}

export function bareAltBlocked(context: AltContext, doc: Document = document): boolean {
  if (context.composing || context.busy > 0 || context.dragging || context.menu || context.stylePanel) return true;
  if (doc.querySelector('[aria-label="修改常用软件"]')) return true;
  return typingFocus(doc);
}

// Settings naming only the fields a test is about. The pages' rules read every field with a fallback, so the
// fields left out stay absent rather than being filled with values the test would then depend on.
import type { Settings } from "../src/shell/records";

export const settingsWith = (fields: Partial<Settings> = {}): Settings => fields as Settings;

// The page's one cache of picture tones, shared by every tray button.
import { analysePicture } from "./pictureLoad";
import { createToneCache } from "./pictureTone";

export const tones = createToneCache(analysePicture);

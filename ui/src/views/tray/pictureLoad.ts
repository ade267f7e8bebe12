// Reading a picture's pixels in the page, for its tone.
import { pictureTone, type Tone } from "./pictureTone";

export function analysePicture(url: string): Promise<Tone | null> {
  return new Promise((resolve) => {
    const image = new Image();
    image.onload = () => {
      const w = image.naturalWidth;
      const h = image.naturalHeight;
      const context = w && h ? Object.assign(document.createElement("canvas"), { width: w, height: h }).getContext("2d") : null;
      if (!context) return resolve(null);
      context.drawImage(image, 0, 0);
      resolve(pictureTone(context.getImageData(0, 0, w, h).data));
    };
    image.onerror = () => resolve(null);
    image.src = url;
  });
}

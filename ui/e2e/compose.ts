// Pictures of the desktop composed in the browser: the world's wallpaper filling the screen (its style
// "fill"), the transparent overlay pages' own pixels over it, and opaque windows framed on top.
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";

export interface Layer {
  image: Buffer;
  x: number;
  y: number;
  framed?: boolean; // an ordinary window: rounded corners and a drop shadow
}

export async function composeDesktop(
  browser: BrowserContext,
  size: { width: number; height: number },
  wallpaper: Buffer,
  layers: Layer[],
  path: string,
  clip?: { x: number; y: number; width: number; height: number },
) {
  const sheet = await browser.newPage();
  await sheet.setViewportSize(size);
  await sheet.setContent(
    `<body style="margin:0;width:${size.width}px;height:${size.height}px;overflow:hidden;position:relative">
       <img id=w style="position:absolute;inset:0;width:100%;height:100%;object-fit:cover">
     </body>`,
  );
  await sheet.evaluate(
    async ({ wallpaper, layers }) => {
      const w = document.getElementById("w") as HTMLImageElement;
      w.src = `data:image/png;base64,${wallpaper}`;
      const loads = [w.decode()];
      for (const layer of layers) {
        const img = document.createElement("img");
        img.style.cssText = `position:absolute;left:${layer.x}px;top:${layer.y}px` + (layer.framed ? ";border-radius:8px;box-shadow:0 18px 50px rgba(0,0,0,.55),0 0 0 1px rgba(255,255,255,.08)" : "");
        img.src = `data:image/png;base64,${layer.image}`;
        document.body.appendChild(img);
        loads.push(img.decode());
      }
      await Promise.all(loads);
    },
    { wallpaper: wallpaper.toString("base64"), layers: layers.map((layer) => ({ ...layer, image: layer.image.toString("base64") })) },
  );
  await sheet.screenshot({ path, ...(clip ? { clip } : {}) });
  await sheet.close();
}

// A transparent window's page over the wallpaper.
export async function shootOverWallpaper(browser: BrowserContext, page: Page, wallpaper: Buffer, path: string) {
  const image = await page.screenshot({ omitBackground: true });
  await composeDesktop(browser, page.viewportSize()!, wallpaper, [{ image, x: 0, y: 0 }], path);
}

export function wallpaperPath(worldDir: string): string {
  return join(worldDir, "drives", "c", "Users", "user", "Pictures", "Dusk.png");
}

import { defineConfig } from "vitest/config";
import { svelte } from "@sveltejs/vite-plugin-svelte";
import { bundledLicenses } from "./bundled-licenses";

// The bundle is embedded into the executable: one script and one style sheet under /assets/, and the licences
// of the packages the script holds.
export default defineConfig({
  plugins: [svelte(), bundledLicenses()],
  build: {
    outDir: "../dist",
    emptyOutDir: true,
    cssCodeSplit: false,
    assetsInlineLimit: 0,
    rollupOptions: { output: { inlineDynamicImports: true } },
  },
  server: { port: 1420, strictPort: true },
  test: { include: ["tests/**/*.test.ts"], environment: "node" },
});

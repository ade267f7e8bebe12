import { defineConfig } from "vitest/config";

// Pictures for the README: the built program (ORIVANE_EXE) in test mode, its pages in headless Chromium.
export default defineConfig({
  test: {
    include: ["e2e/**/*.shot.ts"],
    environment: "node",
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});

import { defineConfig } from "vitest/config";

// Browser end-to-end tests: the built program (ORIVANE_EXE) in test mode, its pages in headless Chromium.
export default defineConfig({
  test: {
    include: ["e2e/**/*.e2e.ts"],
    environment: "node",
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // Two files at a time: each starts its own program on its own world, and mostly waits on it and on
    // Chromium, so two share a small machine well; more would only slow each page down.
    fileParallelism: true,
    maxWorkers: 2,
    minWorkers: 1,
    // A poll waits for what a busy machine may take long to do; it ends as soon as its condition holds.
    expect: { poll: { timeout: 30_000 } },
  },
});

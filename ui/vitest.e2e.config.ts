import { defineConfig } from "vitest/config";

// Browser end-to-end tests: the built program (ORIVANE_EXE) in test mode, its pages in headless Chromium.
export default defineConfig({
  test: {
    include: ["e2e/**/*.e2e.ts"],
    environment: "node",
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
    // A poll waits for what a busy machine may take long to do; it ends as soon as its condition holds.
    expect: { poll: { timeout: 30_000 } },
  },
});

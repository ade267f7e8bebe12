import { defineConfig } from "vitest/config";

// Browser end-to-end tests: the built program (ORIVANE_EXE) in test mode, its pages in headless Chromium.
export default defineConfig({
  test: {
    include: ["e2e/**/*.e2e.ts"],
    environment: "node",
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
    // A condition polled for a second is too short a wait on two busy cores; a met one returns at once.
    expect: { poll: { timeout: 20_000 } },
  },
});

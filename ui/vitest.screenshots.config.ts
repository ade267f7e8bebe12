import { defineConfig } from "vitest/config";

// Pictures of the views on the demo world (scripts/screenshots), taken like the end-to-end tests.
export default defineConfig({
  test: {
    include: ["e2e/**/*.shot.ts"],
    environment: "node",
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});

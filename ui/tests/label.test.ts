import { describe, expect, it } from "vitest";
import { windowLabel } from "../src/shell/label";

describe("windowLabel", () => {
  it.each([
    ["?label=settings", "settings"],
    ["?token=x&label=overlay-0", "overlay-0"],
    ["", ""],
  ])("reads %s", (search, label) => {
    expect(windowLabel({ search })).toBe(label);
  });
});

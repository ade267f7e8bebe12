import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { bundledLicenses } from "../bundled-licenses";

// A node_modules folder of made-up packages: plain, scoped, nested inside another, and one without a licence.
function fakePackages(): string {
  const root = mkdtempSync(join(tmpdir(), "orivane-licences-"));
  const add = (folder: string, name: string, licence: [string, string] | null) => {
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, "package.json"), JSON.stringify({ name, version: "1.2.3", license: "MIT" }));
    if (licence) writeFileSync(join(folder, licence[0]), licence[1]);
  };
  add(join(root, "node_modules", "plain"), "plain", ["LICENSE", "plain licence"]);
  add(join(root, "node_modules", "@scope", "tool"), "@scope/tool", ["licence.md", "scoped licence"]);
  add(join(root, "node_modules", "plain", "node_modules", "inner"), "inner", ["LICENSE.txt", "inner licence"]);
  add(join(root, "node_modules", "bare"), "bare", null);
  return root;
}

// Runs the plugin's bundle step over one chunk made of `modules`; gives the emitted text or the build's error.
function licencesOf(modules: string[]): string {
  const plugin = bundledLicenses();
  let text = "";
  const context = {
    emitFile: (file: { source: string }) => (text = file.source),
    error: (message: string) => {
      throw new Error(message);
    },
  };
  const chunk = { type: "chunk", modules: Object.fromEntries(modules.map((id) => [id, {}])) };
  (plugin.generateBundle as (this: unknown, options: unknown, bundle: unknown) => void).call(context, {}, {
    "assets/index.js": chunk,
  });
  return text;
}

describe("bundled licences", () => {
  const root = fakePackages();
  const modules = join(root, "node_modules");

  it("lists each package the bundle holds once, with its licence, and none of our own sources", () => {
    const text = licencesOf([
      join(root, "src", "main.ts"),
      join(modules, "plain", "index.js"),
      join(modules, "plain", "lib", "more.js"),
      `\0${join(modules, "@scope", "tool", "dist", "tool.js")}?commonjs-proxy`,
      join(modules, "plain", "node_modules", "inner", "index.js"),
    ]);
    const headings = text.split("\n").filter((line) => / 1\.2\.3 \(MIT\)$/.test(line));
    expect(headings).toEqual(["@scope/tool 1.2.3 (MIT)", "plain 1.2.3 (MIT)", "inner 1.2.3 (MIT)"]);
    for (const licence of ["plain licence", "scoped licence", "inner licence"]) expect(text).toContain(licence);
    expect(text).not.toContain("main.ts");
  });

  it("fails the build when a bundled package carries no licence", () => {
    expect(() => licencesOf([join(modules, "bare", "index.js")])).toThrow(/bare is bundled but has no licence/);
  });
});

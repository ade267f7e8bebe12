// Writes licenses.txt beside the bundle: the licence of every package whose code the bundle holds, found from the
// modules the bundler actually put in it, so the Windows package ships exactly the notices of what it embeds.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { Plugin } from "vite";

// The folder of the package a module comes from, or null for our own sources.
function packageFolder(moduleId: string): string | null {
  const path = moduleId.replace(/^\0/, "").split("?")[0]!.replaceAll("\\", "/");
  const at = path.lastIndexOf("/node_modules/");
  if (at < 0) return null;
  const rest = path.slice(at + "/node_modules/".length).split("/");
  const depth = rest[0]!.startsWith("@") ? 2 : 1;
  if (rest.length <= depth) return null;
  return path.slice(0, at) + "/node_modules/" + rest.slice(0, depth).join("/");
}

function licenceText(folder: string): string | null {
  const file = readdirSync(folder).find((name) => /^licen[cs]e(\.(md|txt))?$/i.test(name));
  return file ? readFileSync(join(folder, file), "utf8").trim() : null;
}

export function bundledLicenses(): Plugin {
  return {
    name: "orivane-bundled-licenses",
    apply: "build",
    generateBundle(_options, bundle) {
      const folders = new Set<string>();
      for (const output of Object.values(bundle)) {
        if (output.type !== "chunk") continue;
        for (const id of Object.keys(output.modules)) {
          const folder = packageFolder(id);
          if (folder && existsSync(join(folder, "package.json"))) folders.add(folder);
        }
      }
      const sections = [...folders].sort().map((folder) => {
        const manifest = JSON.parse(readFileSync(join(folder, "package.json"), "utf8")) as {
          name: string;
          version: string;
          license?: string;
        };
        const text = licenceText(folder);
        if (!text) this.error(`${manifest.name} is bundled but has no licence file in ${folder}`);
        return `${manifest.name} ${manifest.version} (${manifest.license ?? "see below"})\n\n${text}\n`;
      });
      this.emitFile({
        type: "asset",
        fileName: "licenses.txt",
        source: `The pages embed code from these packages:\n\n${sections.join("\n" + "-".repeat(72) + "\n\n")}`,
      });
    },
  };
}

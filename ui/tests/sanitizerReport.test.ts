import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import {
  SanitizerWatch,
  quotedLines,
  readSanitizerLogs,
  sanitizerExitCode,
  sanitizerFailure,
  sanitizerOptions,
} from "../e2e/sanitizerReport";

// As AddressSanitizer prints a fault found while the program ends, after the program's own last lines.
const useAfterFree = [
  "orivane: shutdown: icons/taskbars restored, config saved",
  "=================================================================",
  "==4711==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010 at pc 0x55d0 bp 0x7ffc sp 0x7ffc",
  "READ of size 8 at 0x602000000010 thread T3 (tray-watch)",
  ...Array.from({ length: 20 }, (_, i) => `    #${i} 0x55d0${i} in frame${i} src/tray/watch.cpp:${i + 10}`),
  "SUMMARY: AddressSanitizer: heap-use-after-free src/tray/watch.cpp:10 in frame0",
].join("\n");

const overflow = [
  "src/fences/layout.cpp:42:17: runtime error: signed integer overflow: 2147483647 + 1 cannot be represented",
  "    #0 0x55d1 in layout src/fences/layout.cpp:42",
  "SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior src/fences/layout.cpp:42:17",
].join("\n");

const leak = [
  "",
  "=================================================================",
  "==4711==ERROR: LeakSanitizer: detected memory leaks",
  "",
  "Direct leak of 64 byte(s) in 1 object(s) allocated from:",
  "    #0 0x55d2 in operator new(unsigned long)",
].join("\n");

// The program's own error lines, errors among them, are no report.
const clean = [
  "orivane: config: [ERROR] settings.dock.size must be a number; keeping 48",
  "orivane: search: runtime errors in the index are logged, not shown",
  "orivane: exit 0",
].join("\n");

function watch(chunks: string[]): string[] | null {
  const watcher = new SanitizerWatch();
  for (const chunk of chunks) watcher.feed(chunk);
  watcher.end();
  return watcher.report();
}

// The lines of a report a failure quotes.
const firstLinesOf = (text: string, from: number) => text.split("\n").slice(from, from + quotedLines);

describe("SanitizerWatch", () => {
  const inFirstLine = useAfterFree.indexOf("Addre") + 5;
  it.each([
    ["an AddressSanitizer report, cut to its first lines", [`${useAfterFree}\n`], firstLinesOf(useAfterFree, 2)],
    ["an undefined-behaviour report", [`${overflow}\n`], overflow.split("\n")],
    ["a leak report", [`${leak}\n`], firstLinesOf(leak, 2)],
    ["no report in clean output", [`${clean}\n`], null],
    [
      "a report split across two chunks inside its first line",
      [useAfterFree.slice(0, inFirstLine), `${useAfterFree.slice(inFirstLine)}\n`],
      firstLinesOf(useAfterFree, 2),
    ],
    ["a report whose last line has no newline when the program ends", [`${clean}\n`, overflow], overflow.split("\n")],
  ])("reads %s", (_, chunks, expected) => {
    expect(watch(chunks)).toEqual(expected);
  });
});

describe("sanitizerFailure", () => {
  it("names the program and quotes the report, or the sanitizers' exit code alone, and passes a clean run", () => {
    const report = watch([`${overflow}\n`]);
    expect(sanitizerFailure("build/dev/orivane (pid 4711)", report, sanitizerExitCode)?.message).toBe(
      `build/dev/orivane (pid 4711) printed a sanitizer report:\n${overflow
        .split("\n")
        .map((line) => `  ${line}`)
        .join("\n")}`,
    );
    expect(sanitizerFailure("build/dev/orivane (pid 4711)", null, sanitizerExitCode)?.message).toBe(
      "build/dev/orivane (pid 4711) ended with code 86, the sanitizers' code after a report, but printed none",
    );
    expect(sanitizerFailure("build/dev/orivane (pid 4711)", null, 0)).toBeNull();
    expect(sanitizerFailure("build/dev/orivane (pid 4711)", null, null)).toBeNull();
  });

  it("gives the program the sanitizers' exit code and log files after the caller's own options", () => {
    expect(sanitizerOptions({ ASAN_OPTIONS: "detect_leaks=0" }, "/tmp/run/sanitizer")).toEqual({
      ASAN_OPTIONS: `detect_leaks=0:exitcode=${sanitizerExitCode}:log_path=/tmp/run/sanitizer`,
      UBSAN_OPTIONS: `exitcode=${sanitizerExitCode}:print_stacktrace=1:log_path=/tmp/run/sanitizer`,
      TSAN_OPTIONS: "log_path=/tmp/run/sanitizer",
    });
  });
});

describe("readSanitizerLogs", () => {
  it("reads every report under the prefix, the program's and its children's, and nothing else", () => {
    const folder = mkdtempSync(join(tmpdir(), "orivane-sanitizer-test-"));
    const prefix = join(folder, "sanitizer");
    expect(readSanitizerLogs(prefix)).toBe("");
    writeFileSync(`${prefix}.4711`, `${useAfterFree}\n`);
    writeFileSync(`${prefix}.4712`, `${leak}\n`);
    writeFileSync(join(folder, "sanitizers.txt"), clean);
    const logs = readSanitizerLogs(prefix);
    expect(logs).toContain(`== ${prefix}.4711:\n${useAfterFree}\n`);
    expect(logs).toContain(`== ${prefix}.4712:\n${leak}\n`);
    expect(logs).not.toContain(clean);
    expect(watch([logs])).toEqual(firstLinesOf(useAfterFree, 2));
  });
});

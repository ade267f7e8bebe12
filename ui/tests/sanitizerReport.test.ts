import { describe, expect, it } from "vitest";
import {
  SanitizerWatch,
  quotedLines,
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

describe("SanitizerWatch", () => {
  const firstLines = (text: string, from: number) => text.split("\n").slice(from, from + quotedLines);
  const inFirstLine = useAfterFree.indexOf("Addre") + 5;
  it.each([
    ["an AddressSanitizer report, cut to its first lines", [`${useAfterFree}\n`], firstLines(useAfterFree, 2)],
    ["an undefined-behaviour report", [`${overflow}\n`], overflow.split("\n")],
    ["a leak report", [`${leak}\n`], firstLines(leak, 2)],
    ["no report in clean output", [`${clean}\n`], null],
    [
      "a report split across two chunks inside its first line",
      [useAfterFree.slice(0, inFirstLine), `${useAfterFree.slice(inFirstLine)}\n`],
      firstLines(useAfterFree, 2),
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

  it("gives the program the sanitizers' exit code after the caller's own options", () => {
    expect(sanitizerOptions({ ASAN_OPTIONS: "detect_leaks=0" })).toEqual({
      ASAN_OPTIONS: `detect_leaks=0:exitcode=${sanitizerExitCode}`,
      UBSAN_OPTIONS: `exitcode=${sanitizerExitCode}:print_stacktrace=1`,
    });
  });
});

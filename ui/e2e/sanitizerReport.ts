// Finds a sanitizer's report of the program under test (the dev build runs with AddressSanitizer, its leak check
// and UndefinedBehaviorSanitizer), so that a run whose program wrote one fails. The sanitizers write their reports
// into files the harness keeps ("<prefix>.<pid>", their option log_path), never into a pipe: a report is whole even
// when the program is killed right after, and the files stay for a look after the run.
import { readFileSync, readdirSync } from "node:fs";
import { basename, dirname, join } from "node:path";

// Where a report begins: "==123==ERROR: AddressSanitizer: heap-use-after-free ...", "==123==ERROR:
// LeakSanitizer: detected memory leaks", "src/x.cpp:12:3: runtime error: ..." and a sanitizer's own failed check.
const reportStart = /ERROR: \w+Sanitizer|runtime error: |Sanitizer CHECK failed/;

// A failure quotes the report's first lines: the fault, the access and the top frames of its stack.
export const quotedLines = 12;

// The code a report ends the program with: not 1, which the program ends with on failures of its own.
export const sanitizerExitCode = 86;

// The sanitizers' options for the program: the exit code above, a stack under an undefined-behaviour report, and
// the reports into files under `logPrefix`. Options set by the caller stay; these come last and win.
export function sanitizerOptions(env: NodeJS.ProcessEnv, logPrefix: string): Record<string, string> {
  const after = (earlier: string | undefined, own: string) => (earlier ? `${earlier}:${own}` : own);
  const logPath = `log_path=${logPrefix}`;
  return {
    ASAN_OPTIONS: after(env.ASAN_OPTIONS, `exitcode=${sanitizerExitCode}:${logPath}`),
    UBSAN_OPTIONS: after(env.UBSAN_OPTIONS, `exitcode=${sanitizerExitCode}:print_stacktrace=1:${logPath}`),
    TSAN_OPTIONS: after(env.TSAN_OPTIONS, logPath),
  };
}

// Every report written under `logPrefix` (by the program and by the programs it started), each after its file's
// name; empty when there is none.
export function readSanitizerLogs(logPrefix: string): string {
  const folder = dirname(logPrefix);
  return readdirSync(folder)
    .filter((name) => name.startsWith(`${basename(logPrefix)}.`))
    .map((name) => `== ${join(folder, name)}:\n${readFileSync(join(folder, name), "utf8")}`)
    .join("");
}

// Reads the output chunk by chunk as it arrives: a line may be split between chunks, and the last line may come
// without its newline when the program ends.
export class SanitizerWatch {
  #partial = "";
  #report: string[] = [];

  feed(chunk: string): void {
    const lines = (this.#partial + chunk).split("\n");
    this.#partial = lines.pop()!;
    for (const line of lines) this.#take(line);
  }

  // The output is over.
  end(): void {
    if (this.#partial) this.#take(this.#partial);
    this.#partial = "";
  }

  // The first lines of the first report, or null while there is none.
  report(): string[] | null {
    return this.#report.length > 0 ? this.#report : null;
  }

  #take(line: string): void {
    const reporting = this.#report.length > 0;
    if (reporting ? this.#report.length < quotedLines : reportStart.test(line)) this.#report.push(line);
  }
}

// Why a run of `program` fails, or null when it printed no report and did not end with the sanitizers' code.
export function sanitizerFailure(program: string, report: string[] | null, exitCode: number | null): Error | null {
  if (report) {
    return new Error(`${program} printed a sanitizer report:\n${report.map((line) => `  ${line}`).join("\n")}`);
  }
  if (exitCode === sanitizerExitCode) {
    return new Error(`${program} ended with code ${exitCode}, the sanitizers' code after a report, but printed none`);
  }
  return null;
}

// Global search through the running program with about 300,000 folders on drive C: of the demo world: the
// program's resident memory (VmRSS, and its peak VmHWM) once the folder index is built (goal: at most 40 MB
// for the whole program), and a six-letter query typed letter by letter as search_global commands over the
// page bridge: the 95th percentile of one keystroke from the command to its reply (goal: at most 50 ms),
// against the same bridge's round trip of a command that does no work, in the same run.
// Run by scripts/bench with ORIVANE_EXE naming the release program.
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { launchBrowser, startProgram } from "../e2e/program";

const topFolders = 60;
const middleFolders = 49; // in each top folder
const leafFolders = 101; // in each middle folder: 60 + 2,940 + 296,940 folders in all
const typed = "kernel";
const rounds = 20;
const words = ["alpha", "build", "cache", "docs", "engine", "forms", "graph", "house", "index", "jobs"]
  .concat(["kernel", "logs", "media", "notes", "orbit", "photos", "query", "repo", "source", "tools"]);

const nameFor = (i: number) => `${words[(i * 7) % words.length]}-${i}`;

// The same tree as the native search benchmark's, files among the folders included.
function makeCorpus(worldDir: string) {
  const corpus = join(worldDir, "drives", "c", "Corpus");
  let counter = 0;
  for (let t = 0; t < topFolders; t++) {
    const top = join(corpus, nameFor(counter++));
    for (let m = 0; m < middleFolders; m++) {
      const middle = join(top, nameFor(counter++));
      mkdirSync(middle, { recursive: true });
      writeFileSync(join(middle, "readme.txt"), "files are passed over");
      for (let l = 0; l < leafFolders; l++) {
        const leaf = join(middle, nameFor(counter++));
        mkdirSync(leaf);
        if (l % 10 === 0) writeFileSync(join(leaf, "data.bin"), String(l));
      }
    }
  }
}

interface Reply {
  ok: boolean;
  value?: { folders: unknown[]; indexing: boolean };
  error?: string;
}

// Runs in a page of the program and calls as the overlay, whose collection panel's search box asks search_global
// (over a socket of its own under that label, which no other page holds here): each call is one command over
// one socket opened once, timed by the page's clock from the send to the reply.
const timedCalls = (calls: { command: string; args: object }[]) =>
  new Promise<{ times: number[]; replies: Reply[] }>((resolve) => {
    const token = new URLSearchParams(location.search).get("token") ?? "";
    const socket = new WebSocket(`ws://${location.host}/bridge?label=overlay-0&token=${token}`);
    const times: number[] = [];
    const replies: Reply[] = [];
    let started = 0;
    const next = () => {
      if (times.length === calls.length) {
        socket.close();
        resolve({ times, replies });
        return;
      }
      const { command, args } = calls[times.length]!;
      started = performance.now();
      socket.send(JSON.stringify({ kind: "invoke", id: times.length + 1, command, args }));
    };
    socket.onmessage = (event) => {
      const message = JSON.parse(event.data as string);
      if (message.kind !== "reply") return;
      times.push(performance.now() - started);
      replies.push(message as Reply);
      next();
    };
    socket.onopen = next;
  });

const quantile = (values: number[], q: number) => [...values].sort((a, b) => a - b)[Math.ceil(values.length * q) - 1]!;
const p95 = (values: number[]) => quantile(values, 0.95);

function memory(pid: number) {
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  const mb = (key: string) => Number(status.match(new RegExp(`^${key}:\\s+(\\d+)`, "m"))?.[1] ?? 0) / 1024;
  return { resident: mb("VmRSS"), peak: mb("VmHWM") };
}

const program = await startProgram({
  demo: { monitors: 1 },
  prepare: (dataDir) => makeCorpus(join(dataDir, "..", "world")),
});
const browser = await launchBrowser();
try {
  const address = (await program.waitForLine(/^orivane: page pie (\S+)$/))[1]!;
  const page = await browser.newPage();
  await page.goto(address);
  const search = (query: string) => ({ command: "search_global", args: { query } });
  // The first search starts the walk; later ones answer "indexing" until it has stored its list.
  for (;;) {
    const { replies } = await page.evaluate(timedCalls, [search(typed)]);
    if (!replies[0]!.ok) throw new Error(replies[0]!.error);
    if (!replies[0]!.value!.indexing) break;
    await new Promise((done) => setTimeout(done, 500));
  }
  const keystrokes = Array.from({ length: typed.length }, (_, i) => search(typed.slice(0, i + 1)));
  const typing = Array.from({ length: rounds }, () => keystrokes).flat();
  const { times: typedTimes, replies } = await page.evaluate(timedCalls, typing);
  const hits = replies.at(-1)!.value!.folders.length;
  const blanks = Array.from({ length: typing.length }, () => search(" "));
  const { times: blankTimes } = await page.evaluate(timedCalls, blanks);
  const { resident, peak } = memory(program.process.pid!);
  console.log(
    `search, 300,000 folders: resident ${resident.toFixed(1)} MB, peak ${peak.toFixed(1)} MB (goal <= 40 MB)`,
  );
  console.log(
    `search keystroke through search_global over ${typing.length} keystrokes (${hits} folder hits): ` +
      `median ${quantile(typedTimes, 0.5).toFixed(1)} ms, p95 ${p95(typedTimes).toFixed(1)} ms (goal <= 50 ms); ` +
      `blank query round trip p95 ${p95(blankTimes).toFixed(1)} ms; ratio ${(p95(typedTimes) / p95(blankTimes)).toFixed(1)}`,
  );
} finally {
  await browser.close();
  program.process.kill("SIGTERM");
  await program.exited;
  rmSync(dirname(program.dataDir), { recursive: true, force: true }); // the tree is large
}

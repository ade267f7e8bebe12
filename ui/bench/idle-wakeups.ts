// The idle program on the demo world: how often its threads, and those of the processes it started (the hook
// relay), wake up, first with no page open and then with the overlay page open (goal: at most 5 a second
// each). A wake-up is a context switch of one of their threads, counted from /proc/<pid>/task/*/status
// (voluntary and non-voluntary) over a window of some seconds once start-up has settled.
// Run by scripts/bench with ORIVANE_EXE naming the release program.
// ORIVANE_IDLE_SECONDS=<n> sets the window (default 10).
import { readFileSync, readdirSync } from "node:fs";
import { launchBrowser, startProgram } from "../e2e/program";

const windowSeconds = Number(process.env.ORIVANE_IDLE_SECONDS ?? 10);
const settleSeconds = 3;

const sleep = (seconds: number) => new Promise((done) => setTimeout(done, seconds * 1000));

function readOr(path: string, fallback: string): string {
  try {
    return readFileSync(path, "utf8");
  } catch {
    return fallback; // the thread or process ended between the listing and the read
  }
}

// The process and every process below it.
function processTree(pid: number): number[] {
  const found = [pid];
  for (let i = 0; i < found.length; i++) {
    const tasks = readdirSync(`/proc/${found[i]}/task`, { withFileTypes: false }) as string[];
    for (const task of tasks) {
      const children = readOr(`/proc/${found[i]}/task/${task}/children`, "").trim();
      if (children) found.push(...children.split(/\s+/).map(Number));
    }
  }
  return found;
}

// Context switches of every thread of the process tree, by "pid/tid", so that a thread that ends in the
// window is not counted as a drop.
function switches(pid: number): Map<string, number> {
  const counts = new Map<string, number>();
  for (const process of processTree(pid)) {
    let tasks: string[] = [];
    try {
      tasks = readdirSync(`/proc/${process}/task`);
    } catch {
      continue;
    }
    for (const task of tasks) {
      const status = readOr(`/proc/${process}/task/${task}/status`, "");
      const count = (key: string) => Number(status.match(new RegExp(`^${key}:\\s+(\\d+)`, "m"))?.[1] ?? 0);
      counts.set(`${process}/${task}`, count("voluntary_ctxt_switches") + count("nonvoluntary_ctxt_switches"));
    }
  }
  return counts;
}

async function wakeupsPerSecond(pid: number): Promise<{ rate: number; busiest: string }> {
  const before = switches(pid);
  await sleep(windowSeconds);
  const after = switches(pid);
  let total = 0;
  const perThread: [string, number][] = [];
  for (const [task, count] of after) {
    const woke = count - (before.get(task) ?? 0);
    total += woke;
    const name = readOr(`/proc/${task.replace("/", "/task/")}/comm`, "?").trim();
    perThread.push([`${name} ${(woke / windowSeconds).toFixed(1)}`, woke]);
  }
  perThread.sort((a, b) => b[1] - a[1]);
  const busiest = perThread
    .slice(0, 4)
    .map(([text]) => text)
    .join(", ");
  return { rate: total / windowSeconds, busiest };
}

const program = await startProgram({ demo: { monitors: 1 } });
const pid = program.process.pid!;
try {
  const address = (await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!;
  await sleep(settleSeconds);
  const alone = await wakeupsPerSecond(pid);
  console.log(
    `idle wake-ups, no page open: ${alone.rate.toFixed(1)} a second over ${windowSeconds} s (goal <= 5); ` +
      `busiest: ${alone.busiest}`,
  );
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(address);
    await page.locator("main").first().waitFor();
    await sleep(settleSeconds);
    const open = await wakeupsPerSecond(pid);
    console.log(
      `idle wake-ups, overlay open: ${open.rate.toFixed(1)} a second over ${windowSeconds} s (goal <= 5); ` +
        `busiest: ${open.busiest}`,
    );
  } finally {
    await browser.close();
  }
} finally {
  program.process.kill("SIGTERM");
  await program.exited;
}

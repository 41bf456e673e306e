#!/usr/bin/env python3
"""bench.py - times vweaver against its peers and prints the tables.

Run through bench/run, which installs the peers and builds vweaver in
Release first. Steps:
  1. lay out a run directory (build-release/bench-run/) with the programs,
     their C twins compiled at -O2, the bundled applications and the
     generated documents;
  2. run every program once in every implementation and check that all
     print the expected result (a mismatch stops the run);
  3. time everything side by side in ONE hyperfine run, so the ratios come
     from the same machine conditions;
  4. measure the peak memory (max RSS) of the viewer runs on a 1 MB and on
     a 10 MB document, to show whether memory stays flat in the size;
  5. time the first screen of the two readers on a pseudo-terminal;
  6. time html.app, lynx -dump and w3m -dump on the real-page corpus of
     bench/corpus (skipped when its documentation packages cannot be
     installed);
  7. print the machine, the versions, and the tables of medians and ratios
     (markdown, ready for docs/performance.md).
"""
import argparse
import fcntl
import json
import os
import runpy
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import termios
import threading
import time
import types

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BENCH = os.path.join(ROOT, "bench")
EXAMPLES = os.path.join(ROOT, "examples")

# name, label, expected last word of the output
PROGRAMS = (
    ("fib", "recursive fib(32), 7 million calls", "2178309"),
    ("loop", "10^7 do-loop iterations of `i +`", "-2014260032"),
    ("sieve", "byte sieve, 8190 flags x 100", "1899"),
    ("startup", "start-up to exit (`bye`)", None),
)

DOC = "doc.html"          # the 10 MB document, timed
SMALL_DOC = "doc1.html"   # a 1 MB document, for the memory comparison


# The language's peers, in the tables' order; "C -O2" runs the C twins
# (fib.c, loop.c, sieve.c), the limit: start-up has none.
LANGUAGES = ("vweaver", "gforth-fast", "gforth", "pforth", "C -O2")
C_PROGRAMS = ("fib", "loop", "sieve")


def commands(name):
    """Every implementation's command line for one program."""
    cmds = {
        "vweaver": ["./vweaver", name],
        "gforth-fast": ["gforth-fast", name + ".fs", "-e", "bye"],
        "gforth": ["gforth", name + ".fs", "-e", "bye"],
        "pforth": ["pforth", "-q", name + ".fs"],
    }
    if name in C_PROGRAMS:
        cmds["C -O2"] = ["./" + name + "-c"]
    return cmds


def viewer_commands(doc):
    return {
        "vweaver": ["./vweaver", "html", doc],
        "lynx": ["lynx", "-dump", doc],
        "w3m": ["w3m", "-dump", doc],
        "cat": ["cat", doc],
    }


def sh(argv):
    """Joins an argument list into a command line for hyperfine -N."""
    return " ".join(argv)


def run_once(argv, rundir):
    """Runs argv with standard input empty; returns (status, output)."""
    with open(os.devnull, "rb") as null_in:
        r = subprocess.run(argv, cwd=rundir, stdin=null_in, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT)
    return r.returncode, r.stdout.decode("latin-1")


def peak_rss(argv, rundir):
    """Runs argv under GNU time, output discarded; returns (status, max RSS in KB).

    Measured by a small parent: a child forked from this Python process would
    count the interpreter's own pages in its peak."""
    report = os.path.join(rundir, "time.out")
    with open(os.devnull, "rb") as null_in, open(os.devnull, "wb") as null_out:
        r = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + argv, cwd=rundir,
                           stdin=null_in, stdout=null_out, stderr=null_out)
    with open(report) as f:
        return r.returncode, int(f.read().split()[-1])


def layout(build, have_viewer):
    """Fills the run directory; returns its path."""
    rundir = os.path.join(build, "bench-run")
    os.makedirs(rundir, exist_ok=True)
    gen = os.path.join(BENCH, "gendoc.py")
    for f in os.listdir(rundir):   # keep the documents unless gendoc.py changed since
        path = os.path.join(rundir, f)
        if os.path.isdir(path):   # the corpus's pages: kept, its script copies only what is missing
            continue
        if f not in (DOC, SMALL_DOC) or os.path.getmtime(path) < os.path.getmtime(gen):
            os.remove(path)
    shutil.copy2(os.path.join(build, "vweaver"), rundir)
    for f in os.listdir(BENCH):
        if f.endswith((".app", ".fs")):
            shutil.copy2(os.path.join(BENCH, f), rundir)
    cc = shutil.which("cc") or "gcc"
    for name in C_PROGRAMS:
        subprocess.run([cc, "-O2", "-o", os.path.join(rundir, name + "-c"),
                        os.path.join(BENCH, name + ".c")], check=True)
    if have_viewer:
        for f in os.listdir(EXAMPLES):
            src = os.path.join(EXAMPLES, f)
            if os.path.isfile(src) and not os.path.exists(os.path.join(BENCH, f)):
                shutil.copy2(src, rundir)
    for doc, size in ((DOC, "10"), (SMALL_DOC, "1")):
        path = os.path.join(rundir, doc)
        if not os.path.exists(path):
            subprocess.run([sys.executable, gen, "-s", size, "-o", path], check=True)
    return rundir


def check_results(rundir, have_viewer):
    """Runs each program once everywhere; returns a list of mismatches."""
    wrong = []
    if have_viewer:
        status, out = run_once(viewer_commands(SMALL_DOC)["vweaver"], rundir)
        if status != 0 or not out.strip():
            wrong.append(f"vweaver viewer: status {status}, {len(out)} bytes printed")
    for name, _, expected in PROGRAMS:
        for impl, argv in commands(name).items():
            status, out = run_once(argv, rundir)
            words = out.split()
            got = words[-1] if words and expected else None
            if status != 0 or got != expected:
                wrong.append(f"{impl} {name}: status {status}, printed {got!r}, "
                             f"expected {expected!r}")
    return wrong


def hyperfine(rundir, named, args):
    """One hyperfine run over all (name, argv) pairs; returns {name: median seconds}."""
    out_json = os.path.join(rundir, "results.json")
    cmd = ["hyperfine", "-N", "--style", "basic", "--export-json", out_json]
    if args.runs:
        cmd += ["--runs", str(args.runs)]
    cmd += ["--warmup", str(args.warmup)]
    for name, argv in named:
        cmd += ["-n", name, sh(argv)]
    with open(os.devnull, "rb") as null_in:
        subprocess.run(cmd, cwd=rundir, stdin=null_in, check=True)
    with open(out_json) as f:
        results = json.load(f)["results"]
    return {r["command"]: r["median"] for r in results}


def first_screen(rundir, argv, marker, runs):
    """Times argv from its start on a new 80 x 25 pseudo-terminal to the
    moment its output holds marker (a reader's status line, drawn once its
    first screen is complete); returns the median and the maximum in
    seconds. This process plays the terminal: it takes the output as it
    comes and answers the cursor-position query, then types q."""
    times = []
    here = os.getcwd()
    os.chdir(rundir)   # the readers look for their files in the current folder
    try:
        for _ in range(runs):
            took = screen_once(argv, marker)
            if took is None:
                return None
            times.append(took)
    finally:
        os.chdir(here)
    return statistics.median(times), max(times)


def screen_once(argv, marker):
    """One run of first_screen: the seconds to marker, or None."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    actions = [(os.POSIX_SPAWN_DUP2, slave, fd) for fd in (0, 1, 2)]
    actions.append((os.POSIX_SPAWN_CLOSE, master))
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions, setsid=True)
    os.close(slave)
    seen, took = b"", None
    while time.perf_counter() - start < 30:
        if not select.select([master], [], [], 0.5)[0]:
            continue
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        if b"\x1b[6n" in chunk:
            os.write(master, b"\x1b[1;1R")
        seen += chunk
        if marker in seen:
            took = time.perf_counter() - start
            break
    os.write(master, b"q")
    deadline = time.perf_counter() + 5
    while not os.waitpid(pid, os.WNOHANG)[0]:
        if time.perf_counter() > deadline:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            break
        if select.select([master], [], [], 0.1)[0]:
            try:
                os.read(master, 65536)
            except OSError:
                pass
    os.close(master)
    return took


def fmt_time(t):
    return f"{t * 1000:.1f} ms" if t < 1 else f"{t:.3f} s"


def fmt_ratio(a, b):
    if not (a and b):
        return "-"
    return f"{a / b:.2f}" if a / b >= 0.1 else f"{a / b:.3f}"


def first_line(argv):
    try:
        r = subprocess.run(argv, capture_output=True, text=True, timeout=10)
        return (r.stdout or r.stderr).strip().splitlines()[0]
    except (OSError, IndexError, subprocess.SubprocessError):
        return "?"


def machine():
    model = "?"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        mem_kb = int(f.readline().split()[1])
    with open("/proc/loadavg") as f:
        load = " ".join(f.read().split()[:3])
    return (f"{os.cpu_count()} CPUs ({model}), {mem_kb / 1048576:.1f} GiB memory, "
            f"load average {load} at the start")


def versions():
    def deb(pkg):
        return first_line(["dpkg-query", "-W", "-f", "${Version}", pkg])
    cc = shutil.which("cc") or "gcc"
    return (f"gforth and gforth-fast {deb('gforth')}, pforth {deb('pforth')}, "
            f"{first_line([cc, '--version'])}, lynx {deb('lynx')}, "
            f"w3m {deb('w3m')}, {first_line(['hyperfine', '--version'])}, "
            f"vweaver {first_line(['git', '-C', ROOT, 'describe', '--always', '--dirty'])}")


def load_corpus():
    """bench/corpus as a module (it is a script without a .py name)."""
    return types.SimpleNamespace(**runpy.run_path(os.path.join(BENCH, "corpus"),
                                                  run_name="corpus"))


def timed_run(argv, rundir, env, limit=120):
    """Runs argv once (input and output /dev/null) and returns its wall-clock
    seconds. The wait blocks in waitpid: Popen.wait with a timeout polls with
    sleeps that double from half a millisecond, which rounds a short run up
    to the next step (an 8 ms run measured 15.5 ms). A timer kills a run that
    passes the limit instead."""
    start = time.perf_counter()
    p = subprocess.Popen(argv, cwd=rundir, env=env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watchdog = threading.Timer(limit, p.kill)
    watchdog.start()
    p.wait()
    took = time.perf_counter() - start
    watchdog.cancel()
    return took


def corpus_times(rundir, runs):
    """Times html.app, lynx -dump and w3m -dump on every page of the real-page
    corpus, the readers in turn on each page, runs times each (wall clock,
    output to /dev/null); returns ({reader: [median seconds per page]}, pages),
    or (None, reason) when the corpus cannot be had."""
    try:
        corpus = load_corpus()
        corpus.ensure_packages()
        pages = corpus.collect(os.path.join(rundir, "corpus"), 60)
    except (OSError, subprocess.CalledProcessError) as e:
        return None, f"skipped: the documentation packages could not be installed ({e})"
    readers = {
        "html.app": lambda p: ["./vweaver", "html", p],
        "lynx -dump": lambda p: ["lynx", "-dump", "-nolist", "-display_charset=utf-8", p],
        "w3m -dump": lambda p: ["w3m", "-dump", "-O", "UTF-8", p],
    }
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="dumb")
    env.pop("COLUMNS", None)
    times = {r: [] for r in readers}
    report = os.path.join(rundir, "corpus.json")
    for name, _ in pages:
        path = os.path.join("corpus", name)
        argvs = [argv(path) for argv in readers.values()]
        if any(c.isspace() or c in "'\"\\" for c in path):   # hyperfine -N splits at blanks
            for reader, a in zip(readers, argvs):
                times[reader].append(statistics.median(timed_run(a, rundir, env) for _ in range(runs)))
            continue
        # hyperfine, as for the other rows: its own start of each run costs
        # less than a fork of this interpreter, which would add to every reader.
        subprocess.run(["hyperfine", "-N", "--runs", str(runs), "--export-json", report]
                       + [sh(a) for a in argvs], cwd=rundir, env=env, check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(report) as f:
            results = json.load(f)["results"]
        for reader, r in zip(readers, results):
            times[reader].append(statistics.median(r["times"]))
    return times, len(pages)


def main():
    ap = argparse.ArgumentParser(description="vweaver benchmark (run through bench/run)")
    ap.add_argument("--build", default=os.path.join(ROOT, "build-release"),
                    help="the Release build directory holding vweaver")
    ap.add_argument("--runs", type=int, help="exact number of timed runs per command")
    ap.add_argument("--warmup", type=int, default=1, help="warm-up runs per command")
    ap.add_argument("--screens", type=int, default=20, help="timed first screens of each reader")
    ap.add_argument("--corpus-runs", type=int, default=3,
                    help="timed runs of each reader on each real page (0: no corpus)")
    ap.add_argument("--quick", action="store_true", help="3 runs per command, no warm-up")
    args = ap.parse_args()
    if args.quick:
        args.runs, args.warmup, args.screens = args.runs or 3, 0, 3
        args.corpus_runs = min(args.corpus_runs, 1)

    have_viewer = os.path.exists(os.path.join(EXAMPLES, "html.app"))
    rundir = layout(args.build, have_viewer)

    wrong = check_results(rundir, have_viewer)
    if wrong:
        print("The implementations disagree:\n  " + "\n  ".join(wrong), file=sys.stderr)
        return 1
    print("All implementations print the same results.")

    named = []
    for name, _, _ in PROGRAMS:
        named += [(f"{impl} {name}", argv) for impl, argv in commands(name).items()]
    viewers = viewer_commands(DOC)
    if not have_viewer:
        del viewers["vweaver"]
    named += [(f"{impl} viewer", argv) for impl, argv in viewers.items()]
    median = hyperfine(rundir, named, args)

    screens = []
    if have_viewer:
        # Each reader's status line ends with these words once the first
        # screen is drawn.
        for label, argv, marker in (("`vweaver guide`", ["guide"], b"Space next  b back"),
                                    ("`vweaver html` on the 10 MB document", ["html", DOC], b"q quit")):
            screens.append((label, first_screen(rundir, [os.path.join(rundir, "vweaver")] + argv,
                                                marker, args.screens)))

    peak = {}
    for doc in (SMALL_DOC, DOC):
        for impl, argv in viewer_commands(doc).items():
            if impl in viewers:
                status, rss = peak_rss(argv, rundir)
                peak[impl, doc] = f"{rss / 1024:.1f} MiB" + ("" if status == 0
                                                              else f" (status {status})")

    corpus, pages = (corpus_times(rundir, args.corpus_runs) if have_viewer and args.corpus_runs
                     else (None, "skipped"))

    print()
    print(f"Machine: {machine()}.")
    print(f"Versions: {versions()}.")
    print()
    peers = LANGUAGES[1:]
    print("| program | " + " | ".join(LANGUAGES) + " | " +
          " | ".join(f"vweaver / {p}" for p in peers) + " |")
    print("|---" * (1 + len(LANGUAGES) + len(peers)) + "|")
    for name, label, _ in PROGRAMS:
        t = {impl: median.get(f"{impl} {name}") for impl in LANGUAGES}
        print(f"| {label} | " + " | ".join(fmt_time(t[i]) if t[i] else "-" for i in LANGUAGES) +
              " | " + " | ".join(fmt_ratio(t["vweaver"], t[p]) for p in peers) + " |")
    print()
    print("| viewer, 10 MB HTML document | vweaver | lynx -dump | w3m -dump | cat "
          "| vweaver / lynx | vweaver / w3m | vweaver / cat |")
    print("|---|---|---|---|---|---|---|---|")
    peers = [median[f"{impl} viewer"] for impl in ("lynx", "w3m", "cat")]
    if have_viewer:
        v = median["vweaver viewer"]
        print(f"| time | {fmt_time(v)} | " + " | ".join(fmt_time(t) for t in peers) +
              " | " + " | ".join(fmt_ratio(v, t) for t in peers) + " |")
    else:
        print("| time | skipped: no examples/html.app yet | " +
              " | ".join(fmt_time(t) for t in peers) + " | - | - | - |")
    print()
    print("| peak memory (max RSS) | 1 MB document | 10 MB document |")
    print("|---|---|---|")
    if not have_viewer:
        print("| vweaver | skipped: no examples/html.app yet | - |")
    for impl in viewers:
        print(f"| {impl} | {peak[impl, SMALL_DOC]} | {peak[impl, DOC]} |")
    print()
    print(f"| first screen, 80 x 25 pseudo-terminal, {args.screens} runs | median | slowest |")
    print("|---|---|---|")
    for label, times in screens:
        cells = " | ".join(fmt_time(t) for t in times) if times else "no status line seen | -"
        print(f"| {label} | {cells} |")
    print()
    print("| real-page corpus (bench/corpus) | html.app | lynx -dump | w3m -dump "
          "| html.app / lynx | html.app / w3m |")
    print("|---|---|---|---|---|---|")
    if corpus:
        total = {r: sum(t) for r, t in corpus.items()}
        mid = {r: statistics.median(t) for r, t in corpus.items()}
        for label, t in ((f"total, {pages} pages", total), ("median page", mid)):
            print(f"| {label} | " + " | ".join(fmt_time(t[r]) for r in corpus) + " | " +
                  " | ".join(fmt_ratio(t["html.app"], t[r]) for r in ("lynx -dump", "w3m -dump")) +
                  " |")
    else:
        print(f"| {pages} | - | - | - | - | - |")
    return 0


if __name__ == "__main__":
    sys.exit(main())

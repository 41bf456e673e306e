#!/usr/bin/env python3
"""bench.py - times vweaver against its peers and prints the tables.

Run through bench/run, which installs the peers and builds vweaver in
Release first. Steps:
  1. lay out a run directory (build-release/bench-run/) with the programs,
     the bundled applications and the generated documents;
  2. run every program once in every implementation and check that all
     print the expected result (a mismatch stops the run);
  3. time everything side by side in ONE hyperfine run, so the ratios come
     from the same machine conditions;
  4. measure the peak memory (max RSS) of the viewer runs on a 1 MB and on
     a 10 MB document, to show whether memory stays flat in the size;
  5. print the machine, the versions, and the tables of medians and ratios
     (markdown, ready for docs/performance.md).
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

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


def commands(name):
    """The three implementations' command lines for one program."""
    return {
        "vweaver": ["./vweaver", name],
        "gforth": ["gforth", name + ".fs", "-e", "bye"],
        "pforth": ["pforth", "-q", name + ".fs"],
    }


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
        if f not in (DOC, SMALL_DOC) or os.path.getmtime(path) < os.path.getmtime(gen):
            os.remove(path)
    shutil.copy2(os.path.join(build, "vweaver"), rundir)
    for f in os.listdir(BENCH):
        if f.endswith((".app", ".fs")):
            shutil.copy2(os.path.join(BENCH, f), rundir)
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
    return (f"gforth {deb('gforth')}, pforth {deb('pforth')}, lynx {deb('lynx')}, "
            f"w3m {deb('w3m')}, {first_line(['hyperfine', '--version'])}, "
            f"vweaver {first_line(['git', '-C', ROOT, 'describe', '--always', '--dirty'])}")


def main():
    ap = argparse.ArgumentParser(description="vweaver benchmark (run through bench/run)")
    ap.add_argument("--build", default=os.path.join(ROOT, "build-release"),
                    help="the Release build directory holding vweaver")
    ap.add_argument("--runs", type=int, help="exact number of timed runs per command")
    ap.add_argument("--warmup", type=int, default=1, help="warm-up runs per command")
    ap.add_argument("--quick", action="store_true", help="3 runs per command, no warm-up")
    args = ap.parse_args()
    if args.quick:
        args.runs, args.warmup = args.runs or 3, 0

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

    peak = {}
    for doc in (SMALL_DOC, DOC):
        for impl, argv in viewer_commands(doc).items():
            if impl in viewers:
                status, rss = peak_rss(argv, rundir)
                peak[impl, doc] = f"{rss / 1024:.1f} MiB" + ("" if status == 0
                                                              else f" (status {status})")

    print()
    print(f"Machine: {machine()}.")
    print(f"Versions: {versions()}.")
    print()
    print("| program | vweaver | gforth | pforth | vweaver / gforth | vweaver / pforth |")
    print("|---|---|---|---|---|---|")
    for name, label, _ in PROGRAMS:
        v, g, p = (median[f"{impl} {name}"] for impl in ("vweaver", "gforth", "pforth"))
        print(f"| {label} | {fmt_time(v)} | {fmt_time(g)} | {fmt_time(p)} "
              f"| {fmt_ratio(v, g)} | {fmt_ratio(v, p)} |")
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
    return 0


if __name__ == "__main__":
    sys.exit(main())

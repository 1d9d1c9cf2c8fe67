#!/usr/bin/env python3
"""Runs the benchmark suite, the memory probe, the window timing under Xvfb and
the baselines on the same stock files, and prints one table of medians.

    report.py --build BUILD_DIR --data DATA_DIR --sizes 1000 10000 ...

DATA_DIR holds stock-N/Warmelio.wlx and editlist-N.txt for every size and
stock-0/Warmelio.wlx (no kinds) for the empty start; run.sh makes them.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Operation, the benchmark's name, its baseline, and its targets on this
# machine: seconds at 100,000 and at 1,000,000 kinds (None: no target).
OPERATIONS = [
    ("start-up", "startup", "sort", 0.5, 5.0),
    ("start-up, search ways on, values indexed", "startup_ways_on", "sort", 0.5, 5.0),
    ("window shown (Xvfb)", None, "sort", 1.0, None),
    ("keystroke, typing", "keystroke", "grep", 0.016, 0.1),
    ("keystroke, first letter", "keystroke_first_letter", "grep", 0.016, 0.1),
    ("keystroke, full list back", "keystroke_full_list", "grep", 0.016, 0.1),
    ("keystroke after a change", "keystroke_after_change", "grep", 0.016, 0.1),
    ("keystroke, a value, ways on", "keystroke_values", "grep", 0.016, 0.016),
    ("keystroke, no Polish letters, ways on", "keystroke_without_polish", "grep", 0.016, 0.016),
    ("keystroke, \"@\" location search", "keystroke_location", "grep", 0.016, 0.1),
    ("selection", "selection", "grep", 0.005, None),
    ("adding a kind", "add_kind", "sort", None, None),
    ("single-kind take", "single_take", "grep", None, None),
    ("edit list analysis", "editlist_analysis", "grep-list", 0.2, None),
    ("edit list take", "editlist_take", "analysis", None, None),
    ("order of 1,000 rows matched", "order_match", "grep", None, 0.1),
    ("refresh after an edit list take", "refresh_after_editlist_take", "analysis", None, None),
    ("undo of a single-kind take", "undo_single_take", "single", None, 0.016),
    ("undo of the edit list take", "undo_editlist_take", "take", None, None),
    ("undo of a kind deletion", "undo_delete_kind", "sort", None, 0.016),
    ("save", "save", "cat", 0.3, None),
    ("save, against a disk copy", "save", "copy", None, None),
    ("reload", "reload", "sort", None, None),
    ("CSV export of the whole stock", "csv_export", "cat", None, None),
    ("CSV import of that export, previewed and applied", "csv_import", "sort", None, None),
]
BASELINES = [
    ("cat", "cat (reading the file)"),
    ("grep", "grep -c -i -F NAME (scanning it)"),
    ("grep-list", "grep -c -i -F -f NAMES, the edit list's names (finding them all)"),
    ("sort", "sort -f of the names (ordering them)"),
    ("copy", "dd conv=fdatasync, a copy of the file (writing it to the disk)"),
]
# Operations measured against another operation of the same run.
RELATIVE = {"analysis": ("editlist_analysis", "the edit list analysis"),
            "single": ("single_take", "the single-kind take"),
            "take": ("editlist_take", "the edit list take")}
# Operations that must stay within a multiple of another at every size run:
# (label, benchmark, the other's benchmark and label, the multiple).
RATIO_TARGETS = [("undo of the edit list take", "undo_editlist_take", "editlist_take",
                  "the take", 2.0),
                 ("CSV import", "csv_import", "startup", "the start-up", 2.0)]
GROWTH_LIMIT = 12.0
MEMORY_LIMIT = 4.0
# The peak of a start-up at 1,000,000 kinds, above the empty start, as a
# multiple of the file: its passing buffers stay within what the stock holds.
PEAK_LIMIT = 1.5


def stock_dir(data, kinds):
    return os.path.join(data, "stock-%d" % kinds)


def stock_file(data, kinds):
    return os.path.join(stock_dir(data, kinds), "Warmelio.wlx")


def median_seconds(command, runs, **kwargs):
    # grep's count goes into a pipe, not /dev/null: GNU grep stops at its
    # first match when its output goes nowhere, and would not count at all.
    out = subprocess.PIPE if command[0] == "grep" else subprocess.DEVNULL
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=False, stdout=out, **kwargs)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def scale_checks(build, data, sizes):
    """The lines of warmelio_scalecheck, which compares the fast results with
    their definitions, on every size; None when a check found a difference,
    which is printed."""
    lines = []
    for k in sizes:
        command = [os.path.join(build, "bench", "warmelio_scalecheck"), stock_file(data, k),
                   os.path.join(data, "editlist-%d.txt" % k)]
        result = subprocess.run(command, capture_output=True, text=True, errors="replace")
        if result.returncode != 0:
            print(result.stdout + result.stderr, end="")
            print("The check at %d kinds failed (exit %d): no timings were taken."
                  % (k, result.returncode))
            return None
        print(result.stdout, end="", file=sys.stderr)
        lines += result.stdout.splitlines()
    return lines


def baselines(data, kinds, runs, work):
    """Median seconds of cat, grep, sort and a copy on the stock of this size."""
    with open(stock_file(data, kinds), "rb") as f:
        kind_lines = f.read().split(b"\r\n")[1:]
    names = [line[line.find(b"<n|") + 3:line.find(b"|n>")] for line in kind_lines if line]
    names_file = os.path.join(work, "names-%d.txt" % kinds)
    with open(names_file, "wb") as f:
        f.write(b"\n".join(names) + b"\n")
    wanted = names[len(names) // 2]
    # The names of the benchmark's edit list, one pattern a line.
    with open(os.path.join(data, "editlist-%d.txt" % kinds), "rb") as f:
        listed = [line[line.find(b"<n|") + 3:line.find(b"|n>")]
                  for line in f.read().split(b"\r\n") if b"<n|" in line]
    listed_file = os.path.join(work, "listed-%d.txt" % kinds)
    with open(listed_file, "wb") as f:
        f.write(b"\n".join(listed) + b"\n")
    env = dict(os.environ, LC_ALL="C")
    path = stock_file(data, kinds)
    return {
        "cat": median_seconds(["cat", path], runs, env=env),
        "grep": median_seconds(["grep", "-c", "-i", "-F", wanted, path], runs, env=env),
        "sort": median_seconds(["sort", "-f", names_file], runs, env=env),
        "grep-list": median_seconds(["grep", "-c", "-i", "-F", "-f", listed_file, path], runs,
                                    env=env),
        # A save must be on the disk before it is done, as this copy is.
        "copy": median_seconds(["dd", "if=" + path, "of=" + os.path.join(work, "copy"), "bs=1M",
                                "conv=fdatasync", "status=none"], runs, env=env),
    }


def run_suite(build, data, sizes, repetitions, work):
    """Median seconds of every benchmark, by (operation, kinds)."""
    out = os.path.join(work, "bench.json")
    env = dict(os.environ, WARMELIO_BENCH_DATA=data, QT_QPA_PLATFORM="offscreen",
               WARMELIO_BENCH_SIZES=",".join(str(k) for k in sizes))
    command = [os.path.join(build, "bench", "warmelio_bench"),
               "--benchmark_repetitions=%d" % repetitions,
               "--benchmark_report_aggregates_only=true",
               "--benchmark_out=" + out, "--benchmark_out_format=json"]
    # The console table goes to the error stream as progress.
    subprocess.run(command, check=True, env=env, stdout=sys.stderr)
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    medians = {}
    with open(out) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("aggregate_name") != "median":
                continue
            if b.get("error_occurred"):
                continue
            name, kinds = b["run_name"].split("/")[:2]
            medians[(name, int(kinds))] = b["real_time"] * scale[b["time_unit"]]
    return medians


def memory(build, data, kinds, env):
    """(VmRSS, VmHWM) in bytes of the program started on the stock."""
    result = subprocess.run([os.path.join(build, "bench", "warmelio_memory"), stock_dir(data, kinds)],
                            check=True, env=env, capture_output=True, text=True)
    rss, hwm, _ = result.stdout.split()
    return int(rss) * 1024, int(hwm) * 1024


class Xvfb:
    def __enter__(self):
        # Above the displays the tests take, so a test's server ending cannot
        # take the program's display with it.
        for n in range(150, 201):
            if os.path.exists("/tmp/.X%d-lock" % n):
                continue
            self.proc = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1024x768x24", "-noreset",
                                          "-nolisten", "tcp"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.display = ":%d" % n
            for _ in range(50):
                ok = subprocess.run(["xdpyinfo", "-display", self.display],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                if ok.returncode == 0 and self.proc.poll() is None:
                    return self
                if self.proc.poll() is not None:
                    break
                time.sleep(0.1)
            if self.proc.poll() is None:
                self.proc.kill()
        raise RuntimeError("no Xvfb display could be started")

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


def window_shown(build, data, kinds, runs, work, display):
    """Median seconds from starting the real program to its main window being
    viewable. xdotool's --sync waits half a second between its tries, so the
    same search is asked every 10 ms instead."""
    folder = os.path.join(work, "window-%d" % kinds)
    os.makedirs(folder, exist_ok=True)
    exe = os.path.join(folder, "warmelio")
    shutil.copy(os.path.join(build, "warmelio"), exe)
    target = os.path.join(folder, "Warmelio.wlx")
    if not os.path.exists(target):
        os.symlink(os.path.abspath(stock_file(data, kinds)), target)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    search = ["xdotool", "search", "--onlyvisible", "--name", "^Warmelio v0.76$"]
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        log = open(os.path.join(folder, "stderr.txt"), "w+")
        app = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=log)
        try:
            while True:
                found = subprocess.run(search, env=env, capture_output=True)
                if found.returncode == 0 and found.stdout.strip():
                    times.append(time.perf_counter() - start)
                    break
                if app.poll() is not None:
                    log.seek(0)
                    raise RuntimeError("the program ended (%d) before its window was shown: %s"
                                       % (app.returncode, log.read()))
                if time.perf_counter() - start > 60:
                    raise RuntimeError("no window within a minute")
                time.sleep(0.01)
        finally:
            app.kill()
            app.wait()
            log.close()
    return statistics.median(times)


def seconds_text(s):
    if s is None:
        return "-"
    if s >= 1:
        return "%.2f s" % s
    if s >= 0.001:
        return "%.1f ms" % (s * 1e3)
    return "%.0f us" % (s * 1e6)


def ratio_text(r):
    return ("%.0fx" if r >= 10 else "%.1fx" if r >= 1 else "%.2fx") % r


def bytes_text(b):
    return "%.1f MB" % (b / 1e6)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--sizes", type=int, nargs="+", required=True)
    ap.add_argument("--repetitions", type=int, default=5)
    ap.add_argument("--baseline-runs", type=int, default=11)
    ap.add_argument("--window-runs", type=int, default=5)
    a = ap.parse_args()
    sizes = a.sizes

    # Timings of wrong results would mean nothing.
    checks = scale_checks(a.build, a.data, sizes)
    if checks is None:
        return 1

    with tempfile.TemporaryDirectory() as work:
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        load_before = os.getloadavg()
        base = {k: baselines(a.data, k, a.baseline_runs, work) for k in sizes}
        medians = run_suite(a.build, a.data, sizes, a.repetitions, work)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        empty_rss, _ = memory(a.build, a.data, 0, env)
        mem = {k: memory(a.build, a.data, k, env) for k in sizes}
        with Xvfb() as x:
            for k in sizes:
                runs = a.window_runs if k < 1000000 else max(3, a.window_runs // 2)
                medians[("window", k)] = window_shown(a.build, a.data, k, runs, work, x.display)
        load_after = os.getloadavg()

    print()
    print("Medians per operation and stock size; in brackets each figure as a multiple")
    print("of its baseline on the same file in the same run. Load average %.1f before,"
          " %.1f after, on %d cores." % (load_before[0], load_after[0], os.cpu_count()))
    print()
    col = 22
    header = "%-28s %-9s" % ("operation", "base") + "".join(
        ("%d kinds" % k).rjust(col) for k in sizes)
    grow = 100000 in sizes and 1000000 in sizes
    if grow:
        header += "  100k->1M"
    print(header)
    print("-" * len(header))
    failures = []
    for label, name, baseline, _, _ in OPERATIONS:
        key = name or "window"
        row = "%-28s %-9s" % (label, baseline)
        for k in sizes:
            s = medians.get((key, k))
            against = (medians.get((RELATIVE[baseline][0], k)) if baseline in RELATIVE
                       else base[k][baseline])
            cell = "failed" if s is None else "%s (%s)" % (
                seconds_text(s), ratio_text(s / against) if against else "-")
            row += cell.rjust(col)
        if grow:
            a100, a1m = medians.get((key, 100000)), medians.get((key, 1000000))
            if a100 and a1m:
                row += "  %6.1fx" % (a1m / a100)
                if a1m / a100 > GROWTH_LIMIT:
                    failures.append("%s grows %.1fx from 100,000 to 1,000,000 kinds (limit %gx)"
                                    % (label, a1m / a100, GROWTH_LIMIT))
        print(row)
    print()
    for tag, label in BASELINES:
        row = "%-38s" % ("baseline " + tag)
        for k in sizes:
            row += seconds_text(base[k][tag]).rjust(col)
        print(row + ("   " + label))
    for tag, (_, label) in RELATIVE.items():
        print("%-38s%s" % ("base " + tag, "   " + label + ", same run"))
    print()
    print("Memory of the program holding the stock (above its start on an empty stock, %s):"
          % bytes_text(empty_rss))
    for k in sizes:
        size = os.path.getsize(stock_file(a.data, k))
        rss, hwm = mem[k]
        held = rss - empty_rss
        peak = hwm - empty_rss
        print("  %9d kinds: file %9s, held %9s (%.2fx the file), peak %9s (%.2fx) above the empty start"
              % (k, bytes_text(size), bytes_text(held), held / size, bytes_text(peak), peak / size))
        if k == 1000000 and peak / size > PEAK_LIMIT:
            failures.append("the peak at 1,000,000 kinds is %.2fx the file (limit %gx)"
                            % (peak / size, PEAK_LIMIT))
        if k == 100000 and held / size > MEMORY_LIMIT:
            failures.append("memory at 100,000 kinds is %.1fx the file (limit %gx)"
                            % (held / size, MEMORY_LIMIT))

    print()
    print("The fast results against their definitions (warmelio_scalecheck, one run per size):")
    for line in checks:
        print("  " + line)

    for label, name, _, at100k, at1m in OPERATIONS:
        key = name or "window"
        for kinds, limit in ((100000, at100k), (1000000, at1m)):
            if limit is None or kinds not in sizes:
                continue
            s = medians.get((key, kinds))
            if s is None:
                failures.append("%s at %d kinds did not run" % (label, kinds))
            elif s > limit:
                failures.append("%s at %d kinds: %s, target under %s"
                                % (label, kinds, seconds_text(s), seconds_text(limit)))
    for label, name, other, other_label, limit in RATIO_TARGETS:
        for k in sizes:
            s, against = medians.get((name, k)), medians.get((other, k))
            if s is not None and against and s / against > limit:
                failures.append("%s at %d kinds: %s %s (%s), target within %gx"
                                % (label, k, ratio_text(s / against), other_label,
                                   seconds_text(against), limit))
    for k in sizes:
        for label, name, _, _, _ in OPERATIONS:
            if medians.get((name or "window", k)) is None:
                failures.append("%s at %d kinds failed" % (label, k))
    print()
    if failures:
        print("Targets missed:")
        for f in sorted(set(failures)):
            print("  " + f)
    else:
        print("Every target checked at the sizes run was met.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

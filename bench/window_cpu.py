#!/usr/bin/env python3
"""A window's CPU under Xvfb: each case runs for WARM + SECONDS seconds and the CPU its process used
over the last SECONDS (from /proc) is its figure; resident memory is read at the end. Medians of
ROUNDS rounds, against the bare window (bench/bare_window) measured in the same rounds.

usage: window_cpu.py QUIVER BARE_WINDOW OUT_JSON [--before OLD_QUIVER] [--seconds S] [--rounds N]
                     [--cases menu,match,still,gpu]
(--cases keeps some of the game's cases, e.g. more rounds of the noisy ones without the GPU path's
load on the machine; the bare window is always measured.)
"""
import argparse, json, os, shutil, signal, statistics, subprocess, sys, tempfile, time

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime + stime


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def measure(argv, env, warm, seconds):
    p = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(warm)
        if p.poll() is not None:
            return None
        c0, t0 = cpu_seconds(p.pid), time.monotonic()
        time.sleep(seconds)
        if p.poll() is not None:
            return None
        c1, t1 = cpu_seconds(p.pid), time.monotonic()
        return {"cpu": 100.0 * (c1 - c0) / (t1 - t0), "rss": rss_mb(p.pid)}
    finally:
        p.send_signal(signal.SIGKILL)
        p.wait()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("quiver")
    ap.add_argument("bare")
    ap.add_argument("out")
    ap.add_argument("--before")
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--warm", type=float, default=3)
    ap.add_argument("--rounds", type=int, default=2)
    ap.add_argument("--cases", default="menu,match,still,gpu")
    a = ap.parse_args()
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        print("window_cpu: no Xvfb (scripts/install-deps --bench)", file=sys.stderr)
        return 1
    display = ":%d" % (90 + os.getpid() % 100)
    server = subprocess.Popen([xvfb, display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    tmp = tempfile.mkdtemp(prefix="quiver-window-cpu-")
    still = os.path.join(tmp, "still.txt")
    with open(still, "w") as f:
        f.write("start campaign\nwait 2\npause\nwait 3600\n")
    try:
        builds = [("", a.quiver)] + ([("before_", a.before)] if a.before else [])
        cases = [("bare_surface", [a.bare, "surface"]), ("bare_renderer", [a.bare, "renderer"])]
        for tag, binary in builds:
            def q(name, *extra):
                d = os.path.join(tmp, tag + name)
                return (tag + name, [binary, "--data-dir", d, "--seed", "3", "--today", "2026-12-22"] + list(extra))
            game = {"menu": q("menu_software", "--renderer", "software"),
                    "match": q("match_software", "--renderer", "software", "--demo"),
                    "still": q("still_software", "--renderer", "software", "--script", still),
                    "gpu": q("menu_gpu", "--renderer", "gpu")}
            cases += [game[c] for c in a.cases.split(",") if c in game]
        runs = {name: [] for name, _ in cases}
        for _ in range(a.rounds):
            for name, argv in cases:
                r = measure(argv, env, a.warm, a.seconds)
                if r:
                    runs[name].append(r)
        result = {}
        for name, rs in runs.items():
            if rs:
                result[name] = {"cpu": statistics.median(r["cpu"] for r in rs),
                                "rss": statistics.median(r["rss"] for r in rs), "rounds": len(rs)}
        json.dump(result, open(a.out, "w"), indent=1)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(tmp, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

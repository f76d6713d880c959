#!/usr/bin/env bash
# Measures the window budgets of the real game under Xvfb (Mesa's software
# renderer): start to first drawn frame, frames per second at 1280x720, CPU
# share of an idle menu and of riding, resident memory, and resident memory
# across many level runs. Prints medians of several runs; asserts nothing.
#
#   scripts/measure-window.sh [BUILD_DIR] [RUNS] [LEVEL_RUNS] [WINDOW_RUNS]
#
# BUILD_DIR defaults to build-win, RUNS (repeats per figure) to 5, LEVEL_RUNS
# (retries in the headless memory-growth run) to 200, WINDOW_RUNS (the same in
# the window, every frame drawn) to 20. Needs Xvfb and python3. Keep the
# build still while it runs: the game is started afresh for every figure.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-win}"
runs="${2:-5}"
levelRuns="${3:-200}"
windowRuns="${4:-20}"
bin="$build/app/brindlewisp"
[ -x "$bin" ] || { echo "no game binary at $bin (build it first)" >&2; exit 1; }

# Xvfb picks a free display itself; only this server is stopped at the end.
work="$(mktemp -d /tmp/bw-measure-XXXXXX)"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfbPid=$!
trap 'kill "$xvfbPid" 2>/dev/null; wait "$xvfbPid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=":$(head -n1 "$work/display")"

export DISPLAY="$display" SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
PYTHONPATH="$here/scripts" python3 - "$bin" "$work" "$runs" "$levelRuns" "$windowRuns" <<'EOF'
import json, os, re, signal, statistics, subprocess, sys, time
from drivengame import DrivenGame, cpu_seconds, rss_mb

bin, work, runs, level_runs, window_runs = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
count = 0

def fresh_dir():
    global count
    count += 1
    d = os.path.join(work, f"data{count}")
    os.makedirs(d)
    return d

def cpu_share(pid, seconds):
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - c0) / (time.monotonic() - t0) * 100

def Game(*args):
    return DrivenGame(bin, *args, keep_log=True)

def first_frame_ms():
    t0 = time.monotonic()
    p = subprocess.Popen([bin, "--scene", "InGame", "--data-dir", fresh_dir()], stderr=subprocess.PIPE, text=True)
    logged = None
    for line in p.stderr:
        m = re.search(r"first frame drawn after (\d+) ms", line)
        if m:
            logged = int(m.group(1))
            break
    outside = (time.monotonic() - t0) * 1000
    p.send_signal(signal.SIGTERM)
    p.communicate(timeout=30)
    return logged, outside

def stepped_fps(frames=600):
    # Frames as fast as they can be made, each drawn and swapped: the capacity.
    g = Game("--window", "--drive", "--scene", "InGame", "--data-dir", fresh_dir())
    g.close_help()
    g.send(cmd="press", binding="GameManager.Accelerate")
    g.send(cmd="step", frames=60)
    t0 = time.monotonic()
    g.send(cmd="step", frames=frames)
    fps = frames / (time.monotonic() - t0)
    g.quit()
    return fps

def riding(seconds=10):
    # The game at the clock's pace with the throttle held, as a player rides.
    g = Game("--window", "--drive", "--scene", "InGame", "--data-dir", fresh_dir())
    g.close_help()
    g.send(cmd="press", binding="GameManager.Accelerate")
    g.send(cmd="play", seconds=1)
    pid = g.p.pid
    c0, t0 = cpu_seconds(pid), time.monotonic()
    played = g.send(cmd="play", seconds=seconds)
    share = (cpu_seconds(pid) - c0) / (time.monotonic() - t0) * 100
    rss = rss_mb(pid)
    g.quit()
    return share, played["fps"], rss

def returning_player():
    # A first start goes from the menu into a level; a returning one stays.
    d = fresh_dir()
    g = Game("--drive", "--data-dir", d)
    g.send(cmd="set_pref", key="First Time", type="int", value=1)
    g.quit()
    return d

def idle(scene, seconds=10):
    # No driver: the plain window loop, as a player leaves it on screen.
    d = returning_player() if scene == "Menu" else fresh_dir()
    p = subprocess.Popen([bin, "--scene", scene, "--data-dir", d], stderr=subprocess.PIPE, text=True)
    time.sleep(3)
    share = cpu_share(p.pid, seconds)
    rss = rss_mb(p.pid)
    p.send_signal(signal.SIGTERM)
    err = p.communicate(timeout=30)[1]
    m = re.search(r"\(([\d.]+) per second\)", err)
    return share, float(m.group(1)) if m else float("nan"), rss

def level_runs_rss(n, window=False, ride=3):
    g = Game(*(["--window"] if window else []), "--drive", "--scene", "InGame", "--data-dir", fresh_dir())
    g.close_help()
    def one_run():
        g.send(cmd="press", binding="GameManager.Accelerate")
        g.send(cmd="step", seconds=ride)
        g.send(cmd="call", **{"class": "GameManager", "method": "Retry", "args": ["pause"]})
        g.send(cmd="step", seconds=4.5)  # the loading sequence, then the new level
    for _ in range(3):
        one_run()
    before = rss_mb(g.p.pid)
    samples = []
    for i in range(n):
        one_run()
        if (i + 1) % max(1, n // 4) == 0:
            samples.append(round(rss_mb(g.p.pid), 1))
    after = rss_mb(g.p.pid)
    scene = g.send(cmd="scene")["scene"]
    g.quit()
    return before, after, samples, scene

def med(xs):
    return statistics.median(xs)

print(f"runs per figure: {runs}; display {os.environ['DISPLAY']} (Xvfb, Mesa software renderer)")
ff = [first_frame_ms() for _ in range(runs)]
print(f"start to first drawn frame: median {med([a for a, _ in ff])} ms as logged, "
      f"{med([b for _, b in ff]):.0f} ms from spawn to the log line "
      f"(all logged: {[a for a, _ in ff]})")
fps = [stepped_fps() for _ in range(runs)]
print(f"frames per second at 1280x720, riding, unpaced: median {med(fps):.0f} "
      f"(all: {[round(f) for f in fps]})")
ride = [riding() for _ in range(runs)]
print(f"riding at the clock's pace: CPU median {med([r[0] for r in ride]):.0f} % of one core, "
      f"{med([r[1] for r in ride]):.1f} frames per second, VmRSS median {med([r[2] for r in ride]):.0f} MB "
      f"(CPU all: {[round(r[0]) for r in ride]})")
for scene in ("Menu", "InGame"):
    idl = [idle(scene) for _ in range(runs)]
    what = "idle menu" if scene == "Menu" else "InGame with the help page open"
    print(f"{what}: CPU median {med([r[0] for r in idl]):.0f} % of one core, "
          f"{med([r[1] for r in idl]):.1f} frames per second, VmRSS median {med([r[2] for r in idl]):.0f} MB "
          f"(CPU all: {[round(r[0]) for r in idl]})")
before, after, samples, scene = level_runs_rss(level_runs)
print(f"headless, {level_runs} level runs (ride 3 s, retry, load): VmRSS {before:.1f} MB before, "
      f"{after:.1f} MB after (along the way: {samples}); scene at the end: {scene}")
if window_runs > 0:
    before, after, samples, scene = level_runs_rss(window_runs, window=True, ride=1)
    print(f"window, {window_runs} level runs (ride 1 s, retry, load): VmRSS {before:.1f} MB before, "
          f"{after:.1f} MB after (along the way: {samples}); scene at the end: {scene}")
EOF

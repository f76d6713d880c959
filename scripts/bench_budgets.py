"""The budget lines of scripts/bench.sh: runs bw_bench and the game (and
X-Moto, when installed, under the same X server, round for round), and
prints one line per budget as `name: measured (budget) ok|OVER`, medians of
the runs with the machine's load beside them.

    bench_budgets.py BUILD_DIR RUNS WORK_DIR      (DISPLAY: the X server)
"""
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwatch  # noqa: E402
from drivengame import DrivenGame, cpu_seconds, rss_mb  # noqa: E402

build, runs, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]
game_bin = os.path.join(build, "app", "brindlewisp")
bench_bin = os.path.join(build, "bench", "bw_bench")
xmoto_bin = shutil.which("xmoto") or ("/usr/games/xmoto" if os.access("/usr/games/xmoto", os.X_OK) else None)
XMOTO_LEVEL = "_iL00_"  # a level of X-Moto's own set, ridden with Up held
# Figures of the peer measured on this machine before (DESIGN.md), used when
# it is not installed.
REFERENCE = {"first": 153.0, "cpu_frame": 48.0, "fps": 160.0, "rss": 126.0}

failures = 0
counter = 0


def load():
    return os.getloadavg()[0]


def med(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None


def line(name, measured, budget, ok, loads):
    global failures
    failures += 0 if ok else 1
    ld = f"load {med(loads):.1f}" if loads else "load ?"
    print(f"{name}: {measured} ({budget}) {'ok' if ok else 'OVER'}   [{ld}]", flush=True)


def fresh_dir():
    global counter
    counter += 1
    d = os.path.join(work, f"data{counter}")
    os.makedirs(d)
    return d


# ------------------------------------------------------------------ bw_bench

def bench(filter_, *extra):
    out = os.path.join(work, "bench.json")
    env = dict(os.environ)
    subprocess.run([bench_bin, f"--benchmark_filter={filter_}", "--benchmark_format=json",
                    f"--benchmark_out={out}", "--benchmark_out_format=json", *extra],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=False)
    try:
        return json.load(open(out))["benchmarks"]
    except (OSError, ValueError, KeyError):
        return []


def medians(rows):
    # A benchmark run once reports no aggregates: its one run is the median.
    agg = [r for r in rows if r.get("aggregate_name") == "median"]
    return agg or [r for r in rows if r.get("run_type", "iteration") == "iteration"]


REPEAT = f"--benchmark_repetitions={max(3, runs)}"


def bench_names():
    out = subprocess.run([bench_bin, "--benchmark_list_tests"], capture_output=True, text=True).stdout
    return out.split()


def physics():
    ld = [load()]
    rows = medians(bench("BM_PhysicsStepLevelVsRawBullet"))
    ld.append(load())
    if not rows:
        return line("physics step, heaviest level", "not measured", "<= 1.30x raw Bullet", False, ld)
    heaviest = max(rows, key=lambda r: (r["colliders"], r["ours_us"]))
    ratio = heaviest["ratio"]
    line(f"physics step, heaviest level (level {int(heaviest['level']):02d}: {int(heaviest['bodies'])} bodies, "
         f"{int(heaviest['joints'])} joints, {int(heaviest['colliders'])} colliders)",
         f"{heaviest['ours_us']:.1f} us against raw Bullet {heaviest['raw_us']:.1f} us = {ratio:.2f}x",
         "<= 1.30x, same bodies side by side", ratio <= 1.3, ld)


def headless_runs():
    ld = [load()]
    rows = medians(bench("BM_HeadlessLevelRun", REPEAT))
    ld.append(load())
    if not rows:
        return line("headless level run, slowest level", "not measured", ">= 200x real time", False, ld)
    slow = min(rows, key=lambda r: r["times_real_time"])
    line(f"headless level run, slowest level (level {int(slow['level']):02d}, its recorded ride, "
         f"{slow['game_seconds']:.1f} s of riding)",
         f"{slow['times_real_time']:.0f}x real time", ">= 200x", slow["times_real_time"] >= 200, ld)


def prefs():
    ld = [load()]
    rows = {r["run_name"]: r for r in medians(bench("BM_Prefs(Read|Write)$", REPEAT,
                                                    "--benchmark_report_aggregates_only=true"))}
    ld.append(load())
    read = rows.get("BM_PrefsRead", {}).get("items_per_second", 0)
    write = rows.get("BM_PrefsWrite", {}).get("items_per_second", 0)
    line("preference reads (after the first)", f"{read / 1e6:.2f}M/s", ">= 1M/s: from memory", read >= 1e6, ld)
    line("preference writes", f"{write / 1e3:.1f}k/s, each committed to the file before it returns",
         ">= 1k/s", write >= 1e3, ld)


def ad_configuration():
    # The hook: a benchmark named BM_AdConfigParse* is measured here once it exists.
    names = [n for n in bench_names() if n.startswith("BM_AdConfigParse")]
    if not names:
        print("ad configuration parse: not measured yet (bench/ has no BM_AdConfigParse)", flush=True)
        return
    ld = [load()]
    rows = medians(bench("BM_AdConfigParse", REPEAT))
    ld.append(load())
    for r in rows:
        ms = r["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[r["time_unit"]]
        line(f"ad configuration parse ({r['run_name']})", f"{ms:.3f} ms", "< 1 frame, 16.7 ms", ms < 16.7, ld)


def cost_growth():
    ld = [load()]
    rows = medians(bench("BM_SceneTeardown/scene_load/", REPEAT))
    by = {int(r["objects"]): r["ns_per_object"] for r in rows}
    ld.append(load())
    if 1000 in by and 20000 in by:
        growth = by[20000] / by[1000]
        line("scene teardown against object count",
             f"{by[1000]:.0f} ns an object at 1k, {by.get(10000, 0):.0f} at 10k, {by[20000]:.0f} at 20k",
             "linear: per object at 20k within 3x of 1k", growth <= 3, ld)
    rows = medians(bench("BM_PhysicsStepWithFixedColliders"))
    by = {int(r["extra_fixed"]): r for r in rows}
    ld.append(load())
    if 0 in by and 1024 in by:
        r = by[1024]
        per = (r["overhead_us"] - by[0]["overhead_us"]) / 1024 * 1000
        line("physics step with 1,024 more fixed colliders",
             f"{r['ratio']:.2f}x raw Bullet ({by[0]['ratio']:.2f}x with none; {per:.0f} ns of ours per collider)",
             "<= 1.30x", r["ratio"] <= 1.3, ld)


def soak():
    # The soak test's 200 level runs (crashes, save-mes, retries, menu trips).
    ld = [load()]
    out = subprocess.run([os.path.join(build, "tests", "test_soak")], capture_output=True, text=True,
                         env=dict(os.environ, DISPLAY=""), check=False).stdout
    ld.append(load())
    m = re.search(r"over (\d+) level runs: ([\d.]+) MB at the start, ([\d.]+) MB at the end", out)
    if not m:
        return line("memory across 200 level runs", "not measured (the soak test failed)", "flat", False, ld)
    start, end = float(m.group(2)), float(m.group(3))
    line(f"resident memory across {m.group(1)} headless level runs", f"{start:.1f} MB to {end:.1f} MB",
         "growth < 6 MB: flat", end - start < 6, ld)


def riding_frame_bench():
    rows = medians(bench("BM_LevelWindowFrame/riding_whole", REPEAT))
    return rows[0] if rows else None


# ------------------------------------------------------------------ the game in a window

def Game(*args):
    return DrivenGame(game_bin, *args)


def first_picture_ms(start, class_name):
    """From the spawn to the first picture the program puts in its window, as
    the X server sees it (the same watch for the game and its peer)."""
    t0 = time.monotonic()
    p = start()
    win = None
    while win is None and time.monotonic() - t0 < 30:
        win = xwatch.top_window(class_name, "1280x720")
        if win is None:
            time.sleep(0.005)
    shown = None
    if win is not None:
        pictures = xwatch.PictureCounter(win)
        while pictures.count == 0 and time.monotonic() - t0 < 30:
            time.sleep(0.001)
        shown = (time.monotonic() - t0) * 1000 if pictures.count else None
        pictures.close()
    return p, shown


def game_first_frame():
    # The first start of a player: the splash, as the game starts by default.
    p, shown = first_picture_ms(lambda: subprocess.Popen([game_bin, "--data-dir", fresh_dir()], stderr=subprocess.PIPE,
                                                         text=True), "brindlewisp")
    logged = None
    deadline = time.monotonic() + 30
    for l in p.stderr:
        m = re.search(r"first frame drawn after (\d+) ms", l)
        if m or time.monotonic() > deadline:
            logged = float(m.group(1)) if m else None
            break
    p.send_signal(signal.SIGTERM)
    p.communicate(timeout=30)
    return shown, logged


def returning_player():
    d = fresh_dir()
    g = Game("--drive", "--data-dir", d)
    g.send(cmd="set_pref", key="First Time", type="int", value=1)
    g.quit()
    return d


def game_idle_menu(seconds=10):
    p = subprocess.Popen([game_bin, "--scene", "Menu", "--data-dir", returning_player()],
                         stderr=subprocess.DEVNULL)
    time.sleep(3)
    c0, t0 = cpu_seconds(p.pid), time.monotonic()
    time.sleep(seconds)
    share = (cpu_seconds(p.pid) - c0) / (time.monotonic() - t0) * 100
    p.send_signal(signal.SIGTERM)
    p.communicate(timeout=30)
    return share


def game_riding(seconds=10):
    g = Game("--window", "--drive", "--scene", "InGame", "--data-dir", fresh_dir())
    g.close_help()
    g.send(cmd="press", binding="GameManager.Accelerate")
    g.send(cmd="play", seconds=1)
    win = xwatch.top_window("brindlewisp")
    pictures = xwatch.PictureCounter(win) if win else None
    pid = g.p.pid
    c0, t0 = cpu_seconds(pid), time.monotonic()
    played = g.send(cmd="play", seconds=seconds)
    dt = time.monotonic() - t0
    cpu = cpu_seconds(pid) - c0
    shown = pictures.count if pictures else None
    if pictures:
        pictures.close()
    rss = rss_mb(pid)
    g.send(cmd="release", binding="GameManager.Accelerate")
    # No frame cap: frames made as fast as they can be, each drawn and shown.
    g.send(cmd="press", binding="GameManager.Accelerate")
    t1 = time.monotonic()
    g.send(cmd="step", frames=300)
    unpaced = 300 / (time.monotonic() - t1)
    g.quit()
    fps = played["fps"]
    return {"fps": fps, "share": cpu / dt * 100, "cpu_frame": cpu / (fps * dt) * 1000, "rss": rss,
            "shown_fps": shown / dt if shown is not None else None, "unpaced": unpaced}


# ------------------------------------------------------------------ X-Moto, when installed

def xmoto(*args):
    return subprocess.Popen([xmoto_bin, "--configpath", os.path.join(work, "xmoto"), "--nosound", "--nowww",
                             "-win", "-res", "1280x720", "--noLog", *args],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(p):
    p.send_signal(signal.SIGTERM)
    try:
        p.wait(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()


def xmoto_warm():
    # Its first start builds its level cache; every later one reads it.
    p = xmoto()
    xwatch.wait_for_window("xmoto", "1280x720", timeout=120)
    time.sleep(5)
    stop(p)


def xmoto_menu(seconds=10):
    p, first = first_picture_ms(xmoto, "xmoto")
    time.sleep(3)
    c0, t1 = cpu_seconds(p.pid), time.monotonic()
    time.sleep(seconds)
    share = (cpu_seconds(p.pid) - c0) / (time.monotonic() - t1) * 100
    stop(p)
    return first, share


def xmoto_ride(unpaced, seconds=10):
    p = xmoto("--level", XMOTO_LEVEL, *(["--timedemo"] if unpaced else []))
    xwatch.wait_for_window("xmoto", "1280x720", timeout=60)
    time.sleep(2)
    win = xwatch.top_window("xmoto", "1280x720")
    if win is None:
        stop(p)
        return {"fps": None, "share": None, "cpu_frame": None, "rss": None}
    key = xwatch.HeldKey(win)
    time.sleep(1)
    pictures = xwatch.PictureCounter(win)
    c0, t0 = cpu_seconds(p.pid), time.monotonic()
    time.sleep(seconds)
    dt = time.monotonic() - t0
    cpu, shown = cpu_seconds(p.pid) - c0, pictures.count
    rss = rss_mb(p.pid)
    pictures.close()
    key.release()
    stop(p)
    fps = shown / dt
    return {"fps": fps, "share": cpu / dt * 100, "cpu_frame": cpu / max(shown, 1) * 1000, "rss": rss}


# ------------------------------------------------------------------ the run

print(f"medians of {runs} runs; X server {os.environ.get('DISPLAY')} (Xvfb, Mesa's software renderer), "
      f"1280x720; load is the 1-minute load average of this machine ({os.cpu_count()} cores)", flush=True)
physics()
headless_runs()
prefs()
ad_configuration()
cost_growth()
soak()

frame = riding_frame_bench()
if xmoto_bin:
    xmoto_warm()
rounds = []
for i in range(runs):
    # Interleaved, so a change in the machine's load falls on both alike.
    r = {"load": [load()]}
    r["first"], r["first_logged"] = game_first_frame()
    r["menu"] = game_idle_menu()
    r["ride"] = game_riding()
    if xmoto_bin:
        r["x_first"], r["x_menu"] = xmoto_menu()
        r["x_ride"] = xmoto_ride(False)
        r["x_unpaced"] = xmoto_ride(True)["fps"]
    r["load"].append(load())
    rounds.append(r)

loads = [l for r in rounds for l in r["load"]]
ride = {k: med([r["ride"][k] for r in rounds]) for k in rounds[0]["ride"]}
peer = "X-Moto in the same run" if xmoto_bin else "X-Moto measured before (not installed)"
if xmoto_bin:
    x = {"first": med([r["x_first"] for r in rounds]), "menu": med([r["x_menu"] for r in rounds]),
         "cpu_frame": med([r["x_ride"]["cpu_frame"] for r in rounds]),
         "fps": med([r["x_ride"]["fps"] for r in rounds]), "share": med([r["x_ride"]["share"] for r in rounds]),
         "rss": med([r["x_ride"]["rss"] for r in rounds]), "unpaced": med([r["x_unpaced"] for r in rounds])}
else:
    x = {"first": REFERENCE["first"], "cpu_frame": REFERENCE["cpu_frame"], "unpaced": REFERENCE["fps"],
         "rss": REFERENCE["rss"], "menu": None, "fps": None, "share": None}

for k, ref in (("first", "first"), ("cpu_frame", "cpu_frame"), ("unpaced", "fps"), ("rss", "rss")):
    if x[k] is None:  # the peer would not start or show its window in time
        x[k] = REFERENCE[ref]
        peer = "X-Moto measured before (it could not be measured now)"

first, logged = med([r["first"] for r in rounds]), med([r["first_logged"] for r in rounds])
said = f" ({logged:.0f} ms by the game's own log)" if logged else ""
line("start to first drawn frame", f"{first:.0f} ms to the first picture on the X server{said}" if first else "not seen",
     f"< {x['first']:.0f} ms, the same for {peer}", bool(first) and first < x["first"], loads)
menu = med([r["menu"] for r in rounds])
line("idle menu CPU", f"{menu:.1f} % of one core" + (f"; X-Moto {x['menu']:.0f} %" if x["menu"] else ""),
     "< 5 %", menu < 5, loads)
shown = f" ({ride['shown_fps']:.1f} pictures a second on the X server)" if ride["shown_fps"] else ""
line("riding at 60 fps", f"{ride['fps']:.1f} fps{shown}, "
     f"{ride['share']:.0f} % CPU" + (f"; X-Moto {x['fps']:.0f} fps, {x['share']:.0f} %" if x["fps"] else ""),
     ">= 59 fps at 1280x720", ride["fps"] >= 59, loads)
draws = f", {frame['drawCalls']:.0f} draw calls, {frame['real_time']:.1f} ms a frame in bw_bench" if frame else ""
line("CPU per riding frame, all threads", f"{ride['cpu_frame']:.1f} ms{draws}",
     f"<= 3/4 of {x['cpu_frame']:.1f} ms, {peer}", ride["cpu_frame"] <= 0.75 * x["cpu_frame"], loads)
line("frames per second with no frame cap", f"{ride['unpaced']:.0f}", f">= {x['unpaced']:.0f}, {peer}",
     ride["unpaced"] >= x["unpaced"], loads)
line("resident memory in the window (riding)", f"{ride['rss']:.0f} MB",
     f"< 100 MB and < {x['rss']:.0f} MB, {peer}", ride["rss"] < 100 and ride["rss"] < x["rss"], loads)
print(f"{failures} budget(s) over" if failures else "every budget kept", flush=True)
sys.exit(1 if failures else 0)

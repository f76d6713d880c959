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
from drivengame import DrivenGame, cpu_seconds, hwm_mb, rss_mb, status_mb  # noqa: E402

build, runs, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]
game_bin = os.path.join(build, "app", "brindlewisp")
bench_bin = os.path.join(build, "bench", "bw_bench")
xmoto_bin = shutil.which("xmoto") or ("/usr/games/xmoto" if os.access("/usr/games/xmoto", os.X_OK) else None)
# Kept in the build folder: X-Moto's configuration (its level cache, a
# profile, the ride it replays) and the screenshots taken at the end of each
# measured window, to be looked at.
xmoto_dir = os.path.join(build, "bench-xmoto")
shots = os.path.join(build, "bench-shots")
os.makedirs(shots, exist_ok=True)
# Figures of the peer measured on this machine before (DESIGN.md, one Xvfb
# 1280x720, riding a replay, at its menu with a profile), used when it is not
# installed or could not be measured now.
REFERENCE = {"first": 109.0, "menu": 47.0, "cpu_frame": 28.7, "unpaced": 308.0, "rss": 142.0, "hwm": 142.0,
             "fps": 50.0, "share": None}
WINDOW_S = 10  # each measured window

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
                    f"--benchmark_out={out}", "--benchmark_out_format=json", REPEAT,
                    "--benchmark_report_aggregates_only=true", *extra],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=False)
    try:
        return json.load(open(out))["benchmarks"]
    except (OSError, ValueError, KeyError):
        return []


def medians(rows):
    # A benchmark run once reports no aggregates: its one run is the median.
    agg = [r for r in rows if r.get("aggregate_name") == "median"]
    return agg or [r for r in rows if r.get("run_type", "iteration") == "iteration"]


# No benchmark fixes its own repetitions, so every line is a median of RUNS.
REPEAT = f"--benchmark_repetitions={runs}"
PHYSICS_RATIO = 1.05
GROWTH = 1.5


def bench_names():
    out = subprocess.run([bench_bin, "--benchmark_list_tests"], capture_output=True, text=True).stdout
    return out.split()


def physics():
    ld = [load()]
    rows = medians(bench("BM_PhysicsStepLevelVsRawBullet"))
    ld.append(load())
    budget = f"<= {PHYSICS_RATIO:.2f}x, same bodies side by side"
    if not rows:
        return line("physics step, heaviest level", "not measured", budget, False, ld)
    heaviest = max(rows, key=lambda r: (r["colliders"], r["ours_us"]))
    ratio = heaviest["ratio"]
    worst = max(rows, key=lambda r: r["ratio"])
    line(f"physics step, heaviest level (level {int(heaviest['level']):02d}: {int(heaviest['bodies'])} bodies, "
         f"{int(heaviest['joints'])} joints, {int(heaviest['colliders'])} colliders)",
         f"{heaviest['ours_us']:.1f} us against raw Bullet {heaviest['raw_us']:.1f} us = {ratio:.2f}x "
         f"(worst level {int(worst['level']):02d}: {worst['ratio']:.2f}x)",
         budget, ratio <= PHYSICS_RATIO and worst["ratio"] <= PHYSICS_RATIO, ld)


def headless_runs():
    ld = [load()]
    rows = medians(bench("BM_HeadlessLevelRun"))
    ld.append(load())
    if not rows:
        return line("headless level run, slowest level", "not measured", ">= 300x real time", False, ld)
    slow = min(rows, key=lambda r: r["times_real_time"])
    line(f"headless level run, slowest level (level {int(slow['level']):02d}, its recorded ride, "
         f"{slow['game_seconds']:.1f} s of riding)",
         f"{slow['times_real_time']:.0f}x real time", ">= 300x", slow["times_real_time"] >= 300, ld)


def prefs():
    ld = [load()]
    rows = {r["run_name"]: r for r in medians(bench("BM_Prefs(Read|Write)$"))}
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
    rows = medians(bench("BM_AdConfigParse"))
    ld.append(load())
    for r in rows:
        ms = r["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[r["time_unit"]]
        name = r["run_name"].replace("_median", "")
        line(f"ad configuration parse ({name})", f"{ms:.3f} ms", "< 1 frame, 16.7 ms", ms < 16.7, ld)


TEARDOWN = {"scene_load": "plain (scene load)", "scene_load_all_under_one_root": "all under one root",
            "scene_load_every_object_running_a_sequence": "every object running a sequence",
            "destroyed_at_frame_end": "destroyed at frame end"}


def teardown():
    ld = [load()]
    rows = medians(bench("BM_SceneTeardown/"))
    ld.append(load())
    for variant, said in TEARDOWN.items():
        by = {int(r["objects"]): r["ns_per_object"] for r in rows if r["run_name"].split("/")[1] == variant}
        name = f"teardown per object, {said}"
        if not (1000 in by and 20000 in by):
            line(name, "not measured", f"per object at 20k within {GROWTH}x of 1k", False, ld)
            continue
        growth = by[20000] / by[1000]
        line(name, f"{by[1000]:.0f} ns at 1k, {by.get(10000, 0):.0f} at 10k, {by[20000]:.0f} at 20k: "
             f"{growth:.2f}x", f"<= {GROWTH}x from 1k to 20k", growth <= GROWTH, ld)


def fixed_colliders():
    ld = [load()]
    rows = medians(bench("BM_PhysicsStepWithFixedColliders"))
    by = {int(r["extra_fixed"]): r for r in rows}
    ld.append(load())
    for count in (0, 256, 1024, 4096):
        name = f"physics step with {count:,} more fixed colliders"
        if count not in by:
            line(name, "not measured", f"<= {PHYSICS_RATIO:.2f}x raw Bullet", False, ld)
            continue
        r = by[count]
        per = f"; {(r['overhead_us'] - by[0]['overhead_us']) / count * 1000:.0f} ns of ours a collider" \
            if count and 0 in by else ""
        line(name, f"{r['ours_us']:.1f} us against {r['raw_us']:.1f} us = {r['ratio']:.2f}x raw Bullet{per}",
             f"<= {PHYSICS_RATIO:.2f}x", r["ratio"] <= PHYSICS_RATIO, ld)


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
    rows = medians(bench("BM_LevelWindowFrame/riding_whole/"))
    return rows[0] if rows else None


# ------------------------------------------------------------------ the game in a window

def Game(*args):
    return DrivenGame(game_bin, *args)


def game_first_frame():
    # The first start of a player: the splash, as the game starts by default.
    p, shown = xwatch.first_picture_ms(lambda: subprocess.Popen([game_bin, "--data-dir", fresh_dir()],
                                                                stderr=subprocess.PIPE, text=True), 1280, 720)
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


def game_idle_menu(seconds=WINDOW_S):
    p = subprocess.Popen([game_bin, "--scene", "Menu", "--data-dir", returning_player()],
                         stderr=subprocess.DEVNULL)
    time.sleep(3)
    c0, t0 = cpu_seconds(p.pid), time.monotonic()
    time.sleep(seconds)
    share = (cpu_seconds(p.pid) - c0) / (time.monotonic() - t0) * 100
    p.send_signal(signal.SIGTERM)
    p.communicate(timeout=30)
    return share


def still_riding(g, shot):
    """True while the level is on: not crashed, not finished (the screenshot
    at the end of the window shows it)."""
    g.send(cmd="screenshot", file=shot)
    bike = g.send(cmd="inspect", **{"class": "Motorcycle_Controller"})["fields"]
    done = g.send(cmd="get", path="Canvas/levelCompletePage").get("active", False)
    return bike.get("isControllable", False) and not bike.get("crashed", True) and not done


def game_ride(tag, unpaced, seconds=WINDOW_S):
    """Riding the first level with the throttle held, from a fresh start: at
    the clock's pace (`play`), or with no frame cap (`frameRateCap` 0, and
    `step`, each frame drawn and shown), for a window that ends before the
    level does."""
    d = fresh_dir()
    extra = []
    if unpaced:
        # No frame cap, as a player who wants every frame the machine can
        # make sets it: the rasteriser then spreads over every core.
        extra = ["--settings", os.path.join(d, "no-cap.json")]
        with open(extra[1], "w") as f:
            json.dump({"frameRateCap": 0}, f)
    g = Game("--window", "--drive", "--scene", "InGame", "--data-dir", d, *extra)
    g.close_help()
    g.send(cmd="press", binding="GameManager.Accelerate")
    g.send(cmd="step", frames=30) if unpaced else g.send(cmd="play", seconds=1)
    win = xwatch.top_window("brindlewisp")
    pictures = xwatch.PictureCounter(win) if win else None
    pid = g.p.pid
    c0, t0 = cpu_seconds(pid), time.monotonic()
    if unpaced:
        # 300 frames are 5 s of the ride (frames are 1/60 s of game time).
        g.send(cmd="step", frames=300)
        fps = 300 / (time.monotonic() - t0)
    else:
        fps = g.send(cmd="play", seconds=seconds)["fps"]
    dt = time.monotonic() - t0
    cpu = cpu_seconds(pid) - c0
    shown = pictures.count if pictures else None
    if pictures:
        pictures.close()
    rss, hwm, anon = rss_mb(pid), hwm_mb(pid), status_mb(pid, "RssAnon")
    riding = still_riding(g, os.path.join(shots, f"game-{tag}.png"))
    g.quit()
    return {"fps": fps, "share": cpu / dt * 100, "cpu_frame": cpu / (fps * dt) * 1000, "rss": rss, "hwm": hwm,
            "anon": anon,
            "shown_fps": shown / dt if shown is not None else None, "riding": riding}


# ------------------------------------------------------------------ X-Moto, when installed

XMOTO_RIDE = "bench-ride.rpl"  # recorded here, by riding its first tutorial level
XMOTO_RIDE_MIN_S = 16  # the replay must outlast the 2 s lead-in and the window


def xmoto(*args, unpaced=False, config=None):
    env = dict(os.environ, vblank_mode="0")
    return subprocess.Popen([xmoto_bin, "--configpath", config or xmoto_dir, "--nosound", "--nowww", "-win",
                             "-res", "1280x720", "--noLog", "--profile", "bench", *(["--timedemo"] if unpaced else []),
                             *args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)


def stop(p):
    p.send_signal(signal.SIGTERM)
    try:
        p.wait(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()


def xmoto_replay_seconds(path):
    """The game time of a replay that ends at the finish, or None (a crash,
    or not a replay)."""
    out = subprocess.run([xmoto_bin, "--configpath", xmoto_dir, "--noLog", "--replayInfos", path],
                         capture_output=True, text=True, timeout=120).stdout
    m = re.search(r"Finish time\s*:\s*([\d.]+)", out)
    if not m or re.search(r"\bdies\b|\bkilled\b", out, re.I):
        return None
    return float(m.group(1))


def xmoto_record_ride(attempt):
    """Rides X-Moto's first tutorial level to its finish with throttle pulses
    (held Up crashes), so that its own replay of the ride can be measured. A
    fresh configuration each time: X-Moto keeps the replay of a personal best
    only, and the first finish of a profile is one."""
    config = os.path.join(work, f"xmoto-record-{attempt}")
    replays = os.path.join(config, "Replays")
    p = xmoto("--level", "tut1", config=config)
    if xwatch.wait_for_window("xmoto", "1280x720", timeout=300) is None:
        stop(p)
        return None
    time.sleep(2)
    win = xwatch.top_window("xmoto", "1280x720")

    def kept():
        return [f for f in os.listdir(replays) if f.endswith(".rpl")] if os.path.isdir(replays) else []
    t0 = time.monotonic()
    while not kept() and time.monotonic() - t0 < 90:
        key = xwatch.HeldKey(win)
        time.sleep(0.3)
        key.release()
        time.sleep(1.7)
    time.sleep(1)
    stop(p)
    if not kept():
        return None
    ride = os.path.join(replays, kept()[0])
    seconds = xmoto_replay_seconds(ride)
    if seconds is None or seconds < XMOTO_RIDE_MIN_S:
        return None
    shutil.copy(ride, os.path.join(xmoto_dir, XMOTO_RIDE))
    return seconds


def xmoto_prepare():
    """Its level cache built, the profile in place, a ride to replay: the
    seconds of that ride, or None when it could not be had."""
    ride = os.path.join(xmoto_dir, XMOTO_RIDE)
    if not os.path.isdir(xmoto_dir):
        p = xmoto()  # its first start builds the level cache
        xwatch.wait_for_window("xmoto", "1280x720", timeout=300)
        time.sleep(5)
        stop(p)
        # The second asks for a profile: made as a player makes one (the
        # note's OK, New Profile..., the name, Use Profile, no to the
        # Internet), so every later start opens on the main menu.
        p = xmoto()
        xwatch.wait_for_window("xmoto", "1280x720", timeout=120)
        time.sleep(3)
        win = xwatch.top_window("xmoto", "1280x720")
        for step in ((640, 480), (866, 246), "bench", (866, 189), (697, 430)):
            if isinstance(step, str):
                xwatch.type_keys(win, [ord(c) for c in step] + [xwatch.XK_RETURN])
            else:
                xwatch.click(*step)
            time.sleep(1.5)
        stop(p)
        # Stopped, it keeps the profile but not the choice of it, which a
        # quit from its menu would have saved as the default.
        config = os.path.join(xmoto_dir, "config.dat")
        text = open(config).read()
        open(config, "w").write(re.sub(r'(name="DefaultProfile"\s+value=)""', r'\1"bench"', text))
    if os.path.exists(ride):
        seconds = xmoto_replay_seconds(ride)
        if seconds and seconds >= XMOTO_RIDE_MIN_S:
            return seconds
    for attempt in range(3):  # the pulses are timed by the clock: on a busy machine a ride can go wrong
        seconds = xmoto_record_ride(attempt)
        if seconds:
            return seconds
    return None


def xmoto_menu(tag, seconds=WINDOW_S):
    p, first = xwatch.first_picture_ms(xmoto, 1280, 720)
    time.sleep(3)
    c0, t1 = cpu_seconds(p.pid), time.monotonic()
    time.sleep(seconds)
    share = (cpu_seconds(p.pid) - c0) / (time.monotonic() - t1) * 100
    win = xwatch.top_window("xmoto", "1280x720")
    if win:
        xwatch.screenshot(win, os.path.join(shots, f"xmoto-menu-{tag}.png"), 1280, 720)
    stop(p)
    return first, share


def xmoto_ride(tag, unpaced, ride_s, seconds=WINDOW_S):
    """Its replay of the recorded ride, at its own 50 fps cap or with
    --timedemo (no delay between frames; game time still follows the clock),
    measured over a window that ends before the replay does."""
    p = xmoto("--replay", os.path.join(xmoto_dir, XMOTO_RIDE), unpaced=unpaced)
    none = {"fps": None, "share": None, "cpu_frame": None, "rss": None, "hwm": None, "anon": None, "riding": False}
    if xwatch.wait_for_window("xmoto", "1280x720", timeout=60) is None:
        stop(p)
        return none
    started = time.monotonic()
    time.sleep(2)
    win = xwatch.top_window("xmoto", "1280x720")
    if win is None:
        stop(p)
        return none
    pictures = xwatch.PictureCounter(win)
    c0, t0 = cpu_seconds(p.pid), time.monotonic()
    time.sleep(seconds)
    dt = time.monotonic() - t0
    cpu, shown = cpu_seconds(p.pid) - c0, pictures.count
    rss, hwm, anon = rss_mb(p.pid), hwm_mb(p.pid), status_mb(p.pid, "RssAnon")
    pictures.close()
    xwatch.screenshot(win, os.path.join(shots, f"xmoto-{tag}.png"), 1280, 720)
    # Still inside the ride: the replay, started with the window, has game time left.
    riding = p.poll() is None and time.monotonic() - started < ride_s - 1
    stop(p)
    fps = shown / dt
    return {"fps": fps, "share": cpu / dt * 100, "cpu_frame": cpu / max(shown, 1) * 1000, "rss": rss, "hwm": hwm,
            "anon": anon,
            "riding": riding}


# ------------------------------------------------------------------ the run

print(f"medians of {runs} runs; X server {os.environ.get('DISPLAY')} (Xvfb, Mesa's software renderer), "
      f"1280x720; load is the 1-minute load average of this machine ({os.cpu_count()} cores)", flush=True)
if not os.environ.get("BW_BENCH_WINDOW_ONLY"):  # set: only the window's lines (trying the window part)
    physics()
    fixed_colliders()
    headless_runs()
    prefs()
    ad_configuration()
    teardown()
    soak()

frame = riding_frame_bench()
ride_s = xmoto_prepare() if xmoto_bin else None
if xmoto_bin and not ride_s:
    print("X-Moto: no ride to replay could be recorded; its riding figures stand in from before", flush=True)
rounds = []
for i in range(runs):
    # Interleaved, so a change in the machine's load falls on both alike.
    r = {"load": [load()]}
    r["first"], r["first_logged"] = game_first_frame()
    r["menu"] = game_idle_menu()
    r["ride"] = game_ride(f"ride-{i + 1}", False)
    r["unpaced"] = game_ride(f"unpaced-{i + 1}", True)
    if xmoto_bin:
        r["x_first"], r["x_menu"] = xmoto_menu(str(i + 1))
        if ride_s:
            r["x_ride"] = xmoto_ride(f"ride-{i + 1}", False, ride_s)
            r["x_unpaced"] = xmoto_ride(f"unpaced-{i + 1}", True, ride_s)
    r["load"].append(load())
    rounds.append(r)


def riding_med(key, which):
    """The median over the rounds whose window stayed inside the ride."""
    return med([r[which][key] for r in rounds if which in r and r[which]["riding"]])


loads = [l for r in rounds for l in r["load"]]
ride = {k: riding_med(k, "ride") for k in ("fps", "share", "cpu_frame", "rss", "hwm", "anon", "shown_fps")}
unpaced = riding_med("fps", "unpaced")
# The same watch of the X server counts X-Moto's pictures: it keeps up here too.
unpaced_shown = riding_med("shown_fps", "unpaced")
left = {w: sum(1 for r in rounds if not r[w]["riding"]) for w in ("ride", "unpaced")}
x, said = dict(REFERENCE), {k: "X-Moto measured before (not installed)" for k in REFERENCE}
if xmoto_bin:
    now = {"first": med([r["x_first"] for r in rounds]), "menu": med([r["x_menu"] for r in rounds])}
    if ride_s:
        now.update({k: riding_med(k, "x_ride") for k in ("cpu_frame", "fps", "share", "rss", "hwm", "anon")})
        now["unpaced"] = riding_med("fps", "x_unpaced")
    for k in REFERENCE:
        if now.get(k) is not None:
            x[k], said[k] = now[k], "X-Moto in the same run"
        else:
            said[k] = "X-Moto measured before (it could not be measured now)"
    x["anon"] = now.get("anon")

first, logged = med([r["first"] for r in rounds]), med([r["first_logged"] for r in rounds])
note = f" ({logged:.0f} ms by the game's own log)" if logged else ""
line("start to first drawn frame",
     f"{first:.0f} ms to the first picture on the X server{note} = {first / x['first']:.2f}x" if first else "not seen",
     f"<= 0.7x {x['first']:.0f} ms, {said['first']}", bool(first) and first <= 0.7 * x["first"], loads)
menu = med([r["menu"] for r in rounds])
line("idle menu CPU", f"{menu:.1f} % of one core; X-Moto at its menu with a profile {x['menu']:.0f} %"
     + ("" if said["menu"].endswith("run") else " (before)"), "< 2 %", menu < 2, loads)
if ride["fps"] is None:
    line("riding", "not measured honestly: no paced window stayed inside the ride", "", False, loads)
else:
    shown = f" ({ride['shown_fps']:.1f} pictures a second on the X server)" if ride["shown_fps"] else ""
    peer = f"; X-Moto {x['fps']:.0f} fps, {x['share']:.0f} %" if x.get("share") else ""
    line("riding at 60 fps", f"{ride['fps']:.1f} fps{shown}, {ride['share']:.0f} % CPU{peer}",
         ">= 59 fps at 1280x720", ride["fps"] >= 59, loads)
    draws = f", {frame['drawCalls']:.0f} draw calls, {frame['real_time']:.1f} ms a frame in bw_bench" if frame else ""
    line("CPU per riding frame, all threads",
         f"{ride['cpu_frame']:.1f} ms{draws} = {ride['cpu_frame'] / x['cpu_frame']:.2f}x",
         f"<= 0.35x {x['cpu_frame']:.1f} ms, {said['cpu_frame']} replaying a ride",
         ride["cpu_frame"] <= 0.35 * x["cpu_frame"], loads)
    # Resident memory counts the pages of shared libraries (libLLVM's code
    # above all) as well as the process's own; the anonymous part is beside it
    # so that the figure says which of the two moved.
    def own(who):
        return f" (anonymous {who['anon']:.0f} MB)" if who.get("anon") else ""
    for key, what in (("rss", "resident memory (VmRSS)"), ("hwm", "peak memory (VmHWM)")):
        split = f"{own(ride)}; X-Moto {x[key]:.0f} MB{own(x)}" if key == "rss" else ""
        line(f"{what} in the window, riding", f"{ride[key]:.0f} MB{split} = {ride[key] / x[key]:.2f}x",
             f"<= 0.6x {x[key]:.0f} MB, {said[key]}", ride[key] <= 0.6 * x[key], loads)
if unpaced is None:
    line("frames per second with no frame cap", "not measured honestly: no unpaced window stayed inside the ride",
         "", False, loads)
else:
    seen = f" ({unpaced_shown:.0f} pictures a second on the X server)" if unpaced_shown else ""
    line("frames per second with no frame cap, riding", f"{unpaced:.0f}{seen} = {unpaced / x['unpaced']:.2f}x",
         f">= 2x {x['unpaced']:.0f}, {said['unpaced']} (--timedemo replay)", unpaced >= 2 * x["unpaced"], loads)
if any(left.values()):
    print(f"left out, their window not inside the ride: {left['ride']} paced, {left['unpaced']} unpaced", flush=True)
print(f"screenshots at the end of each measured window: {shots}", flush=True)
print(f"{failures} budget(s) over" if failures else "every budget kept", flush=True)
sys.exit(1 if failures else 0)

"""Where the window's resident memory goes while riding: the run of the
budget command's riding figure (help page closed, GameManager.Accelerate
held, 1 + SECONDS s of play), with VmRSS read at the same moment and
/proc/PID/smaps summed by what each mapping is. And where the peak
(VmHWM) comes from: VmRSS is watched from outside every few milliseconds
from the start, and the same sums are taken each time it reaches a new
high, so the table shows the mappings at the peak and when it came.
Medians of RUNS runs, the machine's load beside them; asserts nothing.

    DISPLAY=... python3 scripts/memory-breakdown.py BUILD_DIR [RUNS] [SECONDS] [-- GAME_ARGS...]

(scripts/bench.sh starts its own Xvfb; for this one start one yourself, e.g.
`Xvfb :92 -screen 0 1280x720x24 -nolisten tcp -noreset &`, and set
SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy.)
"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drivengame import DrivenGame  # noqa: E402

args = sys.argv[1:]
extra = []
if "--" in args:
    extra = args[args.index("--") + 1:]
    args = args[:args.index("--")]
build = args[0]
runs = int(args[1]) if len(args) > 1 else 5
seconds = float(args[2]) if len(args) > 2 else 10
game_bin = os.path.join(build, "app", "brindlewisp")
work = tempfile.mkdtemp(prefix="bw-mem-")


def Game(*a):
    return DrivenGame(game_bin, *a)


def category(path, perms, start):
    name = os.path.basename(path)
    if path == "[heap]":
        return "heap (brk)"
    if path.startswith("[stack"):
        return "main stack"
    if path in ("[vdso]", "[vvar]", "[vsyscall]"):
        return "kernel"
    if path.startswith("/memfd:") or path.startswith("/dev/shm") or "SYSV" in path:
        return "shared memory (" + name.split(" ")[0] + ")"
    if path.startswith("/dev/"):
        return "device " + name
    if path.startswith("/"):
        for lib in ("libLLVM", "swrast_dri", "libgallium", "libstdc++", "libBullet", "libSDL2", "libopenal",
                    "libsqlite3", "libcurl", "libcrypto", "libssl", "libc.so", "libX11", "libxcb"):
            if lib in name:
                kind = "code" if "x" in perms else "data"
                return f"{lib} {kind}"
        if "brindlewisp" in name:
            return "brindlewisp " + ("code" if "x" in perms else "data")
        if name.endswith(".ttf") or "fonts" in path:
            return "font files"
        return "other files " + ("code" if "x" in perms else "data")
    return "anonymous"


def smaps(pid):
    maps, cur = [], None
    head = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \S+\s*(.*)$")
    for line in open(f"/proc/{pid}/smaps"):
        m = head.match(line)
        if m and ":" not in line.split()[0]:
            cur = {"start": int(m.group(1), 16), "end": int(m.group(2), 16), "perms": m.group(3),
                   "path": m.group(4).strip(), "Rss": 0, "Anonymous": 0}
            maps.append(cur)
        elif cur is not None:
            k, _, v = line.partition(":")
            if k in ("Rss", "Anonymous", "Private_Dirty", "Shared_Clean", "Private_Clean"):
                cur[k] = int(v.split()[0])
    return maps


def thread_stacks(pid):
    # A thread's stack is an anonymous rw mapping that holds its stack pointer.
    sps = []
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            # "nr args... sp pc" (root or the same user may read it)
            fields = open(f"/proc/{pid}/task/{tid}/syscall").read().split()
            comm = open(f"/proc/{pid}/task/{tid}/comm").read().strip()
            sps.append((int(fields[-2], 16) if len(fields) >= 3 else 0, comm))
        except (OSError, IndexError):
            pass
    return sps


def breakdown(pid):
    maps = smaps(pid)
    sps = thread_stacks(pid)
    out = {}
    names = {}
    for m in maps:
        c = category(m["path"], m["perms"], m["start"])
        if c == "anonymous":
            users = [comm for sp, comm in sps if m["start"] <= sp < m["end"] and sp]
            size_mb = (m["end"] - m["start"]) / 2**20
            if users:
                c = "thread stacks"
                names.setdefault(c, []).extend(users)
            elif 63 <= size_mb <= 65 or (size_mb > 60 and m["perms"] == "---p"):
                c = "anonymous 64 MB blocks (malloc arenas)"
            elif m["perms"] == "rwxp" or "x" in m["perms"]:
                c = "anonymous executable (JIT)"
            elif size_mb >= 1:
                c = "anonymous >= 1 MB (mmap'd blocks)"
            else:
                c = "anonymous < 1 MB"
        out[c] = out.get(c, 0) + m["Rss"]
    if os.environ.get("BW_MEM_TOP"):
        for m in sorted(maps, key=lambda m: -m["Rss"])[:int(os.environ["BW_MEM_TOP"])]:
            print(f"    {m['Rss']/1024:6.1f} MB rss {(m['end']-m['start'])/2**20:7.1f} MB size {m['perms']} "
                  f"{category(m['path'], m['perms'], m['start'])}: {m['path']}")
    return out, len(sps), names


def rss_kb(pid):
    for l in open(f"/proc/{pid}/status"):
        if l.startswith("VmRSS:"):
            return int(l.split()[1])
    return 0


class PeakWatch:
    """Reads VmRSS from outside (it changes nothing in the process) and sums
    the mappings whenever it reaches a new high by more than 1 MB."""

    def __init__(self, pid):
        self.pid, self.start, self.stop = pid, time.monotonic(), False
        self.top_kb, self.parts, self.at = 0, {}, 0.0
        self.thread = threading.Thread(target=self.watch, daemon=True)
        self.thread.start()

    def watch(self):
        while not self.stop:
            try:
                kb = rss_kb(self.pid)
                if kb > self.top_kb + 1024:
                    self.parts = breakdown(self.pid)[0]
                    self.top_kb, self.at = kb, time.monotonic() - self.start
            except (OSError, ValueError):
                pass
            time.sleep(0.002)

    def end(self):
        self.stop = True
        self.thread.join()


def one_run(i):
    d = os.path.join(work, f"data{i}")
    os.makedirs(d)
    g = Game("--window", "--drive", "--scene", "InGame", "--data-dir", d, *extra)
    peak = PeakWatch(g.p.pid)
    g.close_help()
    g.send(cmd="press", binding="GameManager.Accelerate")
    g.send(cmd="play", seconds=1)
    g.send(cmd="play", seconds=seconds)
    pid = g.p.pid
    rss = rss_kb(pid)
    parts, threads, names = breakdown(pid)
    status = {l.split(":")[0]: l.split(":")[1].strip() for l in open(f"/proc/{pid}/status") if ":" in l}
    peak.end()
    g.send(cmd="release", binding="GameManager.Accelerate")
    g.quit()
    return rss, parts, threads, names, status, peak


results = []
loads = []
for i in range(runs):
    loads.append(os.getloadavg()[0])
    results.append(one_run(i))
    loads.append(os.getloadavg()[0])
    print(f"run {i + 1}: VmRSS {results[-1][0] / 1024:.1f} MB, {results[-1][2]} threads   [load {loads[-1]:.1f}]",
          flush=True)

rss = statistics.median(r[0] for r in results) / 1024
cats = {c for r in results for c in r[1]}
cats |= {c for r in results for c in r[5].parts}
rows = [(c, statistics.median(r[1].get(c, 0) for r in results) / 1024,
         statistics.median(r[5].parts.get(c, 0) for r in results) / 1024) for c in cats]
rows.sort(key=lambda x: -max(x[1], x[2]))
hwm = statistics.median(int(r[4]["VmHWM"].split()[0]) for r in results) / 1024
print(f"\nVmRSS riding, median of {runs}: {rss:.1f} MB; VmHWM {hwm:.1f} MB, reached "
      f"{statistics.median(r[5].at for r in results):.2f} s after the start   [load {statistics.median(loads):.1f}]")
st = results[len(results) // 2][4]
print(f"  RssAnon {st.get('RssAnon')}, RssFile {st.get('RssFile')}, RssShmem {st.get('RssShmem')}")
print(f"  {'riding':>7s}  {'at peak':>7s}")
for c, mb, at_peak in rows:
    if max(mb, at_peak) >= 0.05:
        print(f"  {mb:7.1f}  {at_peak:7.1f} MB  {c}")
print("threads:", ", ".join(sorted(set(n for r in results for n in r[3].get("thread stacks", [])))))

"""The game under the driver (--drive), for the measuring scripts: one JSON
command a line in, one answer a line out; and what /proc tells of a process.

    g = DrivenGame(binary, "--window", "--drive", ...)
    g.close_help(); g.send(cmd="press", binding="GameManager.Accelerate")
"""
import json
import os
import subprocess

TICK = os.sysconf("SC_CLK_TCK")


class DrivenGame:
    def __init__(self, binary, *args, keep_log=False):
        # keep_log: standard error is kept and handed back by quit().
        self.p = subprocess.Popen([binary, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE if keep_log else subprocess.DEVNULL, text=True, bufsize=1)

    def send(self, **cmd):
        self.p.stdin.write(json.dumps(cmd) + "\n")
        self.p.stdin.flush()
        answer = json.loads(self.p.stdout.readline())
        if not answer.get("ok"):
            raise RuntimeError(f"{cmd} -> {answer}")
        return answer

    def close_help(self):
        for _ in range(120):  # the help page slides in before it can be tapped
            self.send(cmd="step", frames=5)
            try:
                self.send(cmd="tap", binding="GameManager.HelpDeTween")
            except RuntimeError:
                continue
            return self.send(cmd="step", frames=60)  # and slides away
        raise RuntimeError("the help page never became tappable")

    def quit(self):
        """Ends the game; its standard error when kept, else None."""
        try:
            self.send(cmd="quit")
        except Exception:
            pass
        return self.p.communicate(timeout=30)[1]


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def status_mb(pid, field):
    """A memory line of /proc/PID/status in MB: VmRSS (resident now), VmHWM
    (the resident peak since the start)."""
    for line in open(f"/proc/{pid}/status"):
        if line.startswith(field + ":"):
            return int(line.split()[1]) / 1024
    return 0.0


def rss_mb(pid):
    return status_mb(pid, "VmRSS")


def hwm_mb(pid):
    return status_mb(pid, "VmHWM")

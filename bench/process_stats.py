"""What the benchmarks read about a process from outside it: its CPU time (user + system, all its
threads), its peak memory, the machine's load average, and cores to pin it to.

A process's CPU time counts the work it did whatever else runs on the machine, so it is the figure
to compare on a busy machine; wall time is printed beside it, with the load at start and end, so a
reader can tell a quiet run from a crowded one."""
import os
import subprocess
import time


def load_average():
    """The machine's 1-minute load average."""
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def cpu_now(pid):
    """User + system CPU seconds of a running process, all its threads, from /proc."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def pinned(argv, cores):
    """argv run on the given cores ("2,3" or "2-3"), or as it is without cores."""
    return ["taskset", "-c", cores] + list(argv) if cores else list(argv)


def run(argv, cores=None, **popen):
    """Runs a command to its end. Returns a dict: wall, cpu (s), rss (MiB peak), status, out (its
    standard output and error as text), load (the load average at start and end)."""
    load0 = load_average()
    start = time.perf_counter()
    child = subprocess.Popen(pinned(argv, cores), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             stdin=subprocess.DEVNULL, text=True, errors="replace", **popen)
    out = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    return {"wall": time.perf_counter() - start, "cpu": usage.ru_utime + usage.ru_stime,
            "rss": usage.ru_maxrss / 1024.0, "status": child.returncode, "out": out,
            "load": (load0, load_average())}


def load_range(rows):
    """"a-b": the lowest and highest load average seen at the start or end of these runs."""
    loads = [v for r in rows for v in r["load"]]
    return "%.1f-%.1f" % (min(loads), max(loads)) if loads else "-"

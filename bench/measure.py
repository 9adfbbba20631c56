#!/usr/bin/env python3
"""Measures any windowed program under its own Xvfb, the same way for every program:

  time to first full frame  exec until the root window first shows something other than the empty screen
  cores                     CPU time of the process (and its children) over a window of seconds, after a warm-up
  rss_mb                    resident memory at the end of the window
  fps                       frames drawn, when the program prints "stats fps=N ..." lines (sumfall --stats)

Usage: bench/measure.py [--runs 5] [--warmup 3] [--window 5] [--size 540x960] [--key KEY@SECONDS]
                        -- COMMAND [ARGS...] [--- COMMAND2 ...]
Prints one line per run and the medians of each command; several commands (separated by ---) are measured the
same way in one run and their medians printed side by side. --key presses a key (an X keysym such as Escape)
in the program's window that many seconds after it started, before the measured window (a paused game:
--key Escape@2). Needs Xvfb and xwd (packages xvfb, x11-apps), and xdotool for --key.
"""
import argparse
import hashlib
import os
import shutil
import re
import signal
import statistics
import subprocess
import sys
import time

CLK = os.sysconf("SC_CLK_TCK")


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    raise SystemExit("no free X display number")


def screen_shot(display):
    out = subprocess.run(["xwd", "-root", "-silent", "-display", f":{display}"], capture_output=True)
    return out.stdout if out.returncode == 0 else None


def screen_hash(display):
    shot = screen_shot(display)
    return hashlib.md5(shot).hexdigest() if shot else None


def has_picture(shot):
    """More than a handful of colours: a drawn frame, not a freshly mapped window's flat background."""
    header = int.from_bytes(shot[0:4], "big")
    ncolors = int.from_bytes(shot[19 * 4:20 * 4], "big")
    pixels = shot[header + ncolors * 12:]
    step = max(4, (len(pixels) // 20000) // 4 * 4)
    return len({pixels[i:i + 4] for i in range(0, len(pixels) - 4, step)}) > 8


def cpu_seconds(pid):
    """User + system time of a process and of its waited-for children, in seconds."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return sum(int(fields[i]) for i in (11, 12, 13, 14)) / CLK
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return None


def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except FileNotFoundError:
        pass
    return None


def press_key(display, key):
    """The program's window is the only one on its own display: focused, then sent the key."""
    env = dict(os.environ, DISPLAY=f":{display}")
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], env=env, capture_output=True,
                           text=True)
    windows = found.stdout.split()
    if not windows:
        print(f"--key: no window to press {key} in", file=sys.stderr)
        return
    subprocess.run(["xdotool", "windowfocus", windows[0]], env=env, capture_output=True)
    subprocess.run(["xdotool", "key", key], env=env, capture_output=True)


def one_run(cmd, args):
    display = free_display()
    w, h = args.size.split("x")
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", f"{w}x{h}x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(200):
            if screen_hash(display):
                break
            time.sleep(0.02)
        empty = screen_hash(display)
        env = dict(os.environ, DISPLAY=f":{display}")
        env.pop("SDL_VIDEODRIVER", None)
        out_path = f"/tmp/measure_{os.getpid()}_{display}.log"
        with open(out_path, "w") as out:
            t0 = time.monotonic()
            proc = subprocess.Popen(cmd, env=env, stdout=out, stderr=subprocess.STDOUT)
            first = None
            while time.monotonic() - t0 < 20 and proc.poll() is None:
                shot = screen_shot(display)
                if shot and hashlib.md5(shot).hexdigest() != empty and has_picture(shot):
                    first = (time.monotonic() - t0) * 1000.0
                    break
                time.sleep(0.005)
            if args.key:
                time.sleep(max(0.0, args.key_at - (time.monotonic() - t0)))
                press_key(display, args.key)
            time.sleep(max(0.0, args.warmup - (time.monotonic() - t0)))
            c0, w0 = cpu_seconds(proc.pid), time.monotonic()
            time.sleep(args.window)
            c1, w1 = cpu_seconds(proc.pid), time.monotonic()
            mem = rss_mb(proc.pid)
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
        with open(out_path) as f:
            text = f.read()
        os.unlink(out_path)
        fps = [float(m) for m in re.findall(r"stats fps=(\d+)", text)]
        cores = (c1 - c0) / (w1 - w0) if c0 is not None and c1 is not None else None
        return {"first_frame_ms": first, "cores": cores, "rss_mb": mem,
                "fps": statistics.median(fps[-int(args.window):]) if fps else None}
    finally:
        xvfb.terminate()
        xvfb.wait()


def fmt(v, pattern):
    return "n/a" if v is None else format(v, pattern)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--warmup", type=float, default=3.0)
    p.add_argument("--window", type=float, default=5.0)
    p.add_argument("--size", default="540x960")
    p.add_argument("--key", default=None, help="KEY@SECONDS: a key pressed that long after the start")
    p.add_argument("cmd", nargs=argparse.REMAINDER)
    args = p.parse_args()
    rest = args.cmd[1:] if args.cmd[:1] == ["--"] else args.cmd
    cmds, cur = [], []
    for word in rest:
        if word == "---":
            cmds.append(cur)
            cur = []
        else:
            cur.append(word)
    cmds.append(cur)
    cmds = [c for c in cmds if c]
    if not cmds:
        p.error("no command to measure")
    args.key_at = 0.0
    if args.key:
        key, _, at = args.key.partition("@")
        try:
            args.key, args.key_at = key, float(at or "2")
        except ValueError:
            p.error(f"--key wants KEY@SECONDS, such as Escape@2, not {args.key!r}")
        if not key or args.key_at >= args.warmup:
            p.error("--key needs a key name and a time before the end of the warm-up")
    for tool in ("Xvfb", "xwd") + (("xdotool",) if args.key else ()):
        if shutil.which(tool) is None:
            p.error(f"{tool} is not installed (Debian: apt-get install xvfb x11-apps xdotool)")
    table = []
    for cmd in cmds:
        print(f"== {' '.join(cmd)}", flush=True)
        results = []
        for i in range(args.runs):
            r = one_run(cmd, args)
            results.append(r)
            per_frame = r["cores"] * 1000.0 / r["fps"] if r["cores"] is not None and r["fps"] else None
            print(f"run {i + 1}: first_frame_ms={fmt(r['first_frame_ms'], '.0f')} cores={fmt(r['cores'], '.4f')} "
                  f"rss_mb={fmt(r['rss_mb'], '.1f')} fps={fmt(r['fps'], '.0f')} "
                  f"cpu_ms_per_frame={fmt(per_frame, '.3f')}", flush=True)

        def med(key):
            vals = [r[key] for r in results if r[key] is not None]
            return statistics.median(vals) if vals else None

        fps, cores = med("fps"), med("cores")
        row = (med("first_frame_ms"), cores, med("rss_mb"), fps,
               cores * 1000.0 / fps if cores is not None and fps else None)
        table.append((" ".join(cmd), row))
        print(f"median: first_frame_ms={fmt(row[0], '.0f')} cores={fmt(row[1], '.4f')} rss_mb={fmt(row[2], '.1f')} "
              f"fps={fmt(row[3], '.0f')} cpu_ms_per_frame={fmt(row[4], '.3f')}", flush=True)
    if len(table) > 1:
        print(f"\n{'first_ms':>9} {'cores':>7} {'rss_mb':>7} {'fps':>5} {'ms/frame':>9}  command")
        for name, (first, cores, mem, fps, per) in table:
            print(f"{fmt(first, '.0f'):>9} {fmt(cores, '.4f'):>7} {fmt(mem, '.1f'):>7} {fmt(fps, '.0f'):>5} "
                  f"{fmt(per, '.3f'):>9}  {name}")


if __name__ == "__main__":
    sys.exit(main())

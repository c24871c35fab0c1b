#!/usr/bin/env python3
"""The same download (the default UHF data file, byte_pause_ms 2) and upload by the
Linux k52 and by k52.exe under Wine, through tq58-radiosim on a pty of this
machine: the elapsed times and their ratio (aim: Windows within 5 % of
Linux). Figures, not a test.

    bench/windows_transfer.py [BUILD [WINDOWS_BUILD [RUNS]]]
Makes a Wine prefix of its own (some 20 s)."""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build"))
wbuild = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "build-windows"))
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
wine = os.path.join(root, "tests", "windows", "wine.sh")
work = tempfile.mkdtemp(prefix="tq58-winbench.")
prefix = os.path.join(work, "prefix")
subprocess.run([wine, "init", prefix], check=True)
os.environ["WINEPREFIX"] = prefix
subprocess.run(["wineserver", "-p"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
subprocess.run([wine, "run", "cmd", "/c", "exit"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
               stderr=subprocess.DEVNULL)
shutil.copy(os.path.join(build, "share", "tq58", "defaultu.k52"), os.path.join(work, "U.K52"))
env = dict(os.environ, TQ58_BYTE_PAUSE_MS="2", TQ58_UPLOAD_HISTORY="")


def radio(mode, file):
    p = subprocess.Popen([os.path.join(build, "bin", "tq58-radiosim"), mode, file], cwd=work, stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    device = p.stdout.readline().decode().split()[-1]
    return p, device


def transfer(windows, upload):
    p, device = radio("send" if upload else "receive", "U.K52" if upload else "got.K52")
    if windows:
        subprocess.run([wine, "com", "1", device], check=True)
        cmd = [wine, "run", os.path.join(wbuild, "bin", "k52.exe")]
        port = "COM1"
    else:
        cmd = [os.path.join(build, "bin", "k52")]
        port = device
    cmd += (["upload", "-o", "out.K52"] if upload else ["download", "U.K52"]) + ["--port", port, "--no-wait"]
    k = subprocess.Popen(cmd, cwd=work, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    started = None
    for line in k.stderr:  # the clock runs from the prompt, when the port is open
        if "press the radio" in line.lower() or "key to start" in line:
            if upload:
                time.sleep(0.5)
                p.stdin.write(b"\n")
                p.stdin.flush()
            started = time.monotonic()
        if "completed" in line:
            break
    k.wait()
    elapsed = time.monotonic() - started - (0.5 if upload else 0)
    p.terminate()
    p.wait()
    return elapsed


try:
    for upload in (False, True):
        what = "upload" if upload else "download"
        lin = [transfer(False, upload) for _ in range(runs)]
        win = [transfer(True, upload) for _ in range(runs)]
        print("%s of defaultu.k52, byte_pause_ms 2: Linux %s s, Windows (Wine) %s s, best of each %.3f / %.3f = %.3f" %
              (what, " ".join("%.3f" % t for t in lin), " ".join("%.3f" % t for t in win), min(lin), min(win),
               min(win) / min(lin)))
finally:
    subprocess.run(["wineserver", "-k"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.rmtree(work, ignore_errors=True)

#!/usr/bin/env python3
"""k52.exe under Wine on a COM port linked to the radio simulator's pty:
upload, download, show and apply of what came over the line, report, a fleet
of two radios programmed at once, and the words for a port another program
holds and for one that is not there.

    k52_link.py WINDOWS_K52 RADIOSIM LINUX_K52 DATA_DIR
(WINEPREFIX set: tests/windows/run.sh makes one for the run)"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WINE = os.path.join(HERE, "wine.sh")
k52_exe, radiosim, k52_linux, data = sys.argv[1:5]
work = tempfile.mkdtemp(prefix="k52-link.")
failures = []


def check(ok, what):
    print(("ok: " if ok else "FAILED: ") + what, flush=True)
    if not ok:
        failures.append(what)


class Radio:
    """tq58-radiosim on a pty of its own, linked as COMn of the prefix (com
    0: for the Linux k52, not linked)."""

    def __init__(self, com, args):
        self.com = com
        self.p = subprocess.Popen([radiosim] + args, cwd=work, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT)
        line = self.p.stdout.readline().decode()
        assert line.startswith("radio on "), line
        self.device = line[len("radio on "):].strip()
        if com:
            subprocess.run([WINE, "com", str(com), self.device], check=True)

    def enter(self):
        # A moment after k52 says it listens: it throws away what came before
        # it started to listen, and under Wine that takes a little longer.
        threading.Timer(1.0, self._press).start()

    def _press(self):
        if self.p.poll() is None:
            self.p.stdin.write(b"\n")
            self.p.stdin.flush()

    def end(self):
        if self.p.poll() is None:
            self.p.terminate()
        try:
            self.p.wait(5)
        except subprocess.TimeoutExpired:
            self.p.kill()


def k52(args, radios=(), timeout=90, env=None):
    """k52.exe with the arguments; a radio whose port a line says is
    listened for gets its PTT pressed. Gives (status, stdout, stderr)."""
    full_env = dict(os.environ, TQ58_BYTE_PAUSE_MS="0", TQ58_UPLOAD_HISTORY=os.path.join(work, "uploads"))
    full_env.update(env or {})
    p = subprocess.Popen([WINE, "run", k52_exe] + args, cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, env=full_env)
    out, err = b"", b""
    pending = b""
    until = time.time() + timeout
    streams = [p.stdout, p.stderr]
    while streams and time.time() < until:
        ready, _, _ = select.select(streams, [], [], 0.2)
        for s in ready:
            chunk = os.read(s.fileno(), 65536)
            if not chunk:
                streams.remove(s)
                continue
            if s is p.stdout:
                out += chunk
                continue
            err += chunk
            pending += chunk
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                line = line.decode(errors="replace").rstrip("\r")
                if "press the radio's PTT" in line:
                    for r in radios:
                        r.enter()
                if line.endswith("  press its PTT"):
                    port = line[: line.index("  press its PTT")].strip().split()[0]
                    for r in radios:
                        if port.upper() == "COM%d" % r.com:
                            r.enter()
    if p.poll() is None:
        p.kill()
    status = p.wait()
    return status, out.decode(errors="replace").replace("\r\n", "\n"), err.decode(errors="replace").replace("\r\n", "\n")


def same_file(a, b):
    pa, pb = os.path.join(work, a), os.path.join(work, b)
    if not os.path.exists(pa) or not os.path.exists(pb):
        return False
    with open(pa, "rb") as fa, open(pb, "rb") as fb:
        return fa.read() == fb.read()


def linux_link(args, radio):
    """The Linux k52 on the radio's own pty: what the Windows one should match."""
    p = subprocess.Popen([k52_linux] + args + ["--port", radio.device], cwd=work, stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         env=dict(os.environ, TQ58_BYTE_PAUSE_MS="0", TQ58_UPLOAD_HISTORY=os.path.join(work, "lin-up")))
    time.sleep(1.0)
    radio._press()
    out, err = p.communicate(timeout=60)
    return p.returncode


def linux_k52(args):
    return subprocess.run([k52_linux] + args, cwd=work, capture_output=True, text=True)


try:
    shutil.copy(os.path.join(data, "DEFAULTV.K52"), os.path.join(work, "V.K52"))
    shutil.copy(os.path.join(data, "defaultu.k52"), os.path.join(work, "U.K52"))

    # Upload: the radio's memory over COM1 into a data file.
    radio = Radio(1, ["send", "U.K52", "--byte-us", "0"])
    status, out, err = k52(["upload", "--port", "COM1", "-o", "got.K52", "--no-wait"], radios=[radio])
    radio.end()
    check(status == 0 and "Upload is completed" in err, "upload over COM1 ends well: %d %s" % (status, err[-300:]))
    radio = Radio(0, ["send", "U.K52", "--byte-us", "0"])
    linux_link(["upload", "-o", "lin-got.K52", "--no-wait"], radio)
    radio.end()
    check(same_file("got.K52", "lin-got.K52"), "the upload is the Linux k52's upload byte for byte")

    # show and apply on what came, and a report of it.
    status, out, err = k52(["show", "got.K52"])
    check(status == 0 and out == linux_k52(["show", "got.K52"]).stdout, "show of the upload as on Linux")
    with open(os.path.join(work, "s.yaml"), "w") as f:
        f.write("option:\n  beep: \"Off\"\n")
    status, out, err = k52(["apply", "s.yaml", "-b", "got.K52", "-o", "c.K52"])
    check(status == 0, "apply onto the upload: %d %s" % (status, err))
    status, out, err = k52(["report", "c.K52"])
    check(status == 0 and out == linux_k52(["report", "c.K52"]).stdout, "report as on Linux")

    # Download: the applied file over COM2 into a radio.
    radio = Radio(2, ["receive", "into.K52", "--byte-us", "0"])
    status, out, err = k52(["download", "c.K52", "--port", "COM2", "--no-wait"])
    try:
        radio.p.wait(10)  # it writes what it received, then ends
    except subprocess.TimeoutExpired:
        radio.end()
    check(status == 0 and "Download is completed" in err, "download over COM2 ends well: %d %s" % (status, err[-300:]))
    radio = Radio(0, ["receive", "lin-into.K52", "--byte-us", "0"])
    linux_link(["download", "c.K52", "--no-wait"], radio)
    radio.p.wait(10)
    check(same_file("into.K52", "lin-into.K52"), "the radio got the bytes the Linux k52 sends")

    # A port another program holds, and one that is not there.
    holder = Radio(3, ["send", "V.K52", "--byte-us", "0", "--start-after", "30"])
    first = subprocess.Popen([WINE, "run", k52_exe, "upload", "--port", "COM3", "-o", "held.K52", "--no-wait",
                              "--timeout", "20"], cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(3)
    status, out, err = k52(["upload", "--port", "COM3", "-o", "second.K52", "--no-wait"])
    check(status == 1 and "COM3: in use by another program" in err, "a held port is said to be in use: " + err.strip())
    first.kill()
    first.wait()
    holder.end()
    status, out, err = k52(["upload", "--port", "COM9", "-o", "none.K52", "--no-wait"])
    check(status == 1 and "COM9: no such device" in err, "a missing port is said so: " + err.strip())

    # A fleet of two radios, each on a port of its own, programmed at once.
    radios = [Radio(5 + i, ["radio", image, "--serial", "10000%d" % (i + 1), "--save", "fleet%d.K52" % (i + 1),
                            "--byte-us", "0"]) for i, image in enumerate(["U.K52", "U.K52"])]
    status, out, err = k52(["program", "c.K52", "--port", "COM5", "--port", "COM6", "--log", "log.csv"],
                           radios=radios, timeout=120)
    for r in radios:
        r.end()
    check(status == 0, "program with two radios ends well: %d %s" % (status, err[-600:]))
    check("2 of 2 radios programmed and verified" in out, "both radios programmed and verified: " + out[-300:])
    for n in (1, 2):
        # The template's settings (beep off), the radio's own serial number.
        shown = linux_k52(["show", "fleet%d.K52" % n]).stdout
        check('beep: "Off"' in shown and "10000%d" % n in shown, "radio %d holds the template and its serial" % n)
    log_path = os.path.join(work, "log.csv")
    log = open(log_path, encoding="utf-8", errors="replace").read() if os.path.exists(log_path) else ""
    check(log.count("100001") >= 1 and log.count("100002") >= 1, "the log has a line for each radio")
finally:
    shutil.rmtree(work, ignore_errors=True)

if failures:
    print("%d of the checks failed" % len(failures))
    sys.exit(1)

#!/usr/bin/python3
"""Reads CSV files with CHIRP's own generic CSV reader.

Usage: chirp_reader.py CHIRP_ROOT FILE...

CHIRP_ROOT is where Debian's chirp package is unpacked (dpkg-deb -x, as
scripts/deps.sh does). For each FILE one line, its fields separated by
tabs: the file, then "taken" and for each memory the reader took its
number, its frequency in Hz and its name in hexadecimal UTF-8; or
"refused" and the reader's own messages.
"""
import builtins
import logging
import os
import sys

sys.path.insert(0, os.path.join(sys.argv[1], "usr", "lib", "python3", "dist-packages"))
logging.disable(logging.CRITICAL)

# The reader opens its file in mode "rU", which Python 3.11 refuses; "r"
# reads the same, universal newlines being the default.
_open = builtins.open


def _open_r(file, mode="r", *args, **kwargs):
    return _open(file, mode.replace("U", "") or "r", *args, **kwargs)


builtins.open = _open_r

from chirp import errors  # noqa: E402
from chirp.drivers import generic_csv  # noqa: E402

for path in sys.argv[2:]:
    radio = generic_csv.CSVRadio(None)
    try:
        radio.load(path)
    except errors.InvalidDataError:
        pass
    taken = [m for m in radio.memories if not m.empty]
    if taken:
        fields = ["taken"]
        for m in taken:
            fields += [str(m.number), str(m.freq), m.name.encode("utf-8").hex()]
    else:
        fields = ["refused"] + [e.replace("\t", " ") for e in radio.errors]
    print("\t".join([path] + fields))

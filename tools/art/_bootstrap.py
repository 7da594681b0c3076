"""Make sure the art tools run under an interpreter that has Pillow, NumPy and cairo.

The Debian packages python3-pil, python3-numpy and python3-cairo install into the
system interpreter. When a different python3 comes first on PATH (a version manager,
a virtual environment) we restart the same command under /usr/bin/python3.
"""
import os
import sys

SYSTEM_PYTHON = "/usr/bin/python3"


def ensure_modules(*names):
    try:
        for name in names:
            __import__(name)
    except ImportError as missing:
        if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and os.path.exists(SYSTEM_PYTHON):
            os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
        sys.exit("art tools need the Debian packages python3-pil python3-numpy python3-cairo: %s" % missing)

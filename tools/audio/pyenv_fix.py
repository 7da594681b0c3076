"""Make sure numpy is importable.

The python3 first on PATH may be a private interpreter without Debian's
python3-numpy; in that case restart the same script under the system
interpreter, which has it.
"""
import os
import sys

SYSTEM_PYTHON = "/usr/bin/python3"


def ensure_numpy():
    try:
        import numpy  # noqa: F401
        return
    except ImportError:
        pass
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) \
            and os.path.exists(SYSTEM_PYTHON):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    sys.exit("numpy is missing: apt-get install -y python3-numpy")

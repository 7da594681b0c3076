#!/usr/bin/env python3
"""Rebuilds every stage file and script, then checks them.

    python3 tools/stages/build_all.py [DATA_DIR]     (default: data)

Run it from the repository root.  The build steps stop at the first error;
the checks then report everything still missing (pictures made by other
tools included) and decide the exit status.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import build_stages    # noqa: E402
import build_texts     # noqa: E402
import check_scripts   # noqa: E402
import check_stages    # noqa: E402


def main(argv):
    data_dir = argv[1] if len(argv) > 1 else 'data'
    for step in (build_stages.main, build_texts.main):
        if step(['build', data_dir]) != 0:
            return 1
    failed = False
    for check in (check_stages.main, check_scripts.main):
        failed |= check(['check', data_dir]) != 0
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Draw every picture and frame table of the game into data/ (deterministic).

usage: python3 tools/art/make_all.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import _bootstrap  # noqa: E402

_bootstrap.ensure_modules("PIL", "numpy", "cairo")

import bosses  # noqa: E402
import bullets  # noqa: E402
import characters  # noqa: E402
import credits  # noqa: E402
import faces  # noqa: E402
import ground  # noqa: E402
import title  # noqa: E402
import ui  # noqa: E402

FAMILIES = (("characters", characters), ("bosses", bosses), ("bullets", bullets), ("ground", ground),
            ("ui", ui), ("credits", credits), ("title", title),
            ("faces", faces))


def main(argv):
    wanted = set(argv[1:])
    for name, module in FAMILIES:
        if wanted and name not in wanted:
            continue
        print("drawing %s" % name)
        module.build_all()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every test marked THREADS in tests/ is built by the tsan build preset.

The tsan test preset runs the tests labelled "threads"; a test its build preset does not build
would be reported "Not Run" there instead of being checked under ThreadSanitizer.
"""
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# qalt_add_test(NAME THREADS ...) and qalt_add_gui_test(FOLDER NAME THREADS)
THREADED_TEST = re.compile(r"qalt_add(?:_gui)?_test\(\s*(?:[\w-]+\s+)?([\w-]+)\s+THREADS\b")


def threaded_tests():
    names = set()
    for cmake_file in (ROOT / "tests").rglob("CMakeLists.txt"):
        names.update(THREADED_TEST.findall(cmake_file.read_text(encoding="utf-8")))
    return names


def tsan_targets():
    presets = json.loads((ROOT / "CMakePresets.json").read_text(encoding="utf-8"))
    for preset in presets.get("buildPresets", []):
        if preset.get("name") == "tsan":
            return set(preset.get("targets", []))
    return set()


def main():
    missing = sorted(threaded_tests() - tsan_targets())
    if missing:
        print("threads: tests marked THREADS that the tsan build preset does not build "
              "(add them to its targets in CMakePresets.json):")
        for name in missing:
            print(f"  {name}")
        return 1
    print(f"threads: all {len(threaded_tests())} tests marked THREADS are built by the tsan preset")
    return 0


if __name__ == "__main__":
    sys.exit(main())

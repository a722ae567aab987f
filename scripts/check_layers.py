#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every #include goes down the layers, never up or sideways into a cycle.

The plain C++ core is ordered from the bottom up; a core folder includes only itself and the
folders below it, and no Qt header. Above the core sit the user's files on disk (the data folder
and the journal), the Qt serial layer, the pages of a report (Qt Gui), the windows and the
command-line program, which may include the core but not each other, except that the windows and
the command-line program build on the serial layer, the user's files and the report's pages.
The windows' folders are ordered too, from the shared widgets up to the start-up and the main
window in gui/app/; each includes only itself and the folders below it. No file anywhere includes
a path with "../": every include names its file from the top of the tree.
Exits 1 and lists every include that breaks this.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORE = [
    "core", "values", "protocol", "catalogue", "monitor", "editing", "parameter_files", "journal",
    "report", "operations", "context", "sim",
]
ABOVE_CORE = {
    "storage": set(), "serial": set(), "printing": set(),
    "gui": {"serial", "storage", "printing"}, "cli": {"serial", "storage", "printing"},
}
# The windows' folders from the bottom up.
GUI = [
    "widgets", "connection", "sheets", "editing", "history", "monitor", "parameter_files",
    "report", "app",
]
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)


def allowed(folder):
    if folder in CORE:
        return set(CORE[: CORE.index(folder) + 1])
    return set(CORE) | {folder} | ABOVE_CORE[folder]


def gui_folder(relative):
    parts = relative.parts
    return parts[1] if len(parts) > 2 and parts[0] == "gui" else None


def gui_problem(relative, included):
    """Why the include of a window's folder reaches up or sideways, or None."""
    below = gui_folder(relative)
    parts = included.split("/")
    if below is None or len(parts) < 3 or parts[0] != "gui":
        return None
    above = parts[1]
    if below not in GUI:
        return f"{relative}: gui/{below}/ is not among the windows' folders: add it to GUI"
    if above not in GUI:
        return f"{relative}: {included} is in no known folder of the windows"
    if GUI.index(above) > GUI.index(below):
        return f"{relative}: gui/{below}/ may not include {included}"
    return None


def relative_includes(problems):
    """Every include with "../" in any source file of the tree."""
    for path in sorted(ROOT.rglob("*")):
        relative = path.relative_to(ROOT)
        top = relative.parts[0]
        if top.startswith(".") or top.startswith("build") or path.suffix not in (".h", ".cpp"):
            continue
        for included in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if "../" in included or included.startswith(".."):
                problems.append(f"{relative}: an include climbs out of its folder: {included}")


def main():
    folders = CORE + list(ABOVE_CORE)
    problems = []
    for folder in folders:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            relative = path.relative_to(ROOT)
            for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
                top = included.split("/")[0]
                if folder in CORE and re.match(r"Q[A-Za-z]*(/|$)", included):
                    problems.append(f"{relative}: the core includes Qt: {included}")
                elif "/" in included and top in folders and top not in allowed(folder):
                    problems.append(f"{relative}: {folder}/ may not include {included}")
                elif folder == "gui" and (problem := gui_problem(relative, included)):
                    problems.append(problem)
    relative_includes(problems)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the layers", file=sys.stderr)
        return 1
    print("includes follow the layers: " + " < ".join(CORE) +
          "; then storage, serial, printing, gui (" + " < ".join(GUI) + "), cli; none climbs with ../")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes catalogue/simplified_chinese.h: the Simplified form of every Chinese character in the
sheets' descriptions, so that Find takes a description typed in Simplified characters.

The forms come from OpenCC's Taiwan-to-Simplified conversion (Debian package opencc, command
`opencc -c tw2s.json`), asked once here rather than at run time: the descriptions are fixed when
the program is built, so these characters are all a search can ever match, and the program needs
no conversion library or dictionary files where it runs. Run it again after a description
changes; tests/catalogue/tst_parameter_search.cpp fails while a character has no entry.
  scripts/generate_simplified_chinese.py
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SHEETS = sorted((ROOT / "catalogue").glob("sheet*.cpp"))
OUTPUT = ROOT / "catalogue" / "simplified_chinese.h"
DESCRIPTION = re.compile(r'\.(?:english|chinese)\s*=\s*"([^"]*)"')


def is_han(c):
    code = ord(c)
    return (0x3400 <= code <= 0x9FFF or 0xF900 <= code <= 0xFAFF or 0x20000 <= code <= 0x3FFFF)


def simplified(lines):
    done = subprocess.run(["opencc", "-c", "tw2s.json"], input="\n".join(lines) + "\n",
                          capture_output=True, text=True, check=True)
    result = done.stdout.split("\n")[: len(lines)]
    if len(result) != len(lines):
        sys.exit("opencc gave back a different number of lines")
    return result


def main():
    descriptions = sorted({text for path in SHEETS
                           for text in DESCRIPTION.findall(path.read_text(encoding="utf-8"))
                           if any(is_han(c) for c in text)})
    characters = sorted({c for text in descriptions for c in text if is_han(c)})
    forms = dict(zip(characters, simplified(characters)))
    for c, form in forms.items():
        if len(form) != 1:
            sys.exit(f"{c} has no single Simplified character: {form!r}")
    # Character by character must give what a whole description gives: a phrase converted
    # differently would not be found.
    for text, whole in zip(descriptions, simplified(descriptions)):
        folded = "".join(forms.get(c, c) for c in text)
        if folded != whole:
            sys.exit(f"{text}: {folded} character by character, {whole} as a phrase")
    lines = [
        "// SPDX-License-Identifier: GPL-3.0-or-later",
        "// Written by scripts/generate_simplified_chinese.py from OpenCC's tw2s conversion; do not",
        "// edit.",
        "#pragma once",
        "",
        "#include <array>",
        "",
        "namespace qalt {",
        "",
        "struct SimplifiedForm {",
        "  char32_t traditional;",
        "  char32_t simplified;",
        "};",
        "",
        "// Every Chinese character of the sheets' descriptions with its Simplified form (the same",
        "// character where it has no other), ordered by `traditional`.",
        f"inline constexpr std::array<SimplifiedForm, {len(forms)}> kSimplifiedForms{{{{",
    ]
    for c, form in sorted(forms.items(), key=lambda item: ord(item[0])):
        lines.append(f"    {{U'\\x{ord(c):04X}', U'\\x{ord(form):04X}'}},  // {c} {form}")
    lines += ["}};", "", "}  // namespace qalt", ""]
    OUTPUT.write_text("\n".join(lines), encoding="utf-8")
    changed = sum(1 for c, form in forms.items() if c != form)
    print(f"{OUTPUT.relative_to(ROOT)}: {len(forms)} characters, {changed} with another form")


if __name__ == "__main__":
    main()

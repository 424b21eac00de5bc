#!/usr/bin/env python3
"""What Compare.exe is made of: the bytes each library and each object file
brings into the program, read from the linker's map (Compare.map, written
beside the program by the Windows build).

    bench/size-report.py build-windows/Compare.map [COUNT]

Counts the sections that take room in the file (code, read-only and
initialised data, unwind tables, resources); .bss and debugging sections
take none in the stripped program."""

import re
import sys
from collections import Counter
from pathlib import PurePosixPath

# An input section: its name and, on the same line or the next when the
# name is long, its address, size and the file it came from.
SECTION = re.compile(r"^ (\.[^\s]+)(?:\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(.+))?$")
PLACE = re.compile(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(.+)$")
OCCUPIES_FILE = re.compile(r"^\.(text|rdata|data|pdata|xdata|rsrc|idata|CRT|tls|loadcfg)\b")


def contributions(lines):
    """Yields (section, size, source) for each input section in the map."""
    pending = None
    for line in lines:
        if pending is not None:
            place = PLACE.match(line)
            if place:
                yield pending, int(place.group(2), 16), place.group(3).strip()
            pending = None
            continue
        section = SECTION.match(line)
        if not section:
            continue
        if section.group(2) is None:
            pending = section.group(1)
        else:
            yield section.group(1), int(section.group(3), 16), section.group(4).strip()


def library_and_member(source):
    """'/qt/lib/libQt6Gui.a(qimage.cpp.obj)' -> ('libQt6Gui.a', 'qimage.cpp.obj')."""
    archive = re.match(r"^(.*\.a)\((.*)\)$", source)
    if archive:
        return PurePosixPath(archive.group(1)).name, archive.group(2)
    return PurePosixPath(source).name, ""


def main():
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    by_library, by_object = Counter(), Counter()
    with open(path, encoding="utf-8", errors="replace") as map_file:
        for section, size, source in contributions(map_file):
            if not size or not OCCUPIES_FILE.match(section):
                continue
            library, member = library_and_member(source)
            by_library[library] += size
            by_object[f"{library}({member})" if member else library] += size
    total = sum(by_library.values())
    print(f"{total:>10,} bytes in all")
    print("\nBy library:")
    for name, size in by_library.most_common(count):
        print(f"{size:>10,}  {100 * size / total:5.1f} %  {name}")
    print("\nBy object file:")
    for name, size in by_object.most_common(count):
        print(f"{size:>10,}  {100 * size / total:5.1f} %  {name}")


if __name__ == "__main__":
    main()

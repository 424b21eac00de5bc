#!/usr/bin/python3
"""Zips a folder so that the same files give the same bytes: entries in
sorted order under one top folder, each with the time of SOURCE_DATE_EPOCH
(UTC, as the zip format's local time), ordinary read and write permissions,
and no owner, no extra fields.
    make-zip.py ZIP FOLDER TOP

Not CPack's ZIP generator: up to CMake 4.2 (Debian 13 has 3.31) it writes
the user id and group id of whoever builds into every entry (Info-ZIP's
Unix extra field), so that root's zip and an ordinary user's differ, and
it takes each file's mode from the disk, as the builder's umask left it.
CMake 4.3's CPACK_ARCHIVE_UID and CPACK_ARCHIVE_GID (policy CMP0206) mend
the first; with them, and the modes set at staging, this can go."""
import os
import sys
import time
import zipfile


def main():
    archive, folder, top = sys.argv[1:4]
    stamp = time.gmtime(max(int(os.environ.get("SOURCE_DATE_EPOCH", "0")), 315532800))[:6]  # zip starts at 1980
    entries = []
    for root, dirs, files in os.walk(folder):
        relative = os.path.relpath(root, folder)
        for name in dirs:
            entries.append((os.path.normpath(os.path.join(top, relative, name)) + "/", None))
        for name in files:
            entries.append((os.path.normpath(os.path.join(top, relative, name)), os.path.join(root, name)))
    entries.append((top + "/", None))
    with zipfile.ZipFile(archive, "w") as zipped:
        for name, path in sorted(entries):
            info = zipfile.ZipInfo(name.replace(os.sep, "/"), date_time=stamp)
            if path is None:
                info.external_attr = (0o40755 << 16) | 0x10  # a folder, for Unix and for Windows
                zipped.writestr(info, b"")
            else:
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as data:
                    zipped.writestr(info, data.read(), compresslevel=9)


if __name__ == "__main__":
    main()

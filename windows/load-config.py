#!/usr/bin/python3
"""The load configuration of a 64-bit Windows program, which says, among
other things, where Windows looks for the DLLs the program imports
(DependentLoadFlags). GNU ld links the _load_config_used structure that a
program defines but leaves the header's entry for it empty, so Windows
would never read it; this fills the entry in. The structure is found by its
section, .loadcfg, which a stripped program keeps too.

The binutils of Debian 12 and 13 (2.40, 2.44) leave it empty; 2.47 (Debian
testing) fills it in, and `set` then finds nothing to do. LLVM's lld
fills it, in its MinGW mode, from the same _load_config_used (Debian's lld
package, -fuse-ld=lld), and from LLVM 20 on sets the flags without a
structure of ours (--dependent-load-flag=0x800).
Linking with lld, or a binutils that fills the entry, makes `set`
unnecessary; `show`, the delivery's check, stays.
    load-config.py set PROGRAM    point the header at the .loadcfg section
    load-config.py show PROGRAM   print the directory's DependentLoadFlags,
                                  fail if it has none
"""
import struct
import sys

LOAD_CONFIG = 10  # the data directory's entry
DEPENDENT_LOAD_FLAGS = 0x4E  # offset in IMAGE_LOAD_CONFIG_DIRECTORY64
SECTION = b".loadcfg"


class Image:
    def __init__(self, data):
        self.data = data
        header = struct.unpack_from("<I", data, 0x3C)[0]
        if data[header:header + 4] != b"PE\0\0":
            raise SystemExit("not a Windows program")
        (self.sections_count, self.symbols_at, self.symbols_count,
         optional_size) = struct.unpack_from("<2xH4xII H", data, header + 4)
        self.optional = header + 24
        if struct.unpack_from("<H", data, self.optional)[0] != 0x20B:
            raise SystemExit("not a 64-bit Windows program")
        self.directories = self.optional + 112
        table = self.optional + optional_size
        self.sections = [struct.unpack_from("<8sIIII", data, table + 40 * index)
                         for index in range(self.sections_count)]

    def entry(self):
        return struct.unpack_from("<II", self.data, self.directories + 8 * LOAD_CONFIG)

    def offset(self, rva):
        for _, virtual_size, address, raw_size, raw_at in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw_at + rva - address
        raise SystemExit(f"no section holds {rva:#x}")

    def section(self, wanted):
        for name, _, address, _, _ in self.sections:
            if name.rstrip(b"\0") == wanted:
                return address
        raise SystemExit(f"the program has no {wanted.decode()} section")


def main():
    action, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as file:
        data = bytearray(file.read())
    image = Image(data)
    if action == "set":
        rva = image.section(SECTION)
        size = struct.unpack_from("<I", data, image.offset(rva))[0]
        if image.entry() == (rva, size):
            return 0  # filled in by the linker (GNU ld 2.47 and later)
        struct.pack_into("<II", data, image.directories + 8 * LOAD_CONFIG, rva, size)
        with open(path, "r+b") as file:
            file.write(data)
        return 0
    rva, size = image.entry()
    if not rva or size <= DEPENDENT_LOAD_FLAGS:
        print(f"{path}: no load configuration, or none that says where its DLLs are looked for")
        return 1
    flags = struct.unpack_from("<H", data, image.offset(rva) + DEPENDENT_LOAD_FLAGS)[0]
    print(f"DependentLoadFlags {flags:#x}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks a Windows program as a file: it imports no DLL that a stock
Windows lacks, such as the MinGW runtimes (libstdc++-6.dll,
libgcc_s_seh-1.dll, libwinpthread-1.dll), and it carries a version resource
with the product, its version, a description and the copyright.
Usage: windows_binary_test.py OBJDUMP PROGRAM.EXE VERSION"""
import re
import subprocess
import sys

# System DLLs of every 64-bit Windows (the universal C runtime from Windows 10 on).
STOCK = re.compile(r"(kernel32|msvcrt|ucrtbase|advapi32|user32|shell32|ws2_32|api-ms-win-crt-[a-z0-9-]+)\.dll",
                   re.IGNORECASE)


def version_string(binary, key):
    """The value of `key` in the version resource's string table: UTF-16LE,
    the key NUL-ended, padded to 32 bits, then the value NUL-ended."""
    pattern = re.escape(key.encode("utf-16-le")) + rb"(?:\0\0)+((?:[^\0].|\0[^\0])+?)\0\0"
    found = re.search(pattern, binary, re.DOTALL)
    return found.group(1).decode("utf-16-le") if found else None


def main(objdump, program, version):
    headers = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True).stdout
    imports = re.findall(r"DLL Name: (\S+)", headers)
    if not imports:
        sys.exit(f"no import table found in {program}")
    foreign = [name for name in imports if not STOCK.fullmatch(name)]
    print("imports:", ", ".join(imports))
    if foreign:
        sys.exit(f"{program} needs DLLs a stock Windows does not have: {', '.join(foreign)}")

    with open(program, "rb") as file:
        binary = file.read()
    resource = {key: version_string(binary, key)
                for key in ("ProductName", "ProductVersion", "FileVersion", "FileDescription",
                            "LegalCopyright", "OriginalFilename")}
    print("version resource:", resource)
    name = program.replace("\\", "/").rsplit("/", 1)[-1]
    expected = {"ProductName": "oildrop", "ProductVersion": version, "FileVersion": version,
                "OriginalFilename": name}
    wrong = {key: value for key, value in expected.items() if resource[key] != value}
    if wrong or not resource["FileDescription"] or "MIT" not in (resource["LegalCopyright"] or ""):
        sys.exit(f"{program}: version resource should hold {expected}, a description and the "
                 f"MIT copyright; holds {resource}")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])

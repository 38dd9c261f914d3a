#!/usr/bin/env python3
"""Fails if a Windows program imports a DLL that a stock Windows lacks, such
as the MinGW runtimes (libstdc++-6.dll, libgcc_s_seh-1.dll,
libwinpthread-1.dll). Usage: imports_test.py OBJDUMP PROGRAM.EXE"""
import re
import subprocess
import sys

# System DLLs of every 64-bit Windows (the universal C runtime from Windows 10 on).
STOCK = re.compile(r"(kernel32|msvcrt|ucrtbase|advapi32|user32|ws2_32|api-ms-win-crt-[a-z0-9-]+)\.dll",
                   re.IGNORECASE)


def main(objdump, program):
    headers = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True).stdout
    imports = re.findall(r"DLL Name: (\S+)", headers)
    if not imports:
        sys.exit(f"no import table found in {program}")
    foreign = [name for name in imports if not STOCK.fullmatch(name)]
    print("imports:", ", ".join(imports))
    if foreign:
        sys.exit(f"{program} needs DLLs a stock Windows does not have: {', '.join(foreign)}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])

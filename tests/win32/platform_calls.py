#!/usr/bin/env python3
"""platform_calls.py -- the Windows backend makes only the platform calls its header lists.

Usage: platform_calls.py PLATFORM_HEADER BACKEND_DIR...

Every platform call in the backend's files (the folders given: the 32-bit WinG backend and
the files it shares with the other Windows backends) must be named in the list of the platform
header (platform/windows_api.h), the calls the list marks as 32-bit only appear in none of them (the
platform floor makes them), and no backend file includes a system header of the platform. A
16-bit build supplies the listed names from the stand-in's header, so a call missing from the
list would break it unseen.
"""
import pathlib
import re
import sys

SYSTEM_HEADERS = re.compile(r'#\s*include\s*<(windows|mmsystem|wingdi|winuser|dwmapi)\.h>', re.I)
CALL = re.compile(r'\b([A-Z][A-Za-z0-9]*[a-z][A-Za-z0-9]*|waveOut[A-Za-z]+|mmio[A-Za-z]+)\s*\(')


def strip_comments_and_strings(text):
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    return re.sub(r'"(\\.|[^"\\])*"', '""', text)


def main():
    header_path = pathlib.Path(sys.argv[1])
    folders = [pathlib.Path(name) for name in sys.argv[2:]]
    header = header_path.read_text()
    listing = header[header.index('// USER:'):header.index('#pragma once')]
    general_part, _, only_part = listing.partition('32-bit only')
    listed = set(re.findall(r'\b[A-Za-z][A-Za-z0-9]+\b', general_part))
    only32 = set(re.findall(r'\b[A-Z][A-Za-z0-9]+\b', only_part))

    sources = [path for folder in folders
               for path in sorted(folder.glob('*.cpp')) + sorted(folder.glob('*.h'))] + [header_path]
    own = set()  # names the backend defines itself: its functions, types and its drawing-surface layer
    for path in sources:
        text = strip_comments_and_strings(path.read_text())
        own |= set(re.findall(r'\b(?:struct|class)\s+([A-Za-z_]\w*)', text))
        own |= set(re.findall(r'^[A-Za-z_][\w\s\*&:<>]*?\b([A-Za-z_]\w*)\s*\([^;{]*\)\s*(?:const\s*)?\{',
                              text, flags=re.M))
        own |= set(re.findall(r'^[A-Za-z_][\w\s\*&:<>]*?\b([A-Za-z_]\w*)\s*\([^;{]*\)\s*;',
                              text, flags=re.M))
    faults = []
    for path in sources:
        raw = path.read_text()
        if path != header_path and SYSTEM_HEADERS.search(raw):
            faults.append(f'{path.name}: includes a platform header (include {header_path.name})')
        text = strip_comments_and_strings(raw)
        for name in sorted(set(CALL.findall(text)) - own):
            if name in only32:
                faults.append(f'{path.name}: {name} is 32-bit only (made in platform/)')
            elif name not in listed:
                faults.append(f'{path.name}: {name} is not in platform.h\'s list')
    for fault in faults:
        print(fault)
    print(f'platform_calls: {len(sources)} files, {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the NSIS macros that install and remove the skins folder file by file.

    shipped_files.py <dist folder> <output .nsh>

INSTALL_SKINS writes every file under <dist>/skins with its folder; REMOVE_SKINS deletes
exactly those names and then the folders, deepest first, only when they are left empty, so
the uninstaller never deletes what it did not install.
"""
import os
import sys

dist, target = sys.argv[1:]
skins = os.path.join(dist, "skins")
folders, files = [], []
for folder, dirs, names in os.walk(skins):
    dirs.sort()
    relative = os.path.relpath(folder, dist).replace(os.sep, "\\")
    folders.append(relative)
    for name in sorted(names):
        files.append((relative, name, os.path.join(folder, name)))

with open(target, "w", encoding="utf-8") as out:
    out.write("!macro INSTALL_SKINS\n")
    for relative in folders:
        out.write(f'  SetOutPath "$INSTDIR\\{relative}"\n')
        for rel, name, source in files:
            if rel == relative:
                out.write(f'  File "{source}"\n')
    out.write("!macroend\n\n!macro REMOVE_SKINS\n")
    for rel, name, _ in files:
        out.write(f'  Delete "$INSTDIR\\{rel}\\{name}"\n')
    for relative in sorted(folders, key=lambda f: f.count("\\"), reverse=True):
        out.write(f'  RMDir "$INSTDIR\\{relative}"\n')
    out.write("!macroend\n")

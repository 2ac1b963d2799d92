#!/usr/bin/env python3
"""Writes a test ZIP archive, including hostile ones that a careful tool would
refuse to make: criar_zip.py OUT ENTRY... where ENTRY is NAME=FILE (a file),
NAME@TARGET (a symbolic link) or NAME=FILE given twice (duplicate names)."""
import stat
import sys
import warnings
import zipfile

warnings.simplefilter('ignore')
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    for entry in sys.argv[2:]:
        if '@' in entry:
            name, target = entry.split('@', 1)
            info = zipfile.ZipInfo(name)
            info.create_system = 3
            info.external_attr = (stat.S_IFLNK | 0o777) << 16
            z.writestr(info, target)
        else:
            name, path = entry.split('=', 1)
            with open(path, 'rb') as f:
                z.writestr(name, f.read())

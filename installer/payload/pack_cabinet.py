#!/usr/bin/python3
"""Packs files into one MSZIP cabinet with gcab and marks the programs among them.

usage: pack_cabinet.py OUT.cab STAGE_DIR ITEM...
  ITEM is file:SRC:DEST (a file), program:SRC:DEST (a program, stripped of debugging data) or
  tree:SRC:DEST (a folder with everything below it). DEST is relative to the cabinet's root.

The files are first copied into STAGE_DIR (emptied first), which is what the cabinet holds. gcab
records no Unix modes, so every staged file with an execute bit gets the cabinet's "executable"
attribute (0x40) afterwards; the extraction turns that back into mode 0755.
"""
import os
import shutil
import struct
import subprocess
import sys

EXEC_ATTRIB = 0x40


def stage(stage_dir, items):
    if os.path.isdir(stage_dir):
        shutil.rmtree(stage_dir)
    os.makedirs(stage_dir)
    for item in items:
        kind, src, dest = item.split(":", 2)
        target = os.path.join(stage_dir, dest)
        os.makedirs(os.path.dirname(target) or stage_dir, exist_ok=True)
        if kind == "tree":
            shutil.copytree(src, target, symlinks=False, dirs_exist_ok=True)
        elif kind == "program":
            subprocess.run(["objcopy", "--strip-debug", src, target], check=True)
            os.chmod(target, 0o755)
        elif kind == "file":
            shutil.copy2(src, target)
        else:
            sys.exit("pack_cabinet: unknown item kind " + kind)


def staged_files(stage_dir):
    names = []
    for root, dirs, files in os.walk(stage_dir):
        dirs.sort()
        for f in sorted(files):
            names.append(os.path.relpath(os.path.join(root, f), stage_dir))
    return names


def mark_programs(cab_path, stage_dir):
    """Sets the executable attribute on the entries whose staged file has an execute bit."""
    data = bytearray(open(cab_path, "rb").read())
    if data[:4] != b"MSCF":
        sys.exit("pack_cabinet: gcab wrote no cabinet")
    coff_files, = struct.unpack_from("<I", data, 0x10)
    folders, files, flags = struct.unpack_from("<HHH", data, 0x1A)
    if flags & 0x0007:
        sys.exit("pack_cabinet: unexpected cabinet flags %#x" % flags)
    pos = coff_files
    for _ in range(files):
        attrib_at = pos + 14
        end = data.index(b"\0", pos + 16)
        name = data[pos + 16:end].decode("utf-8")
        mode = os.stat(os.path.join(stage_dir, name.replace("\\", "/"))).st_mode
        if mode & 0o111:
            attribs, = struct.unpack_from("<H", data, attrib_at)
            struct.pack_into("<H", data, attrib_at, attribs | EXEC_ATTRIB)
        pos = end + 1
    with open(cab_path, "wb") as out:
        out.write(data)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    cab, stage_dir, items = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3:]
    stage(stage_dir, items)
    names = staged_files(stage_dir)
    if not names:
        sys.exit("pack_cabinet: nothing to pack")
    if os.path.exists(cab):
        os.remove(cab)
    subprocess.run(["gcab", "-c", "-z", cab] + names, cwd=stage_dir, check=True)
    mark_programs(cab, stage_dir)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Writes a cabinet whose one folder is LZX-compressed (window 2^15) with uncompressed LZX blocks,
one block per 32 KiB frame. No packing tool at hand writes LZX, so the tests make their own.

usage: make_lzx_cab.py OUT.cab SRC_DIR NAME...   (NAME relative to SRC_DIR; an executable file
                                                  gets the cabinet's executable attribute)
"""
import os
import struct
import sys
import time

FRAME = 32768


class Bits:
    """LZX bit order: 16-bit little-endian words, filled from their most significant bit."""

    def __init__(self):
        self.words, self.acc, self.count = bytearray(), 0, 0

    def put(self, value, n):
        for i in reversed(range(n)):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.count += 1
            if self.count == 16:
                self.words += struct.pack("<H", self.acc)
                self.acc, self.count = 0, 0

    def aligned(self):
        if self.count:
            self.put(0, 16 - self.count)
        return bytes(self.words)


def lzx_frames(data):
    frames = []
    for i, off in enumerate(range(0, max(len(data), 1), FRAME)):
        chunk = data[off:off + FRAME]
        bits = Bits()
        if i == 0:
            bits.put(0, 1)                 # no E8 call translation
        bits.put(3, 3)                     # uncompressed block
        bits.put(len(chunk) >> 8, 16)      # block size, 24 bits
        bits.put(len(chunk) & 0xFF, 8)
        body = bits.aligned() + struct.pack("<III", 1, 1, 1) + chunk
        if len(chunk) & 1:
            body += b"\0"
        frames.append((body, len(chunk)))
    return frames


def checksum(data, seed):
    csum = seed
    n = len(data) // 4
    for (word,) in struct.iter_unpack("<I", data[:n * 4]):
        csum ^= word
    ul = 0
    for b in data[n * 4:]:
        ul = (ul << 8) | b
    return csum ^ ul


def dos_stamp(t):
    tm = time.localtime(t)
    return (((tm.tm_year - 1980) << 9) | (tm.tm_mon << 5) | tm.tm_mday,
            (tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec // 2))


def main():
    out, src, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    entries, data = [], bytearray()
    for name in names:
        path = os.path.join(src, name)
        content = open(path, "rb").read()
        attribs = 0x20 | (0x40 if os.stat(path).st_mode & 0o111 else 0)
        date, tim = dos_stamp(os.stat(path).st_mtime)
        entries.append(struct.pack("<IIHHHH", len(content), len(data), 0, date, tim, attribs)
                       + name.replace("/", "\\").encode("utf-8") + b"\0")
        data += content
    frames = lzx_frames(bytes(data))
    header_size, folder_size = 36, 8
    files_at = header_size + folder_size
    data_at = files_at + sum(len(e) for e in entries)
    blocks = bytearray()
    for body, size in frames:
        sizes = struct.pack("<HH", len(body), size)
        blocks += struct.pack("<I", checksum(sizes, checksum(body, 0))) + sizes + body
    total = data_at + len(blocks)
    cab = struct.pack("<4sIIIIIBBHHHHH", b"MSCF", 0, total, 0, files_at, 0, 3, 1, 1,
                      len(entries), 0, 0, 0)
    cab += struct.pack("<IHH", data_at, len(frames), 0x0F03)  # LZX, window 2^15
    cab += b"".join(entries) + blocks
    open(out, "wb").write(cab)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Decodes bitmap files written by our encoders with Pillow and compares them with the source
pixels, which the test leaves beside them as src_<W>x<H>.rgba (R, G, B, A rows from the top).

Usage: check_bitmaps.py bmp|ico|icns|dibv5|png SOURCE_DIR FILE...
Prints one line per decoded image and "OK" at the end; exits 1 on the first mismatch."""
import io
import os
import struct
import sys

from PIL import BmpImagePlugin, IcnsImagePlugin, Image


def source(folder, w, h):
    with open(os.path.join(folder, "src_%dx%d.rgba" % (w, h)), "rb") as f:
        return Image.frombytes("RGBA", (w, h), f.read())


def compare(label, got, want, check_alpha=True):
    """Colours must match where the source is not fully transparent; alpha everywhere."""
    if got.size != want.size:
        fail("%s: size %s, expected %s" % (label, got.size, want.size))
    got = got.convert("RGBA")
    # Fast path: colours under the source's visible pixels and (when checked) the alpha planes.
    visible = want.getchannel("A").point(lambda a: 255 if a else 0)
    clear = Image.new("RGBA", want.size, (0, 0, 0, 0))
    g_rgb = Image.composite(got, clear, visible).convert("RGB").tobytes()
    w_rgb = Image.composite(want, clear, visible).convert("RGB").tobytes()
    alpha_ok = not check_alpha or got.getchannel("A").tobytes() == want.getchannel("A").tobytes()
    if g_rgb == w_rgb and alpha_ok:
        print("%s %dx%d" % (label, got.size[0], got.size[1]))
        return
    g = got.tobytes()
    w = want.tobytes()
    for i in range(0, len(w), 4):
        if check_alpha and g[i + 3] != w[i + 3]:
            fail("%s: alpha %d at pixel %d, expected %d" % (label, g[i + 3], i // 4, w[i + 3]))
        if w[i + 3] != 0 and g[i:i + 3] != w[i:i + 3]:
            fail("%s: colour %s at pixel %d, expected %s" % (label, tuple(g[i:i + 3]), i // 4, tuple(w[i:i + 3])))
    print("%s %dx%d" % (label, got.size[0], got.size[1]))


def fail(message):
    print("MISMATCH " + message)
    sys.exit(1)


def check_bmp(path, folder):
    data = open(path, "rb").read()
    header = struct.unpack_from("<I", data, 14)[0]
    bits = struct.unpack_from("<H", data, 28)[0]
    offset = struct.unpack_from("<I", data, 10)[0]
    im = Image.open(path)
    im.load()
    w, h = im.size
    want = source(folder, w, h)
    if bits == 32 and header == 40:
        # Pillow reads uncompressed 32-bit rows as B, G, R, unused: check alpha from the rows.
        compare("bmp%d/%d" % (header, bits), im, want, check_alpha=False)
        for y in range(h):
            for x in range(w):
                a = data[offset + ((h - 1 - y) * w + x) * 4 + 3]
                if a != want.getpixel((x, y))[3]:
                    fail("bmp alpha at %d,%d" % (x, y))
    else:
        compare("bmp%d/%d" % (header, bits), im, want, check_alpha=(bits == 32))


def check_dibv5(path, folder):
    block = open(path, "rb").read()
    # Wrap the clipboard block as a BMP file and let Pillow decode it.
    wrapped = b"BM" + struct.pack("<IHHI", 14 + len(block), 0, 0, 14 + 124) + block
    im = Image.open(io.BytesIO(wrapped))
    im.load()
    want = source(folder, *im.size)
    compare("dibv5", im, want, check_alpha=(im.mode == "RGBA"))
    # Alpha and the colour of transparent pixels are kept as they are.
    w, h = im.size
    for y in range(h):
        for x in range(w):
            px = block[124 + ((h - 1 - y) * w + x) * 4:][:4]
            r, g, b, a = want.getpixel((x, y))
            if tuple(px) != (b, g, r, a):
                fail("dibv5 raw pixel at %d,%d: %s" % (x, y, tuple(px)))


def check_ico(path, folder):
    im = Image.open(path)
    data = open(path, "rb").read()
    count = struct.unpack_from("<H", data, 4)[0]
    for n in range(count):
        wb, hb, _, _, planes, bpp, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * n)
        w, h = wb or 256, hb or 256
        frame = im.ico.getimage((w, h))
        want = source(folder, w, h)
        png = data[offset:offset + 8] == b"\x89PNG\r\n\x1a\n"
        if png != (w >= 256) or (wb, hb) != ((0, 0) if w >= 256 else (w, h)) or (planes, bpp) != (1, 32):
            fail("ico entry %d: %s %d %d %d" % (n, png, wb, planes, bpp))
        compare("ico-%s" % ("png" if png else "dib"), frame, want)
        if not png:
            # The AND mask: 1 exactly where the pixel is fully transparent.
            row = ((w + 31) // 32) * 4
            mask = offset + 40 + w * h * 4
            for y in range(h):
                for x in range(w):
                    bit = (data[mask + (h - 1 - y) * row + x // 8] >> (7 - x % 8)) & 1
                    if bit != (want.getpixel((x, y))[3] == 0):
                        fail("ico AND mask at %d,%d of %dx%d" % (x, y, w, h))


def check_icns(path, folder):
    with open(path, "rb") as f:
        icns = IcnsImagePlugin.IcnsFile(f)
        seen = []
        for size, readers in IcnsImagePlugin.IcnsFile.SIZES.items():
            for code, reader in readers:
                if code not in icns.dct:
                    continue
                bands = reader(f, icns.dct[code], size)
                if "RGBA" in bands:
                    got = bands["RGBA"]
                elif "RGB" in bands:
                    got = bands["RGB"]
                    # The packed colour needs its mask element.
                    mk = {b"is32": b"s8mk", b"il32": b"l8mk", b"ih32": b"h8mk", b"it32": b"t8mk"}[code]
                    mask = IcnsImagePlugin.read_mk(f, icns.dct[mk], size)["A"]
                    got = got.copy()
                    got.putalpha(mask)
                else:
                    continue
                want = source(folder, *got.size)
                compare("icns-" + code.decode(), got, want)
                seen.append(code.decode())
    # The whole file through Pillow's own front door, at its largest size.
    im = Image.open(path)
    im.load()
    compare("icns-largest", im, source(folder, *im.size))


def check_png(path, folder):
    """PNG is lossless: every byte must come back, the colour of transparent pixels included.
    Pillow checks the chunk CRCs and the zlib stream while it reads."""
    im = Image.open(path)
    im.load()
    want = source(folder, *im.size)
    got = im.convert("RGBA")
    if got.tobytes() != want.tobytes():
        g, w = got.tobytes(), want.tobytes()
        first = next(i for i in range(len(w)) if g[i] != w[i])
        fail("png %s: byte %d of pixel %d is %d, expected %d" % (im.mode, first % 4, first // 4, g[first], w[first]))
    print("png %s %dx%d" % (im.mode, im.size[0], im.size[1]))


def main():
    kind, folder = sys.argv[1:3]
    for path in sys.argv[3:]:
        {"bmp": check_bmp, "ico": check_ico, "icns": check_icns, "dibv5": check_dibv5, "png": check_png}[kind](path, folder)
    print("OK")


if __name__ == "__main__":
    main()

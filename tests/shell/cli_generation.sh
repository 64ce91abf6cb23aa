#!/usr/bin/env bash
# A command-line run without any display writes every format of the sample collection, and each
# file opens in a reader of its own: xmllint and rsvg-convert (SVG), xmllint (XAML), ghostscript
# (PS, EPS), pdfinfo (PDF), fontTools (fonts), identify (PNG, BMP, JPEG), icotool (ICO), Pillow
# (ICNS). The configuration store is read (for the icon root) but never written.
# Usage: cli_generation.sh QUILLORA SAMPLE_COLLECTION STOCK_ROOT
set -u
source "$(dirname "${BASH_SOURCE[0]}")/cli_common.sh"
cli_setup '[Options/Export]\nVectorSvgIcons=0\nBitmap1000=1\n'
out=$HOME/out
before=$(sha256sum "$config")

"$program" -g "$collection" -d "$out" -svg -xaml -ps -eps -pdf -font -css -png -bmp -bmp24 -jpg -ico -icns \
  -s1x -s2x -s16p -s256p -hp 2>"$HOME/stderr"
status=$?
[[ $status == 0 ]] || fail "exit code $status: $(cat "$HOME/stderr")"
grep -q '%\]' "$HOME/stderr" && fail "progress shown although hidden"
[[ $(sha256sum "$config") == "$before" ]] || fail "the configuration store was written"
[[ -e $out/png/10x ]] && fail "a stored option (Bitmap1000) was used"
# Named scales and sizes are exactly those written: no default scale beside them.
for dir in png/1.25x png/1.5x jpeg/1.25x; do [[ -e $out/$dir ]] && fail "$dir written though not named"; done

items=("Home" "Folder" "File Checked" "Settings" "Mail" "mail_2")
# Every item in every folder of a format (the sample set has large and small icons).
for dir in svg/large svg/small xaml/large xaml/small ps/large ps/small eps/large pdf/small ico icns \
  png/1x/large png/1x/small png/2x/large png/16px/large png/256px/large \
  bmp32/1x/large bmp24/2x/small jpeg/256px/large; do
  ext=${dir%%/*}
  case $ext in bmp32 | bmp24) ext=bmp ;; jpeg) ext=jpg ;; esac
  for item in "${items[@]}"; do
    [[ -s $out/$dir/$item.$ext ]] || fail "missing $dir/$item.$ext"
  done
done

while IFS= read -r -d '' f; do
  xmllint --noout "$f" || fail "xmllint $f"
  rsvg-convert -w 48 -h 48 -o "$HOME/check.png" "$f" || fail "rsvg-convert $f"
done < <(find "$out/svg" -name '*.svg' -print0)
while IFS= read -r -d '' f; do xmllint --noout "$f" || fail "xmllint $f"; done < <(find "$out/xaml" -name '*.xaml' -print0)
while IFS= read -r -d '' f; do
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=nullpage "$f" </dev/null >/dev/null 2>&1 || fail "ghostscript $f"
done < <(find "$out/ps" "$out/eps" -type f -print0)
head -c 30 "$out/eps/large/Home.eps" | grep -q 'EPSF' || fail "EPS header"
while IFS= read -r -d '' f; do
  pages=$(pdfinfo "$f" 2>/dev/null | awk '/^Pages:/ {print $2}')
  [[ $pages == 1 ]] || fail "pdfinfo $f: pages '$pages'"
done < <(find "$out/pdf" -type f -print0)

# Fonts: one glyph per item, from U+E000, in every font form; the style sheet names the glyphs.
"$py" - "$out/font/large" <<'PY' || fail "fonts"
import sys, os
from fontTools.ttLib import TTFont
d = sys.argv[1]
for ext in ("ttf", "otf", "woff", "woff2"):
    f = TTFont(os.path.join(d, "Icons." + ext))
    codes = sorted(c for c in f.getBestCmap() if c >= 0xE000)
    assert codes == list(range(0xE000, 0xE006)), (ext, [hex(c) for c in codes])
eot = open(os.path.join(d, "Icons.eot"), "rb").read()
assert len(eot) > 100 and eot[34:36] == b"\x4c\x50", "EOT magic"
css = open(os.path.join(d, "Icons-stylesheet.css"), encoding="utf-8").read()
assert "Icons.woff2" in css and "e005" in css.lower(), css[:200]
PY

# Raster images: sizes and channels as a reader sees them.
check_image() {  # file width height channels
  local got
  got=$(identify -format '%w %h %[channels]' "$1" 2>/dev/null)
  [[ $got == "$2 $3 $4" ]] || fail "identify $1: '$got', want '$2 $3 $4'"
}
check_image "$out/png/256px/large/Home.png" 256 256 srgba
check_image "$out/png/16px/large/Home.png" 16 16 srgba
check_image "$out/png/1x/large/Home.png" 32 32 srgba
check_image "$out/png/2x/small/Home.png" 32 32 srgba
check_image "$out/bmp32/1x/large/Home.bmp" 32 32 srgba
check_image "$out/bmp24/2x/large/Home.bmp" 64 64 srgb
check_image "$out/jpeg/256px/large/Settings.jpg" 256 256 srgb

# 32-bit BMP: outside readers see its alpha (Pillow's mode RGBA, an alpha channel for ImageMagick)
# and the pixels of the PNG of the same size; 24-bit BMP keeps its plain 40-byte header.
identify -verbose "$out/bmp32/1x/large/Home.bmp" 2>/dev/null | grep -qiE '^ *alpha: *8-bit' ||
  fail "ImageMagick sees no alpha channel in the 32-bit BMP"
"$py" - "$out" <<'PY' || fail "BMP read by Pillow"
import sys, struct
from PIL import Image
out = sys.argv[1]
for name in ("Home", "Folder", "Settings"):
    path = f"{out}/bmp32/1x/large/{name}.bmp"
    raw = open(path, "rb").read()
    header, bits = struct.unpack_from("<I", raw, 14)[0], struct.unpack_from("<H", raw, 28)[0]
    bmp = Image.open(path)
    assert bmp.mode == "RGBA", (path, bmp.mode, header, bits)
    png = Image.open(f"{out}/png/1x/large/{name}.png").convert("RGBA")
    a, b = list(bmp.getdata()), list(png.getdata())
    assert bmp.size == png.size and len(a) == len(b), (path, bmp.size, png.size)
    assert {p[3] for p in a} >= {0, 255}, (path, "alpha without transparent and opaque pixels")
    bad = [i for i, (p, q) in enumerate(zip(a, b)) if p[3] != q[3] or (p[3] and p[:3] != q[:3])]
    assert not bad, (path, len(bad), a[bad[0]], b[bad[0]])
rgb = Image.open(f"{out}/bmp24/2x/large/Home.bmp")
raw = open(f"{out}/bmp24/2x/large/Home.bmp", "rb").read()
assert rgb.mode == "RGB" and struct.unpack_from("<I", raw, 14)[0] == 40 and struct.unpack_from("<H", raw, 28)[0] == 24
PY

# ICO: every size of the run (scales 1x and 2x of the 32 and 16 px icons, 16 and 256 px) and no
# other, 32 bits each.
sizes=$(icotool -l "$out/ico/Home.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | uniq | tr '\n' ' ')
[[ $sizes == "16 32 64 256 " ]] || fail "ICO sizes: $sizes"
for want in 16 32 64 256; do
  [[ " $sizes" == *" $want "* ]] || fail "ICO lacks $want (has $sizes)"
done
icotool -x -o "$HOME/ico" "$out/ico/Home.ico" || fail "icotool cannot extract"

# ICNS: Pillow reads every element; the 256 and 16 pixel images are there.
"$py" - "$out/icns" <<'PY' || fail "icns"
import sys, os
from PIL import Image
for name in os.listdir(sys.argv[1]):
    im = Image.open(os.path.join(sys.argv[1], name))
    sizes = {s[0] for s in im.info["sizes"]}
    assert {16, 32, 64, 256} <= sizes, (name, sizes)
    for s in im.info["sizes"]:
        im.size = s
        im.load()
        assert im.size[0] == s[0] * s[2]
PY

# Progress shows on standard error unless hidden.
"$program" -g "$collection" -d "$HOME/out2" -png 2>"$HOME/stderr2" || fail "PNG-only run: $(cat "$HOME/stderr2")"
grep -q '\[100%\]' "$HOME/stderr2" || fail "no progress on standard error"
[[ -s $HOME/out2/1x/large/Home.png && ! -e $HOME/out2/png ]] || fail "one format goes straight into the destination"
for dir in 1x 1.25x 1.5x 2x; do [[ -d $HOME/out2/$dir ]] || fail "default scale $dir missing when none is named"; done
# One size named: only that size.
"$program" -g "$collection" -d "$HOME/out3" -png -s256p -hp 2>"$HOME/stderr3" || fail "-s256p run: $(cat "$HOME/stderr3")"
written=$(cd "$HOME/out3" && find . -mindepth 1 -maxdepth 1 | sort | tr '\n' ' ')
[[ $written == "./256px " ]] || fail "-s256p wrote folders: $written"
check_image "$HOME/out3/256px/large/Home.png" 256 256 srgba

finish "all formats written and read"

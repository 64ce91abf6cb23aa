"""Checks an icon font folder with fontTools:
font_check.py folder file family first count em empty-allowed [css]

Every font (TTF, OTF, WOFF, WOFF2, the TrueType data inside the EOT) must open, map exactly the
code points first .. first + count - 1, give each mapped glyph the advance width em and carry the
family name; the SVG font must hold the same code points and widths. With "css", the style sheet
and the demo page must name every code point. Mapped glyphs without outlines are faults beyond empty-allowed of them. Prints one line per fault; exit status 1 on any.
"""
import io
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET

from fontTools.ttLib import TTFont

folder, base, family, first, count, em, empty_allowed = sys.argv[1:8]
first, count, em, empty_allowed = int(first), int(count), int(em), int(empty_allowed)
check_css = len(sys.argv) > 8 and sys.argv[8] == 'css'
expected = set(range(first, first + count))
faults = []


def check_font(label, font):
    cmap = font.getBestCmap()
    if set(cmap) != expected:
        faults.append('%s: cmap holds %d codes, %d missing, %d extra' % (
            label, len(cmap), len(expected - set(cmap)), len(set(cmap) - expected)))
    if font['head'].unitsPerEm != em:
        faults.append('%s: unitsPerEm %d, not %d' % (label, font['head'].unitsPerEm, em))
    widths = {font['hmtx'][cmap[c]][0] for c in cmap}
    if widths != {em}:
        faults.append('%s: advance widths %s' % (label, sorted(widths)[:5]))
    if 'glyf' in font:  # every icon was imported: each mapped glyph has outlines
        empty = [c for c in cmap if font['glyf'][cmap[c]].numberOfContours == 0]
        if len(empty) > empty_allowed:
            faults.append('%s: glyphs without outlines: %s' % (label, ' '.join('U+%X' % c for c in empty)))
    names = {n.toUnicode() for n in font['name'].names if n.nameID == 1}
    if family not in names:
        faults.append('%s: family names %s' % (label, names))


for ext in ('ttf', 'otf', 'woff', 'woff2'):
    path = os.path.join(folder, base + '.' + ext)
    try:
        check_font(ext, TTFont(path))
    except Exception as error:
        faults.append('%s: %s' % (ext, error))

# The WOFF carries the TrueType font's own tables (checksums checked), so the same outlines.
try:
    ttf = TTFont(os.path.join(folder, base + '.ttf'))
    woff = TTFont(os.path.join(folder, base + '.woff'), checkChecksums=2)
    tags = sorted(ttf.reader.keys())
    if woff.flavor != 'woff' or sorted(woff.reader.keys()) != tags:
        faults.append('woff: flavor %s, tables %s' % (woff.flavor, sorted(woff.reader.keys())))
    elif any(woff.reader[tag] != ttf.reader[tag] for tag in tags):
        faults.append('woff: table data differs from the TTF')
except Exception as error:
    faults.append('woff: %s' % error)

# EOT: header version 0x00020001, sizes, magic, then the unchanged TrueType data.
try:
    data = open(os.path.join(folder, base + '.eot'), 'rb').read()
    eot_size, font_size, version, flags = struct.unpack_from('<IIII', data, 0)
    magic = struct.unpack_from('<H', data, 34)[0]
    if eot_size != len(data) or version != 0x00020001 or flags != 0 or magic != 0x504C:
        faults.append('eot: header %d/%d %x %x %x' % (eot_size, len(data), version, flags, magic))
    ttf = data[len(data) - font_size:]
    if ttf != open(os.path.join(folder, base + '.ttf'), 'rb').read():
        faults.append('eot: embedded data differs from the TTF')
    at = 80  # names: padding, size, UTF-16LE text; family first
    size = struct.unpack_from('<H', data, at + 2)[0]
    if data[at + 4:at + 4 + size].decode('utf-16-le') != family:
        faults.append('eot: family name %r' % data[at + 4:at + 4 + size].decode('utf-16-le'))
    check_font('eot', TTFont(io.BytesIO(ttf)))
except Exception as error:
    faults.append('eot: %s' % error)

try:
    root = ET.parse(os.path.join(folder, base + '.svg')).getroot()
    ns = {'s': 'http://www.w3.org/2000/svg'}
    font = root.find('.//s:font', ns)
    glyphs = root.findall('.//s:glyph', ns)
    codes = {ord(g.get('unicode')) for g in glyphs if g.get('unicode') and len(g.get('unicode')) == 1}
    if codes != expected:
        faults.append('svg: %d codes' % len(codes))
    default = font.get('horiz-adv-x')
    widths = {g.get('horiz-adv-x', default) for g in glyphs if g.get('unicode')}
    if widths != {str(em)}:
        faults.append('svg: widths %s' % widths)
except Exception as error:
    faults.append('svg: %s' % error)

if check_css:
    css = open(os.path.join(folder, base + '-stylesheet.css'), encoding='utf-8').read()
    demo = open(os.path.join(folder, base + '-demo.html'), encoding='utf-8').read()
    css_codes = {int(c, 16) for c in re.findall(r'content: "\\([0-9A-F]+)"', css)}
    demo_codes = {int(c, 16) for c in re.findall(r'&amp;#x([0-9A-F]+);</p>', demo)}
    demo_codes |= {int(c) for c in re.findall(r'&amp;#([0-9]+);</p>', demo)}
    if css_codes != expected:
        faults.append('css: %d codes' % len(css_codes))
    if demo_codes != expected:
        faults.append('demo: %d codes' % len(demo_codes))
    # Every font URL names a file of the folder once decoded; the SVG font's fragment is its id.
    from urllib.parse import unquote
    svg_id = font.get('id') if font is not None else None
    for url in re.findall(r'url\("([^"]*)"\)', css):
        path, _, fragment = url.partition('#')
        path = unquote(path.partition('?')[0])
        if not os.path.exists(os.path.join(folder, path)):
            faults.append('css: url %s names no file' % url)
        if path.endswith('.svg') and unquote(fragment) != svg_id:
            faults.append('css: svg font fragment %s, font id %s' % (fragment, svg_id))
    if len(re.findall(r':before \{', css)) != count or demo.count('<div><i class="fi fi-') != count:
        faults.append('css/demo: glyph entries not one per icon')

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)

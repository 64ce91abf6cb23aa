"""Compares two icon-font folders with fontTools: font_same.py folder-a folder-b file

The TTF, OTF, WOFF2 and SVG fonts named file must hold the same glyphs: equal glyph order,
character map, metrics and outline tables (glyf, loca, hmtx, maxp, post; the CFF charstrings and
private dictionary; the SVG font's glyph elements). Dates and other header fields may differ.
Prints one line per difference; exit status 1 on any.
"""
import os
import sys
import xml.etree.ElementTree as ET

from fontTools.ttLib import TTFont

a, b, base = sys.argv[1:4]
faults = []


def fonts(ext):
    return [TTFont(os.path.join(folder, base + '.' + ext)) for folder in (a, b)]


for ext in ('ttf', 'woff2'):
    fa, fb = fonts(ext)
    if fa.getGlyphOrder() != fb.getGlyphOrder():
        faults.append('%s: glyph order differs' % ext)
    if fa.getBestCmap() != fb.getBestCmap():
        faults.append('%s: character maps differ' % ext)
    for tag in ('glyf', 'loca', 'hmtx', 'maxp', 'post'):
        if fa.getTableData(tag) != fb.getTableData(tag):
            faults.append('%s: table %s differs' % (ext, tag))

fa, fb = fonts('otf')
ta, tb = fa['CFF '].cff.topDictIndex[0], fb['CFF '].cff.topDictIndex[0]
if ta.Private.rawDict != tb.Private.rawDict:
    faults.append('otf: private dictionaries differ')
if fa.getGlyphOrder() != fb.getGlyphOrder() or fa.getBestCmap() != fb.getBestCmap():
    faults.append('otf: glyph order or character map differs')
else:
    for name in fa.getGlyphOrder():
        ca, cb = ta.CharStrings[name], tb.CharStrings[name]
        ca.decompile()
        cb.decompile()
        if ca.program != cb.program:
            faults.append('otf: glyph %s differs' % name)
            break


def svg_glyphs(folder):
    root = ET.parse(os.path.join(folder, base + '.svg')).getroot()
    return [sorted(g.attrib.items()) for g in root.iter('{http://www.w3.org/2000/svg}glyph')]


if svg_glyphs(a) != svg_glyphs(b):
    faults.append('svg: glyphs differ')

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)

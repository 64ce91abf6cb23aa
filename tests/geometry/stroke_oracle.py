#!/usr/bin/python3
"""Checks stroke outlines against GEOS (through shapely).

Runs the dump program given as the first argument, which prints the flattened centreline and
the flattened outline rings of every case. The outline's filled region is made of the faces
of its arrangement whose winding number is positive in the outline's own sense (the filled side
lies left of every edge as seen on screen, y growing downwards: a clockwise turn in the plain
x/y plane). Its area must match shapely's buffer of the same centreline with the same join and cap within
what a snap of every outline point to the 1/512 grid could change (half a grid step times the
boundary's length) plus the flattening and offset tolerances, and the two boundaries must lie
within the same distance of each other.
"""

import json
import subprocess
import sys

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import polygonize, unary_union

GRID = 1.0 / 512
CAPS = {"round": 1, "flat": 2, "square": 3}
JOINS = {"round": 1, "mitre": 2, "bevel": 3}


def winding(pt, rings):
    """Winding number of pt around the closed rings (counter-clockwise in x/y counts +1)."""
    x, y = pt
    total = 0
    for ring in rings:
        n = len(ring)
        for i in range(n):
            x0, y0 = ring[i]
            x1, y1 = ring[(i + 1) % n]
            if y0 <= y < y1 or y1 <= y < y0:
                cross = (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0)
                if y1 > y0 and cross > 0:
                    total += 1
                elif y1 < y0 and cross < 0:
                    total -= 1
    return total


def filled_region(rings):
    lines = [LineString(ring + [ring[0]]) for ring in rings if len(ring) >= 2]
    faces = polygonize(unary_union(lines))
    filled = []
    for face in faces:
        p = face.representative_point()
        if winding((p.x, p.y), rings) < 0:
            filled.append(face)
    return unary_union(filled)


def reference(case):
    w = case["w"]
    join = JOINS[case["join"]]
    centre = case["centreline"][0]
    if case["closed"]:
        shape = Polygon(centre)
        outer = shape.buffer(w, resolution=64, join_style=join, mitre_limit=case["mitre_limit"])
        inner = shape.buffer(-w, resolution=64, join_style=join, mitre_limit=case["mitre_limit"])
        return outer.difference(inner)
    line = LineString(centre)
    return line.buffer(w, resolution=64, cap_style=CAPS[case["cap"]], join_style=join,
                       mitre_limit=case["mitre_limit"])


def main():
    dump = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    cases = json.loads(dump)["cases"]
    failures = 0
    for case in cases:
        rings = case["rings"]
        region = filled_region(rings)
        expected = reference(case)
        ours, theirs = region.area, expected.area
        length = region.boundary.length
        # Grid snapping moves each outline edge by at most half a grid step; the flattening of
        # round parts (0.001) and of the reference (64 segments a quarter turn) adds a little.
        # Sides of curved segments are cubic pieces that may stray up to 0.05 w from the true
        # side. Round joins are arcs of radius 1.0001 w through the two side ends, whose centre
        # moves off the corner by up to about 0.001 w at sharp turns.
        curved = case["curved"]
        stray = (0.05 * case["w"] if curved else 0.0) + GRID / 2 + 0.002
        if case["join"] == "round":
            stray += 0.001 * case["w"]
        allowed = length * stray
        diff = abs(ours - theirs)
        # The boundaries must also lie close everywhere, not only balance out in area.
        distance = region.boundary.hausdorff_distance(expected.boundary)
        good = diff <= allowed and distance <= stray + 0.003 and region.geom_type == expected.geom_type
        if not good:
            failures += 1
        print(f"{'ok' if good else 'FAIL':4} {case['name']:9} join={case['join']:6} cap={case['cap']:6} "
              f"ours={ours:10.3f} geos={theirs:10.3f} diff={diff:8.4f} allowed={allowed:8.4f} "
              f"boundary distance={distance:.4f}")
    if not cases:
        print("no cases")
        return 1
    print(f"{len(cases) - failures} of {len(cases)} cases match")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

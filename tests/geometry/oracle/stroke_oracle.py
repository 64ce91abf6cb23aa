#!/usr/bin/python3
"""Checks stroke outlines against GEOS (through shapely).

Runs the dump program given as the first argument, which prints the flattened centreline and
the flattened outline rings of every case. The outline's filled region is made of the faces
of its arrangement whose winding number is positive in the outline's own sense (the filled side
lies left of every edge as seen on screen, y growing downwards: a clockwise turn in the plain
x/y plane). Its area must match shapely's buffer of the same centreline with the same join and cap within
what a snap of every outline point to the 1/512 grid could change (half a grid step times the
boundary's length) plus the flattening and offset tolerances, and the two boundaries must lie
within the same distance of each other. The outline resolved by the engine's own sweep on the
1/512 grid (positive fill rule) must enclose the same area within the same allowance.
"""

import json
import subprocess
import sys

from shapely.geometry import LineString, Polygon
from shapely.ops import polygonize, unary_union

from boolean_oracle import ring_winding

GRID = 1.0 / 512
CAPS = {"round": 1, "flat": 2, "square": 3}
JOINS = {"round": 1, "mitre": 2, "bevel": 3}


def filled_region(rings):
    lines = [LineString(ring + [ring[0]]) for ring in rings if len(ring) >= 2]
    faces = polygonize(unary_union(lines))
    filled = []
    for face in faces:
        p = face.representative_point()
        if ring_winding(rings, p.x, p.y) < 0:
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
        allowed = length * stray
        diff = abs(ours - theirs)
        # The boundaries must also lie close everywhere, not only balance out in area.
        distance = region.boundary.hausdorff_distance(expected.boundary)
        near = stray + 0.003 + (0.001 * case["w"] if case["join"] == "round" else 0.0)
        good = diff <= allowed and distance <= near and region.geom_type == expected.geom_type
        # The outline resolved by our own sweep on the 1/512 grid: the area its edges enclose.
        resolved = case["resolved"]
        if resolved is None:
            good = False
            resolved_area = float("nan")
        else:
            resolved_area = abs(sum(x0 * y1 - x1 * y0 for x0, y0, x1, y1 in resolved)) / 2
            # Snapping to the grid alone explains the step from our outline to its resolution.
            if not (abs(resolved_area - theirs) <= allowed and abs(resolved_area - ours) <= length * GRID / 2):
                good = False
        if not good:
            failures += 1
        print(f"{'ok' if good else 'FAIL':4} {case['name']:9} join={case['join']:6} cap={case['cap']:6} "
              f"ours={ours:10.3f} resolved={resolved_area:10.3f} geos={theirs:10.3f} diff={diff:8.4f} "
              f"allowed={allowed:8.4f} boundary distance={distance:.4f}")
    if not cases:
        print("no cases")
        return 1
    print(f"{len(cases) - failures} of {len(cases)} cases match")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

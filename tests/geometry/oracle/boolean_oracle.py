#!/usr/bin/python3
"""Compares fill resolution and boolean operations of the geometry library with Shapely (GEOS).

Usage: boolean_oracle.py <boolean_oracle program> <cases> [seed]

For every generated pair the regions of both operands are rebuilt from their rings under the
same fill rule (faces of the noded rings, chosen by winding number), combined with Shapely, and
compared with our result edges: areas within what the 1/512 grid explains, inclusion of sample
points away from the boundaries, a winding number of 0 or 1 everywhere (uniquely filled, filled
side on the left), balanced graphs whose contours (through ToPath) are closed and cover the same area, and area(A u B) = area(A) + area(B) - area(A n B).
"""
import json
import math
import random
import subprocess
import sys

from shapely.geometry import MultiLineString, Point, LineString
from shapely.ops import polygonize, unary_union

GRID = 1.0 / 512


def ring_winding(rings, x, y):
    """Standard winding number (counter-clockwise in y-up terms counts +1)."""
    w = 0
    for ring in rings:
        n = len(ring)
        for i in range(n):
            x0, y0 = ring[i]
            x1, y1 = ring[(i + 1) % n]
            if y0 <= y < y1 or y1 <= y < y0:
                t = (y - y0) / (y1 - y0)
                if x0 + t * (x1 - x0) > x:
                    w += 1 if y1 > y0 else -1
    return w


def edges_winding(edges, x, y):
    w = 0
    for x0, y0, x1, y1 in edges:
        if y0 <= y < y1 or y1 <= y < y0:
            t = (y - y0) / (y1 - y0)
            if x0 + t * (x1 - x0) > x:
                w += 1 if y1 > y0 else -1
    return w


def inside(rule, w):
    if rule == 0:
        return w % 2 != 0
    if rule == 1:
        return w != 0
    # Our positive rule counts the region left of edges (y down) as positive: the opposite sign
    # of the standard winding number used here.
    return -w > 0


def region(rings, rule):
    segs = []
    for ring in rings:
        n = len(ring)
        for i in range(n):
            a, b = tuple(ring[i]), tuple(ring[(i + 1) % n])
            if a != b:
                segs.append((a, b))
    if not segs:
        return Point(0, 0).buffer(0)
    noded = unary_union(MultiLineString(segs))
    faces = [f for f in polygonize(noded) if f.area > 0]
    chosen = []
    for f in faces:
        p = f.representative_point()
        if inside(rule, ring_winding(rings, p.x, p.y)):
            chosen.append(f)
    return unary_union(chosen) if chosen else Point(0, 0).buffer(0)


def edges_area(edges):
    # Filled side on the left with y down: the shoelace sum is negative for a filled area.
    return -sum(x0 * y1 - x1 * y0 for x0, y0, x1, y1 in edges) / 2


def perimeter(rings):
    total = 0
    for ring in rings:
        n = len(ring)
        for i in range(n):
            total += math.dist(ring[i], ring[(i + 1) % n])
    return total


def main():
    prog, cases = sys.argv[1], int(sys.argv[2])
    seed = sys.argv[3] if len(sys.argv) > 3 else "1"
    out = subprocess.run([prog, str(cases), seed], check=True, capture_output=True, text=True).stdout
    rnd = random.Random(7)
    failures = []
    checked = 0
    for line in out.splitlines():
        c = json.loads(line)
        cid, rule = c["case"], c["rule"]
        ga, gb = region(c["a"], rule), region(c["b"], rule)
        tol = 3 * GRID * (perimeter(c["a"]) + perimeter(c["b"])) + 1e-6
        boundary = unary_union([ga.boundary, gb.boundary])
        expected = {
            "ra": ga, "rb": gb,
            "union": ga.union(gb), "intersection": ga.intersection(gb),
            "difference": ga.difference(gb), "xor": ga.symmetric_difference(gb),
        }
        if c["codes"] != [0, 0]:
            failures.append(f"case {cid}: resolve codes {c['codes']}")
            continue
        areas = {}
        for name, geom in expected.items():
            res = c[name]
            edges = res if name in ("ra", "rb") else res["edges"]
            if name not in ("ra", "rb"):
                if res["code"] != 0 or not res["balanced"]:
                    failures.append(f"case {cid} {name}: code {res['code']} balanced {res['balanced']}")
                    continue
            ours = edges_area(edges)
            areas[name] = ours
            if name not in ("ra", "rb") and not abs(res["path_area"] - ours) < 1e-6:
                failures.append(f"case {cid} {name}: contours from ToPath cover {res['path_area']}, edges {ours}")
            if abs(ours - geom.area) > tol:
                failures.append(f"case {cid} {name}: area {ours:.6f} expected {geom.area:.6f} (tol {tol:.4f})")
                continue
            # Sample points: a winding of 0 or 1 everywhere, and inclusion as Shapely says.
            minx, miny, maxx, maxy = 0, 0, 100, 100
            bad = 0
            for _ in range(40):
                x, y = rnd.uniform(minx, maxx), rnd.uniform(miny, maxy)
                p = Point(x, y)
                if boundary.distance(p) < 4 * GRID:
                    continue
                w = edges_winding(edges, x, y)
                # Our edges run with the filled side on the left (y down): winding -1 inside
                # in the standard sense used by edges_winding.
                if w not in (0, -1):
                    failures.append(f"case {cid} {name}: winding {w} at ({x:.4f},{y:.4f})")
                    bad += 1
                    break
                if (w == -1) != geom.contains(p):
                    failures.append(f"case {cid} {name}: point ({x:.4f},{y:.4f}) ours {w == -1}")
                    bad += 1
                    break
            checked += 1
        if len(areas) == 6:
            lhs = areas["union"]
            rhs = areas["ra"] + areas["rb"] - areas["intersection"]
            if abs(lhs - rhs) > tol:
                failures.append(f"case {cid}: inclusion-exclusion {lhs:.6f} vs {rhs:.6f}")
    print(f"{cases} cases, {checked} results checked, {len(failures)} failures")
    for f in failures[:40]:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Reads a DXF with ezdxf (an independent reader) and prints its version, its units and what
ezdxf's auditor found wrong, then each entity: LINE x1 y1 x2 y2, ARC cx cy r start end,
CIRCLE cx cy r, POINT x y, each after its layer."""
import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
print("version", doc.dxfversion)
print("units", doc.header.get("$INSUNITS", 0))
auditor = doc.audit()
print("errors", len(auditor.errors))
for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "LINE":
        print("LINE", e.dxf.layer, e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y)
    elif kind == "ARC":
        print("ARC", e.dxf.layer, e.dxf.center.x, e.dxf.center.y, e.dxf.radius,
              e.dxf.start_angle, e.dxf.end_angle)
    elif kind == "CIRCLE":
        print("CIRCLE", e.dxf.layer, e.dxf.center.x, e.dxf.center.y, e.dxf.radius)
    elif kind == "POINT":
        print("POINT", e.dxf.layer, e.dxf.location.x, e.dxf.location.y)
    else:
        print("OTHER", kind)

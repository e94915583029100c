#!/usr/bin/python3
"""Reads an SVG with a real XML parser and prints its size and viewBox, then every path's data as
it stands, one path a line ("d ..."), for the test to evaluate by the SVG definition."""
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"
root = ET.parse(sys.argv[1]).getroot()
if root.tag != NS + "svg":
    sys.exit("not an svg root: " + root.tag)
print("size", root.get("width"), root.get("height"))
print("viewBox", root.get("viewBox"))
for path in root.iter(NS + "path"):
    print("d", " ".join(path.get("d").split()))

#!/usr/bin/python3
"""Reads an SVG with a real XML parser and prints every path's commands, one per line:
"path", then "M x y", "L x y" or "A rx ry rotation large sweep x y"; the size and viewBox first."""
import re
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"
root = ET.parse(sys.argv[1]).getroot()
if root.tag != NS + "svg":
    sys.exit("not an svg root: " + root.tag)
print("size", root.get("width"), root.get("height"), root.get("viewBox"))
ARGS = {"M": 2, "L": 2, "A": 7}
for path in root.iter(NS + "path"):
    print("path")
    tokens = re.findall(r"[MLA]|-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?", path.get("d"))
    i = 0
    while i < len(tokens):
        command = tokens[i]
        if command not in ARGS:
            sys.exit("unexpected token " + command)
        numbers = [float(t) for t in tokens[i + 1:i + 1 + ARGS[command]]]
        if len(numbers) != ARGS[command]:
            sys.exit("short command " + command)
        print(command, " ".join(repr(n) for n in numbers))
        i += 1 + ARGS[command]

#!/usr/bin/env python3
"""needle_angle.py SHOT.ppm WINX WINW: the angle of the needle on the traditional dial in a
screenshot, in needle units (65536 a turn, 0 up, clockwise positive), or "none".

The panel spans the window's width and 2000 units across; it starts under the menu bar, where
the panel colour at its left edge begins, and the dial's centre lies 1200 units below its top.
The needle is what is red between radius 500 and 1000 of that centre."""
import math
import sys


def read_ppm(path):
    data = open(path, 'rb').read()
    fields, at = [], 2
    while len(fields) < 3:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b'#':
            at = data.index(b'\n', at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(int(data[at:end]))
        at = end
    w, h, _ = fields
    return w, h, data[at + 1:]


def main():
    w, h, px = read_ppm(sys.argv[1])
    winx, winw = int(sys.argv[2]), int(sys.argv[3])

    def rgb(x, y):
        i = (y * w + x) * 3
        return px[i], px[i + 1], px[i + 2]

    panel = rgb(winx + 2, 60)
    top = 60
    while top > 0 and rgb(winx + 2, top - 1) == panel:
        top -= 1
    scale = winw / 2000.0
    cx, cy = winx + winw / 2.0, top + 1200 * scale
    sx = sy = n = 0
    for y in range(top, min(h, int(cy))):
        for x in range(winx, winx + winw):
            r, g, b = rgb(x, y)
            if r > 200 and g < 80 and b < 80:
                d = math.hypot(x - cx, y - cy) / scale
                if 520 < d < 980:
                    sx += x - cx
                    sy += cy - y
                    n += 1
    if n < 10:
        print("none")
        return
    print(round(math.atan2(sx / n, sy / n) / (2 * math.pi) * 65536))


main()

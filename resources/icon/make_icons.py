#!/usr/bin/env python3
"""Draws the demo's icon: a small sheet with a blue header, a row gutter, a
3 x 3 grid of cells and the current cell framed with its fill handle.

Writes smartgrid-demo-<N>.png (32-bit RGBA) for N in SIZES and
smartgrid-demo.ico holding all of them as embedded PNGs. Only the standard
library is used, so it runs anywhere: python3 resources/icon/make_icons.py
Each size is laid out on its own pixel grid so that lines stay sharp; only
the rounded corners are anti-aliased.
"""

import os
import struct
import zlib

SIZES = (16, 32, 48, 64, 96, 128, 256)
HERE = os.path.dirname(os.path.abspath(__file__))

BORDER = (0x2F, 0x3E, 0x4E)
HEADER = (0x3A, 0x78, 0xC9)
HEADER_LINE = (0x7F, 0xA8, 0xE0)
GUTTER = (0xE3, 0xEA, 0xF3)
CELL = (0xFF, 0xFF, 0xFF)
GRID_LINE = (0xC3, 0xCD, 0xD8)
SELECTION = (0xFF, 0xFF, 0xCA)
FRAME = (0x1F, 0x2A, 0x36)

COLUMNS = ROWS = 3
SUPERSAMPLING = 4


def rounded_rect_coverage(px, py, left, top, right, bottom, radius):
    """Share of pixel (px, py) inside the rounded rectangle [left, right) x [top, bottom)."""
    inside = 0
    for sy in range(SUPERSAMPLING):
        for sx in range(SUPERSAMPLING):
            x = px + (sx + 0.5) / SUPERSAMPLING
            y = py + (sy + 0.5) / SUPERSAMPLING
            if not (left <= x < right and top <= y < bottom):
                continue
            cx = min(max(x, left + radius), right - radius)
            cy = min(max(y, top + radius), bottom - radius)
            if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                inside += 1
    return inside / (SUPERSAMPLING * SUPERSAMPLING)


def split(start, end, parts):
    """Pixel edges dividing [start, end) into nearly equal parts."""
    return [start + round((end - start) * i / parts) for i in range(parts + 1)]


class Layout:
    """Where each element of the icon lies at one size, in whole pixels."""

    def __init__(self, size):
        self.size = size
        self.margin = max(1, round(size / 16))
        self.radius = size * 0.12
        self.border = max(1, round(size / 32))
        self.line = max(1, round(size / 64))
        inner_left = self.margin + self.border
        inner_right = size - self.margin - self.border
        self.header_bottom = self.margin + max(3, round(size * 0.22))
        self.gutter_right = self.margin + max(3, round(size * 0.2))
        self.column_edges = split(self.gutter_right, inner_right, COLUMNS)
        self.row_edges = split(self.header_bottom, size - self.margin - self.border, ROWS)
        self.inner_left = inner_left
        self.frame = max(1, round(size / 40))
        # Too small to read at the smallest size, where it would only blot the cell.
        self.handle = round(size / 14) if size >= 24 else 0

    def content(self, x, y):
        """Colour of the sheet's inside at pixel (x, y)."""
        on_column_line = any(e <= x < e + self.line for e in self.column_edges[:-1])
        on_row_line = any(e <= y < e + self.line for e in self.row_edges[:-1])
        if y < self.header_bottom:
            if x >= self.gutter_right and on_column_line:
                return HEADER_LINE
            return HEADER
        if x < self.gutter_right:
            return GRID_LINE if on_row_line else GUTTER
        selected = self.selected_cell()
        if self.in_fill_handle(x, y, selected):
            return FRAME
        if self.in_frame(x, y, selected):
            return FRAME
        if on_column_line or on_row_line:
            return GRID_LINE
        if selected[0] <= x < selected[2] and selected[1] <= y < selected[3]:
            return SELECTION
        return CELL

    def selected_cell(self):
        # The middle cell, so the frame and handle sit clear of the border.
        c, r = COLUMNS // 2, ROWS // 2
        return (self.column_edges[c], self.row_edges[r], self.column_edges[c + 1] + self.line,
                self.row_edges[r + 1] + self.line)

    def in_frame(self, x, y, cell):
        left, top, right, bottom = cell
        if not (left <= x < right and top <= y < bottom):
            return False
        return (x < left + self.frame or x >= right - self.frame or
                y < top + self.frame or y >= bottom - self.frame)

    def in_fill_handle(self, x, y, cell):
        if not self.handle:
            return False
        _, _, right, bottom = cell
        half = self.handle // 2
        return right - half - 1 <= x < right - half - 1 + self.handle and \
            bottom - half - 1 <= y < bottom - half - 1 + self.handle


def render(size):
    """RGBA rows of the icon at one size."""
    lay = Layout(size)
    outer = (lay.margin, lay.margin, size - lay.margin, size - lay.margin)
    inner = (outer[0] + lay.border, outer[1] + lay.border, outer[2] - lay.border, outer[3] - lay.border)
    inner_radius = max(0.0, lay.radius - lay.border)
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            a_outer = rounded_rect_coverage(x, y, *outer, lay.radius)
            if a_outer == 0:
                row += b"\0\0\0\0"
                continue
            a_inner = rounded_rect_coverage(x, y, *inner, inner_radius)
            fill = lay.content(x, y)
            colour = [round((a_inner * f + (a_outer - a_inner) * b) / a_outer) for f, b in zip(fill, BORDER)]
            row += bytes(colour) + bytes([round(255 * a_outer)])
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA, no interlace
    raw = b"".join(b"\0" + r for r in rows)  # filter type 0 on every row
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def ico(images):
    """An icon file whose entries are PNG streams (readable by Windows Vista and later)."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries, blobs = b"", b""
    for size, data in images:
        dim = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        blobs += data
        offset += len(data)
    return directory + entries + blobs


def main():
    images = []
    for size in SIZES:
        data = png(size, render(size))
        with open(os.path.join(HERE, "smartgrid-demo-%d.png" % size), "wb") as f:
            f.write(data)
        images.append((size, data))
    with open(os.path.join(HERE, "smartgrid-demo.ico"), "wb") as f:
        f.write(ico(images))


if __name__ == "__main__":
    main()

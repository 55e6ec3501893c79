"""The palette and the pen with which all icons are drawn."""
import math
import re
from contextlib import contextmanager
from pathlib import Path

import cairo
from PIL import Image

ROOT = Path(__file__).resolve().parents[2]

INK = "#dfe3e6"
DIM = "#8a9299"
DARK = "#23272b"
WHITE = "#ffffff"
GREEN = "#7cc05a"
DEEP_GREEN = "#4f9447"
BROWN = "#c1905f"
BLUE = "#62aee8"
AMBER = "#f0b64b"
RED = "#e8705f"

GRID = 24
LINE = 1.6


class Pen:
    """Draws on a square of 24 units, y pointing down. Shapes take a `stroke` and a `fill` colour, either may be None."""

    def __init__(self, size):
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
        self.context = cairo.Context(self.surface)
        self.context.scale(size / GRID, size / GRID)
        self.context.set_line_cap(cairo.LINE_CAP_ROUND)
        self.context.set_line_join(cairo.LINE_JOIN_ROUND)

    def path(self, outline, stroke=INK, fill=None, width=LINE, dash=()):
        """`outline` uses the absolute commands M, L, H, V, C and Z of SVG."""
        c = self.context
        for command, text in re.findall(r"([MLHVCZ])([^A-Z]*)", outline):
            numbers = [float(n) for n in text.split()]
            if command == "M":
                c.move_to(*numbers[:2])
                numbers = numbers[2:]
            if command in "ML":
                for i in range(0, len(numbers), 2):
                    c.line_to(*numbers[i:i + 2])
            elif command == "H":
                c.line_to(numbers[0], c.get_current_point()[1])
            elif command == "V":
                c.line_to(c.get_current_point()[0], numbers[0])
            elif command == "C":
                for i in range(0, len(numbers), 6):
                    c.curve_to(*numbers[i:i + 6])
            else:
                c.close_path()
        self._paint(stroke, fill, width, dash)

    def polyline(self, points, stroke=INK, fill=None, width=LINE):
        for point in points:
            self.context.line_to(*point)
        self._paint(stroke, fill, width)

    def ellipse(self, x, y, rx, ry, stroke=INK, fill=None, width=LINE, dash=()):
        with self.moved(x, y):
            self.context.scale(rx, ry)
            self.context.arc(0, 0, 1, 0, math.tau)
        self._paint(stroke, fill, width, dash)

    def circle(self, x, y, radius, stroke=INK, fill=None, width=LINE, dash=()):
        self.ellipse(x, y, radius, radius, stroke, fill, width, dash)

    def dot(self, x, y, radius, colour=INK):
        self.circle(x, y, radius, None, colour)

    def box(self, left, top, right, bottom, stroke=INK, fill=None, radius=1.5, width=LINE, dash=()):
        corners = (right - radius, bottom - radius), (left + radius, bottom - radius), \
                  (left + radius, top + radius), (right - radius, top + radius)
        for quarter, (x, y) in enumerate(corners):
            self.context.arc(x, y, radius, quarter * math.pi / 2, (quarter + 1) * math.pi / 2)
        self.context.close_path()
        self._paint(stroke, fill, width, dash)

    def head(self, x, y, degrees, colour=INK, size=3.2):
        """An arrow head with its tip at (x, y); 0 degrees points right, 90 down."""
        with self.moved(x, y, degrees):
            self.path(f"M 0 0 L {-size} {-size * 0.6} V {size * 0.6} Z", colour, colour, 1)

    def arrow(self, x0, y0, x1, y1, colour=INK):
        self.path(f"M {x0} {y0} L {x0 + (x1 - x0) * 0.85} {y0 + (y1 - y0) * 0.85}", colour)
        self.head(x1, y1, math.degrees(math.atan2(y1 - y0, x1 - x0)), colour)

    @contextmanager
    def moved(self, x=0, y=0, degrees=0, scale=1, mirror=False):
        self.context.save()
        self.context.translate(x, y)
        self.context.rotate(math.radians(degrees))
        self.context.scale(-scale if mirror else scale, scale)
        yield
        self.context.restore()

    def image(self):
        size = self.surface.get_width(), self.surface.get_height()
        return Image.frombuffer("RGBA", size, bytes(self.surface.get_data()), "raw", "BGRa", 0, 1)

    def _paint(self, stroke, fill, width, dash=()):
        c = self.context
        if fill:
            c.set_source_rgba(*rgba(fill))
            c.fill_preserve()
        if stroke:
            c.set_source_rgba(*rgba(stroke))
            c.set_line_width(width)
            c.set_dash(dash)
            c.stroke_preserve()
        c.new_path()


def rgba(colour):
    """The four channels, 0 to 1, of "#rrggbb" or "#rrggbbaa"."""
    return [channel / 255 for channel in bytes.fromhex((colour[1:] + "ff")[:8])]


def draw(glyph, size):
    pen = Pen(size)
    glyph(pen)
    return pen.image()


def output_path(name):
    """The path of a file below the project's root, with its folder made."""
    path = ROOT / name
    path.parent.mkdir(parents=True, exist_ok=True)
    return path


def save(image, name):
    options = {".png": {"optimize": True}, ".tga": {"compression": "tga_rle"}, ".jpg": {"quality": 90}}
    image.save(output_path(name), **options.get(Path(name).suffix, {}))

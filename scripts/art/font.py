"""The bitmap font of the 3D views, drawn from DejaVu Sans, and its licence."""
import math
import struct
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

from canvas import output_path

SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SOURCE_LICENCE = Path("/usr/share/doc/fonts-dejavu-core/copyright")

MAGIC = 6666
SIDE = 512
CELL = 48  # Labels are 12 and 24 units high, which are whole mip-map levels of this.
POINTS = 42
BASELINE = round(CELL * (1 - 0.19))  # Where the baseline anchors expect it.
GAP = 8  # Keeps neighbours apart in the smaller levels.
ROW_BIAS = SIDE // 512  # The program samples this many rows after the stored ones.


def build():
    font = ImageFont.truetype(SOURCE, POINTS, layout_engine=ImageFont.Layout.BASIC)
    coverage = Image.new("L", (SIDE, SIDE))
    draw = ImageDraw.Draw(coverage)
    records = [bytes(24)] * 256

    x = y = GAP
    for code in range(32, 127):
        # A glyph's quad is as wide as its advance, so the advance takes in what overhangs.
        ink_left, _, ink_right, _ = font.getbbox(chr(code), anchor="ls")
        overhang = max(0, -ink_left)
        width = overhang + max(round(font.getlength(chr(code))), ink_right)
        if x + width + GAP > SIDE:
            x, y = GAP, y + CELL + GAP
        assert y + CELL <= SIDE

        draw.text((x + overhang, y + BASELINE), chr(code), fill=255, font=font, anchor="ls")
        records[code] = struct.pack("<5If", y - ROW_BIAS, x, y + CELL - ROW_BIAS, x + width, 1, width / CELL)
        x = math.ceil((x + width + GAP) / 4) * 4

    return struct.pack("<4I", MAGIC, SIDE, SIDE, CELL) + b"".join(records) + coverage.tobytes()


def licence():
    paragraph = next(p for p in SOURCE_LICENCE.read_text().split("\n\n") if p.startswith("Files: *"))
    lines = [line.strip() for line in paragraph.splitlines()[1:]]
    heading = "The glyphs of verdana_large.fnt are drawn from DejaVu Sans (https://dejavu-fonts.github.io/).\n\n"
    return heading + "".join(("" if line == "." else line) + "\n" for line in lines)


if __name__ == "__main__":
    output_path("app_data/verdana_large.fnt").write_bytes(build())
    output_path("app_data/verdana_large.license.txt").write_text(licence())

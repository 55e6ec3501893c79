"""Draws the pictures of the simplification page: the broadleaf and the conifer samples, each simplified at its first
branch level with the tool's defaults, seen from the front, from the side and from above, before and after, with how
much of each view the tree covers and how much of it both cover. The test that holds the tool to these figures renders
the views with the program's own shot renderer and prints the figures; this module builds it, runs it and lays its
pictures out."""
import re
import tempfile
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

from canvas import output_path, save

ROOT = Path(__file__).resolve().parents[2]
PROGRAM = ROOT / "build" / "bin" / "editors_tests"
TEST = "Simplification.SimplifiedSamplesReadLikeTheOriginals"
SAMPLES = ["broadleaf", "conifer"]
VIEWS = ["front", "side", "above"]
HEIGHT = 230
BACKGROUND = (136, 153, 170)
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
LINE = re.compile(r"^(\w+)\t(.*)$")
FIGURES = re.compile(r"(\w+) ([\d.]+) -> ([\d.]+) IoU ([\d.]+)")


def shell(command, **options):
    """Runs a command with the project's shell functions."""
    import subprocess
    return subprocess.run(["bash", "-c", f'source "{ROOT}/scripts/common.sh"; {command}'], check=True, **options)


def flattened(path):
    picture = Image.open(path).convert("RGBA")
    ground = Image.new("RGBA", picture.size, BACKGROUND + (255,))
    ground.alpha_composite(picture)
    width = round(picture.width * HEIGHT / picture.height)
    return ground.convert("RGB").resize((width, HEIGHT), Image.LANCZOS)


def sheet(folder, figures):
    """Before above after, a column for each view, its figures below."""
    font = ImageFont.truetype(FONT, 12)
    label = 22
    columns = [[flattened(folder / f"{view}-{when}.png") for when in ("before", "after")] for view in VIEWS]
    gap = 12
    width = sum(column[0].width for column in columns) + gap * (len(columns) - 1)
    image = Image.new("RGB", (width, 2 * HEIGHT + 2 * label + 24), "#2b3036")
    draw = ImageDraw.Draw(image)
    x = 0
    for view, column in zip(VIEWS, columns):
        covered_before, covered_after, iou = figures[view]
        for row, (picture, text) in enumerate(zip(column, (f"{view} before: {covered_before}",
                                                           f"after: {covered_after}, both {iou}"))):
            y = row * (HEIGHT + label)
            image.paste(picture, (x, y))
            draw.text((x + (picture.width - draw.textlength(text, font=font)) / 2, y + HEIGHT + 3), text,
                      fill="#d8dde3", font=font)
        x += column[0].width + gap
    return image


def main():
    shell("build release editors_tests")
    with tempfile.TemporaryDirectory() as temporary:
        folder = Path(temporary)
        result = shell(f'QUERCORIA_SIMPLIFIED_VIEWS="{folder}" on_private_display "{PROGRAM}" --gtest_filter={TEST}',
                       capture_output=True, text=True)
        figures = {}
        for line in result.stdout.splitlines():
            match = LINE.match(line)
            if match and match.group(1) in SAMPLES:
                figures[match.group(1)] = {view: (before, after, iou)
                                           for view, before, after, iou in FIGURES.findall(match.group(2))}
        for sample in SAMPLES:
            name = f"docs/images/simplify-{sample}.jpg"
            save(sheet(folder / sample, figures[sample]), name)
            print(output_path(name), figures[sample])


if __name__ == "__main__":
    main()

"""Draws the pictures of the samples on the help pages, a close view of the broadleaf sample's leaves, and the strips
of pictures that show a property: a sample, grown by the program with one property at a few values, each rendered by
the program's -dbimages, side by side with the value below. Builds the program first."""
import subprocess
import tempfile
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

from canvas import output_path, save

ROOT = Path(__file__).resolve().parents[2]
PROGRAM = ROOT / "build" / "bin" / "quercoria"
SIZE = 250
BACKGROUND = "8899aa"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

SAMPLES = ["broadleaf", "conifer", "palm", "gnarled", "patch"]
SAMPLE_SIZE = 400
SAMPLES_STRIP_HEIGHT = 152

# The leaves page's picture: a part of the crown of a large rendering (left, top, right, bottom), made smaller.
CLOSE_UP_SAMPLE = "broadleaf"
CLOSE_UP_RENDER = 2400
CLOSE_UP_CROP = (1300, 1050, 2140, 1650)
CLOSE_UP_SIZE = (420, 300)

# image, sample, generator, property, values
STRIPS = [
    ("help-spine-length.jpg", "broadleaf", "Limbs", "Spine:Length %", [0.35, 0.6, 0.85]),
    ("help-spine-start-angle.jpg", "broadleaf", "Limbs", "Spine:Start angle", [0.15, 0.45, 0.75]),
    ("help-spine-jink-amount.jpg", "broadleaf", "Limbs", "Spine:Jink amount", [0, 0.6, 1.5]),
    ("help-branch-radius.jpg", "palm", "Trunk", "Branch:Radius", [0.4, 0.8, 1.6]),
    ("help-leaves-size.jpg", "broadleaf", "Leaves", "Leaves:Size", [2, 4, 8]),
]


def shell(command):
    """Runs a command with the project's shell functions."""
    subprocess.run(["bash", "-c", f'source "{ROOT}/scripts/common.sh"; {command}'], check=True)


def grow(folder, sample, generator, path, value):
    """The sample with the one value, as a document in the folder."""
    out = folder / f"{sample}-{generator}-{path.replace(':', '-').replace(' ', '_')}-{value}.qzh"
    subprocess.run([str(PROGRAM), str(ROOT / "samples" / f"{sample}.qzh"), "-set", generator, path, str(value),
                    "-compute", "-output", str(out)], check=True, stdout=subprocess.DEVNULL)
    return out


def strip(pictures, values, path):
    font = ImageFont.truetype(FONT, 15)
    caption = 26
    image = Image.new("RGB", (SIZE * len(pictures), SIZE + caption), "#2b3036")
    draw = ImageDraw.Draw(image)
    for i, (picture, value) in enumerate(zip(pictures, values)):
        image.paste(Image.open(picture).convert("RGB").resize((SIZE, SIZE), Image.LANCZOS), (i * SIZE, 0))
        text = f"{path.split(':')[-1]} {value}"
        width = draw.textlength(text, font=font)
        draw.text((i * SIZE + (SIZE - width) / 2, SIZE + 5), text, fill="#d8dde3", font=font)
    return image


def main():
    shell("build release quercoria")
    with tempfile.TemporaryDirectory() as temporary:
        folder = Path(temporary)
        jobs = []
        for name, sample, generator, path, values in STRIPS:
            for value in values:
                model = grow(folder, sample, generator, path, value)
                jobs.append(f"{model.name}\t{model.stem}.png\t{SIZE * 2}\t{BACKGROUND}\n")
        for sample in SAMPLES:
            jobs.append(f"{ROOT / 'samples' / sample}.qzh\t{sample}.png\t{SAMPLE_SIZE * 2}\t{BACKGROUND}\n")
        jobs.append(f"{ROOT / 'samples' / CLOSE_UP_SAMPLE}.qzh\tclose-up.png\t{CLOSE_UP_RENDER}\t{BACKGROUND}\n")
        (folder / "jobs.txt").write_text("".join(jobs))
        shell(f'on_private_display "{PROGRAM}" -dbimages "{folder / "jobs.txt"}" >/dev/null')
        index = 0
        for name, sample, generator, path, values in STRIPS:
            pictures = [folder / jobs[index + i].split("\t")[1] for i in range(len(values))]
            index += len(values)
            save(strip(pictures, values, path), f"docs/images/{name}")
            print(output_path(f"docs/images/{name}"))
        pictures = [Image.open(folder / f"{sample}.png").convert("RGB") for sample in SAMPLES]
        for sample, picture in zip(SAMPLES, pictures):
            save(picture.resize((SAMPLE_SIZE, SAMPLE_SIZE), Image.LANCZOS), f"docs/images/{sample}.jpg")
        side = SAMPLES_STRIP_HEIGHT
        row = Image.new("RGB", (side * len(pictures), side))
        for i, picture in enumerate(pictures):
            row.paste(picture.resize((side, side), Image.LANCZOS), (i * side, 0))
        save(row, "docs/images/samples.jpg")
        close_up = Image.open(folder / "close-up.png").convert("RGB").crop(CLOSE_UP_CROP)
        save(close_up.resize(CLOSE_UP_SIZE, Image.LANCZOS), "docs/images/leaves.jpg")


if __name__ == "__main__":
    main()

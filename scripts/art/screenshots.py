"""Takes the pictures of the program on the help pages: the main window, its panes, the tree window's toolbar and
menus and the curve editor, each grabbed from a private screen by benchmarks/screenshots, which opens a copy of the
broadleaf sample in a home of its own. Builds the program first."""
import subprocess
import tempfile
from pathlib import Path

from PIL import Image

from canvas import output_path, save

ROOT = Path(__file__).resolve().parents[2]
PROGRAM = ROOT / "build" / "bin" / "quercoria_screenshots"
SHOTS = ["main-window", "materials-pane", "property-bar", "generation-pane", "toolbar", "curve-editor", "add-menu",
         "forces-menu", "wind-menu"]
SMALL_WIDTH = 760
USER = "robin"  # the home that the pictures show


def shell(command):
    """Runs a command with the project's shell functions."""
    subprocess.run(["bash", "-c", f'source "{ROOT}/scripts/common.sh"; {command}'], check=True)


def in_private_home(command):
    """The command, run where /home holds only a fresh home of one user, so that the pictures show the paths of a
    user's folder and nothing of the real home is read or written."""
    home = f"/home/{USER}"
    inner = f'mount -t tmpfs home /home && mkdir {home} && export HOME={home} && {command}'
    return f"unshare --mount --map-root-user --propagation private bash -c '{inner}'"


def main():
    shell("build release quercoria_screenshots")
    with tempfile.TemporaryDirectory() as temporary:
        folder = Path(temporary)
        shell(in_private_home(f'source "{ROOT}/scripts/common.sh"; '
                              f'on_private_display "{PROGRAM}" "{ROOT / "samples"}" "{folder}" >/dev/null'))
        for name in SHOTS:
            picture = Image.open(folder / f"{name}.png").convert("RGB")
            save(picture, f"docs/images/{name}.jpg")
            print(output_path(f"docs/images/{name}.jpg"))
            if name == "main-window":
                height = round(picture.height * SMALL_WIDTH / picture.width)
                save(picture.resize((SMALL_WIDTH, height), Image.LANCZOS), "docs/images/main-window-small.jpg")


if __name__ == "__main__":
    main()

"""The pattern that the lightmap-density render mode lays over a model: equal squares show equal density."""
from PIL import Image

from canvas import save

SIDE = 64
CELL = SIDE // 2
LIGHT, DARK, LINE = (255, 255, 255, 255), (170, 170, 170, 255), (96, 96, 96, 255)


def texel(x, y):
    if x % CELL in (0, CELL - 1) or y % CELL in (0, CELL - 1):
        return LINE
    return LIGHT if (x // CELL + y // CELL) % 2 == 0 else DARK


if __name__ == "__main__":
    image = Image.new("RGBA", (SIDE, SIDE))
    image.putdata([texel(x, y) for y in range(SIDE) for x in range(SIDE)])
    save(image, "app_data/lightmap_grid.tga")

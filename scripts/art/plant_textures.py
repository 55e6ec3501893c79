"""Paints the bark, foliage and ground textures of the samples and templates, each with a normal map beside it.

Bark and ground tile in both directions. Foliage stands on the middle of the picture's bottom edge and grows upwards.
"""
import math
import random

import cairo
import numpy as np
from PIL import Image, ImageFilter

from canvas import rgba, save

FOLDER = "samples/textures"
# The templates carry their own copies, so that they need nothing from the samples.
FOR_TEMPLATES = {"bark_furrowed", "bark_scaly", "bark_ringed", "bark_weathered", "leaves_lobed", "leaf", "needles",
                 "frond_palm", "frond_fern"}


def save_texture(image, name):
    save(image, f"{FOLDER}/{name}")
    if name.split(".")[0].removesuffix("_Normal") in FOR_TEMPLATES:
        save(image, f"templates/textures/{name}")
SIZE = 512


def noise(seed, across, along, falloff=1.4):
    """Tiling noise of deviation 1, whose features are about 1/across of the width and 1/along of the height."""
    spectrum = np.fft.fft2(np.random.RandomState(seed).normal(size=(SIZE, SIZE)))
    frequency = np.fft.fftfreq(SIZE, 1 / SIZE)
    distance = np.hypot(frequency[None, :] / across, frequency[:, None] / along)
    field = np.fft.ifft2(spectrum / (1 + distance ** 2) ** falloff).real
    return (field - field.mean()) / field.std()


def plates(seed, across, along, warp):
    """Tiling cells: each pixel's distance from its cell's border, and a random number for its cell."""
    state = np.random.RandomState(seed)
    jitter, shade = state.rand(along, across, 2), state.rand(along, across)
    y, x = np.mgrid[0:SIZE, 0:SIZE] / SIZE
    x = x * across + warp * noise(seed + 1, 8, 8, 1.1)
    y = y * along + warp * noise(seed + 2, 8, 8, 1.1) * 0.5
    distances, shades = [], []
    for row in (np.floor(y).astype(int) + step for step in (-1, 0, 1)):
        for column in (np.floor(x).astype(int) + step for step in (-1, 0, 1)):
            cell = row % along, column % across
            distances.append(np.hypot(column + jitter[cell][..., 0] - x, row + jitter[cell][..., 1] - y))
            shades.append(shade[cell])
    nearest, second = np.sort(distances, axis=0)[:2]
    return second - nearest, np.take_along_axis(np.array(shades), np.argmin(distances, axis=0)[None], 0)[0]


def ramp(values, *colours):
    stops = np.linspace(0, 1, len(colours))
    return np.stack([np.interp(values, stops, [rgba(c)[i] for c in colours]) for i in range(3)], axis=-1)


def blend(colour, other, amount):
    amount = np.clip(amount, 0, 1)[..., None]
    return colour * (1 - amount) + np.array(rgba(other)[:3]) * amount


def to_image(channels):
    return Image.fromarray((np.clip(channels, 0, 1) * 255 + 0.5).astype(np.uint8))


def normal_map(height, depth):
    """Red grows to the right and green upwards; `depth` is the full height in pixels."""
    x = (np.roll(height, 1, 1) - np.roll(height, -1, 1)) * depth / 2
    y = (np.roll(height, -1, 0) - np.roll(height, 1, 0)) * depth / 2
    normal = np.stack([x, y, np.ones_like(x)], axis=-1)
    return to_image(normal / np.linalg.norm(normal, axis=-1, keepdims=True) / 2 + 0.5)


def write_surface(name, colour, height, depth):
    save_texture(to_image(colour), f"{name}.jpg")
    save_texture(normal_map(height, depth), f"{name}_Normal.jpg")


# Bark and ground

def furrowed_bark():
    border, shade = plates(1, 11, 3, 0.16)
    cracks, _ = plates(5, 16, 14, 0.2)
    height = np.tanh(border * 3.2) * (0.62 + 0.14 * shade) + 0.12 * np.tanh(cracks * 7) + 0.05 * noise(3, 50, 14, 1)
    colour = ramp(height + 0.04 * noise(4, 90, 60, 0.9), "#261d16", "#4a3b2d", "#6d5c49", "#93846f")
    write_surface("bark_furrowed", blend(colour, "#707a52", (noise(9, 3, 3, 1) - 0.7) * 0.5 * height), height, 13)


def scaly_bark():
    border, shade = plates(11, 9, 6, 0.1)
    flakes = np.round(noise(13, 18, 12, 1.3) * 1.5) / 1.5
    height = np.tanh(border * 6) * (0.55 + 0.25 * shade + 0.06 * flakes) + 0.025 * noise(14, 60, 30, 1)
    colour = ramp(height + 0.03 * noise(15, 90, 90, 0.9), "#1f1611", "#4b3225", "#77523b", "#a08066")
    write_surface("bark_scaly", colour, height, 9)


def ringed_bark():
    rows = np.mgrid[0:SIZE, 0:SIZE][0] / SIZE * 9 + 0.07 * noise(21, 2, 7, 1.3)
    ring = rows % 1
    height = 0.65 * np.minimum(ring * 9, 1) * (1 - 0.45 * ring) + 0.15 + 0.06 * noise(22, 70, 6, 1)
    colour = ramp(height + 0.05 * noise(23, 4, 12, 1), "#332a21", "#695a48", "#94866f", "#b7ab94")
    write_surface("bark_ringed", colour, height, 8)


def weathered_bark():
    grain = noise(31, 9, 1.2, 1.5)
    height = 0.68 * np.tanh(np.abs(grain) * 1.4) + 0.18 + 0.055 * noise(32, 60, 5, 1)
    colour = ramp(height + 0.05 * noise(33, 5, 3, 0.9), "#241d18", "#554a3f", "#7f7568", "#aba394")
    write_surface("bark_weathered", blend(colour, "#8d9670", (noise(34, 5, 5, 0.9) - 1.1) * 0.8), height, 10)


def stone():
    height = 0.5 + 0.13 * noise(41, 4, 4, 1.15) + 0.05 * np.tanh(np.abs(noise(42, 3, 3, 1.4)) * 9)
    colour = ramp(height + 0.06 * noise(43, 120, 120, 0.8), "#3d3c39", "#77756e", "#aaa79d")
    write_surface("stone", blend(colour, "#66753f", (noise(44, 4, 4, 0.9) - 0.7) * 0.8), height, 22)


def soil():
    height = 0.5 + 0.1 * noise(51, 14, 14, 0.9)
    colour = ramp(height + 0.05 * noise(52, 120, 120, 0.8), "#241b12", "#4d3c28", "#7a6546")
    write_surface("soil", blend(colour, "#4a5d28", 0.4 + 0.4 * noise(53, 4, 4, 0.8)), height, 10)


# Foliage

class Foliage:
    """Paints colour and height side by side on an area 1 high and `width` wide, with x = 0 in the middle and y upwards."""

    def __init__(self, seed, width=1):
        self.random = random.Random(seed)
        self.surfaces = [cairo.ImageSurface(cairo.FORMAT_ARGB32, SIZE, SIZE) for _ in range(2)]
        self.colour, self.height = self.contexts = [cairo.Context(surface) for surface in self.surfaces]
        for context in self.contexts:
            context.transform(cairo.Matrix(SIZE / width, 0, 0, -SIZE, SIZE / 2, SIZE))
            context.set_line_cap(cairo.LINE_CAP_ROUND)

    def tone(self, dark, light):
        share = self.random.random()
        return [a + (b - a) * share for a, b in zip(rgba(dark), rgba(light))][:3]

    def line(self, points, width, colour, height=0.8, alpha=1):
        for context, source in zip(self.contexts, (colour, [height] * 3)):
            for point in points:
                context.line_to(*point)
            context.set_source_rgba(*source, alpha)
            context.set_line_width(width)
            context.stroke()

    def stem(self, x, y, degrees, length, bend, width, colour, steps=24):
        """Paints a tapering stem, 0 degrees upwards, and returns (share of length, x, y, degrees) along it."""
        stations = [(0, x, y, degrees)]
        for i in range(1, steps + 1):
            heading = degrees + bend * i / steps
            end = x + math.sin(math.radians(heading)) * length / steps, y + math.cos(math.radians(heading)) * length / steps
            self.line([(x, y), end], width * (1 - 0.65 * i / steps), rgba(colour)[:3])
            x, y = end
            stations.append((i / steps, x, y, heading))
        return stations

    def blade(self, x, y, degrees, length, half_width, colour, veins=0, bend=0.0):
        """A leaf whose outline is `half_width(t)` from its midrib, both in shares of its length."""
        for context in self.contexts:
            context.save()
            context.translate(x, y)
            context.rotate(-math.radians(degrees))
            context.scale(length, length)

        def at(t, side):
            return bend * t * t + side * half_width(t), t

        steps = [i / 80 for i in range(81)]
        widest, tilt = max(map(half_width, steps)), self.random.uniform(-0.2, 0.2)
        for context, tone in zip(self.contexts, (colour, [0.5] * 3)):
            shades = (0.86, 1, 1.1) if context is self.colour else (1.25 - tilt, 0.9, 1.25 + tilt)
            fill = cairo.LinearGradient(-widest, 0, widest, 0)
            for stop, shade in enumerate(shades):
                fill.add_color_stop_rgb(stop / 2, *(channel * shade for channel in tone))
            for point in [at(t, -1) for t in steps] + [at(t, 1) for t in reversed(steps)]:
                context.line_to(*point)
            context.set_source(fill)
            context.fill()

        pale = [min(1, channel * 1.35 + 0.06) for channel in colour]
        self.line([at(t, 0) for t in steps[:76]], min(0.018, widest / 4), pale, 0.35, 0.8)
        for i in range(veins):
            t = (i + 0.3) / (veins + 1.2)
            for side in -0.85, 0.85:
                self.line([at(t, 0), at(t + 0.07, side / 2), at(t + 0.17, side)], 0.009, pale, 0.4, 0.5)
        for context in self.contexts:
            context.restore()

    def write(self, name):
        painted, relief = (Image.frombuffer("RGBA", (SIZE, SIZE), bytes(s.get_data()), "raw", "BGRa", 0, 1)
                           for s in self.surfaces)
        # Filtering reads the transparent pixels too, so they take the foliage's mean colour.
        pixels = np.array(painted) / 255
        alpha = pixels[..., 3:]
        mean = (pixels[..., :3] * alpha).sum((0, 1)) / alpha.sum()
        mottled = pixels[..., :3] * (1 + 0.04 * noise(61, 25, 25, 1.6))[..., None]
        save_texture(to_image(np.concatenate([np.where(alpha > 0.1, mottled, mean), alpha], -1)), f"{name}.png")

        level = Image.alpha_composite(Image.new("RGBA", relief.size, "#888888"), relief).convert("L")
        save_texture(normal_map(np.array(level.filter(ImageFilter.GaussianBlur(1))) / 255, 24), f"{name}_Normal.png")


def ovate(width, teeth=0):
    return lambda t: width * abs(math.sin(math.pi * t ** 0.75)) ** 0.9 * (1 - 0.09 * (t * teeth % 1))


def lobed(t):
    return 0.3 * abs(math.sin(math.pi * t ** 1.35)) ** 0.7 * (0.62 + 0.38 * abs(math.sin(math.pi * 4.5 * t)) ** 0.7)


def strap(width):
    return lambda t: width * min(1, 0.4 + 4 * t) * (1 - t ** 2.5)


def leafy_twig(name, seed, outline, size, veins, dark, light, spacing):
    art = Foliage(seed)
    main = art.stem(0, 0, -4, 0.98 - size, 10, 0.014, "#5a4630")
    twigs = [main] + [art.stem(*main[at][1:3], angle, length, -angle / 3, 0.009, "#5f4d33", 12)
                      for at, angle, length in ((5, -52, 0.33), (7, 50, 0.34), (12, -42, 0.3), (14, 40, 0.27))]
    for twig in twigs:
        for i, (_, x, y, degrees) in enumerate(reversed(twig[4::spacing])):
            turn = (55 if i % 2 else -55) + art.random.uniform(-14, 14)
            art.blade(x, y, degrees + turn, size * art.random.uniform(0.75, 1), outline, art.tone(dark, light), veins)
        art.blade(*twig[-1][1:], size, outline, art.tone(dark, light), veins)
    art.write(name)


def single_leaf():
    art = Foliage(72)
    art.stem(0, 0, 0, 0.14, 0, 0.02, "#74913f")
    art.blade(0, 0.1, 0, 0.88, ovate(0.33, 22), rgba("#4f8432")[:3], 8)
    art.write("leaf")


def needle_spray():
    art = Foliage(73)

    def shoot(x, y, degrees, length, width):
        stations = art.stem(x, y, degrees, length, -degrees / 5, width, "#5b432c", max(4, int(length * 150)))
        for share, x, y, heading in stations:
            for side in -1, 1, art.random.uniform(-0.6, 0.6):
                angle = math.radians(heading + side * art.random.uniform(35, 58) * (1 - 0.5 * share ** 6))
                tone = art.tone("#4c7838", "#86a850") if share > 0.8 else art.tone("#254529", "#4f7643")
                art.line([(x, y), (x + math.sin(angle) * 0.028, y + math.cos(angle) * 0.028)], 0.0045, tone,
                         art.random.uniform(0.5, 0.7))
        return stations

    for i, (share, x, y, _) in enumerate(shoot(0, 0, 0, 0.94, 0.014)[14:-10:10]):
        side = 1 if i % 2 else -1
        twig = shoot(x, y, side * 54, 0.66 * min(1.05 - share, 0.45 + 1.6 * share) * art.random.uniform(0.8, 1), 0.008)
        for j, (_, x, y, heading) in enumerate(twig[20:-12:13]):
            shoot(x, y, heading + side * (38 if j % 2 else -38), 0.085, 0.005)
    art.write("needles")


def pinnate_frond(name, seed, width, pairs, reach, outline, angles, dark, light, stalk):
    """A stalk with pairs of leaflets whose length is `reach(t)` and whose angle moves between `angles`."""
    art = Foliage(seed, width)
    length = 0.99 - reach(1)
    for share, x, y, _ in art.stem(0, 0, 0, length, 0, 0.004, light, pairs)[2:]:
        for side in -1, 1:
            angle = angles[0] + (angles[1] - angles[0]) * share ** 3 + art.random.uniform(-2.5, 2.5)
            art.blade(x, y, side * angle, reach(share) * art.random.uniform(0.92, 1), outline, art.tone(dark, light),
                      bend=-side * 0.06)
    art.stem(0, 0, 0, length, 0, 0.009, stalk)
    art.write(name)


def grass_tuft(name, seed, flowers):
    art = Foliage(seed)
    for _ in range(16 if flowers else 46):
        x = art.random.gauss(0, 0.05)
        art.blade(x, 0, x * 130, art.random.uniform(0.45, 0.95) * (0.55 if flowers else 1), strap(0.018),
                  art.tone("#3e6a26", "#8fae4c"), bend=x * 1.2 + art.random.uniform(-0.14, 0.14))
    for degrees, length in ((-15, 0.66), (-5, 0.88), (4, 0.58), (11, 0.8), (22, 0.62))[:flowers]:
        _, x, y, _ = art.stem(0, 0, degrees, length, degrees / 2, 0.014, "#5c8434")[-1]
        for petal in range(0, 360, 24):
            art.blade(x, y, petal, 0.085, ovate(0.17), art.tone("#dcdcd2", "#f4f2e8"))
        art.line([(x, y), (x, y)], 0.05, rgba("#e2b12c")[:3])
    art.write(name)


if __name__ == "__main__":
    for surface in furrowed_bark, scaly_bark, ringed_bark, weathered_bark, stone, soil:
        surface()
    leafy_twig("leaves_lobed", 70, lobed, 0.21, 4, "#37621f", "#6a9836", 3)
    leafy_twig("leaves_narrow", 71, ovate(0.12), 0.2, 0, "#46613a", "#8aa070", 2)
    single_leaf()
    needle_spray()
    palm = 0.36, 44, lambda t: 0.08 + 0.11 * abs(math.sin(math.pi * t ** 0.7)) ** 0.6, strap(0.034), (68, 20)
    pinnate_frond("frond_palm", 74, *palm, "#35601f", "#739a34", "#93a544")
    pinnate_frond("frond_palm_dry", 78, *palm, "#6b4f2a", "#a88a4e", "#8c7040")
    pinnate_frond("frond_fern", 75, 0.42, 25, lambda t: 0.02 + 0.185 * math.sin(math.pi * t ** 0.6),
                  lambda t: 0.11 * (1 - t ** 2) * (0.35 + 0.65 * abs(math.sin(t * 42)) ** 0.5), (82, 50),
                  "#3b7229", "#69a23c", "#7f9440")
    grass_tuft("grass", 76, 0)
    grass_tuft("daisies", 77, 5)

"""The desk fan that stands for the wind. It blows along +X, and its blades turn about the X axis.

The view shows it 65 pixels wide, and clips whatever lies more than 0.64 from the origin.
"""
import numpy as np
from PIL import Image

from solids import X, arrow, cylinder, lathe, save_dds, sphere, torus, tube, unit

# The body is lit evenly, so its shading comes from the texture: one strip for each colour, from shadow to light.
COLOURS = {"steel": (222, 228, 235), "enamel": (84, 164, 222), "arrow": (255, 176, 59), "blade": (255, 255, 255)}
STRIP = 64
SKY = unit([0.25, -0.3, 1])


def painted(mesh, colour):
    shaded = mesh.painted(0, 0.5)
    light = 0.5 + 0.4 * mesh.corners[:, 3:6] @ SKY
    shaded.corners[:, 6] = (list(COLOURS).index(colour) + light) / len(COLOURS)
    return shaded


def body():
    guard = torus(0.43, 0.028, steps=28) + tube([(0.1, 0, -0.17), (0.33, 0, -0.13), (0.43, 0, 0)], 0.014, sides=4).around(6)
    motor = lathe([(0, -0.47), (0.09, -0.45), (0.15, -0.36), (0.16, -0.2), (0.12, -0.09), (0, -0.09)])
    foot = lathe([(0, -0.54), (0.18, -0.54), (0.17, -0.5), (0.06, -0.45), (0, -0.45)])
    stand = (cylinder(0.045, -0.47, -0.1, sides=10) + foot).moved(x=-0.2).moved(z=0.03)
    pointer = arrow(0.56, 0.04, head=0.115).moved(z=0.06)
    return painted(guard.aimed(X), "steel") + painted(motor.aimed(X) + stand, "enamel") + painted(pointer.aimed(X), "arrow")


def blades():
    """Pitched so that they push the air along +X as the view turns them, clockwise when seen from there."""
    blade = sphere(1, sides=12, rings=6).scaled(0.175, 0.125, 0.014).turned(28, X).moved(x=0.215)
    hub = sphere(0.085, sides=12, rings=6)
    return (blade.around(4) + hub).aimed(X).painted(0.98, 0.5)


def texture():
    shade = np.linspace(0.3, 1.1, STRIP)[:, None]
    row = np.vstack([shade * colour for colour in COLOURS.values()]).clip(0, 255)
    return Image.fromarray(np.repeat(row[None], len(row), axis=0).astype(np.uint8)).resize((128, 128))


if __name__ == "__main__":
    for name, mesh in {"Fan": body(), "FanBlades": blades()}.items():
        mesh.turned(-90, X).save(f"app_data/Scene Objects/{name}.qhg")  # the files have Y up
    save_dds(texture(), "app_data/Scene Objects/FanMap.dds")

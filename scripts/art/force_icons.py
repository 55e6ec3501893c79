"""The icons of the forces and the lamp of the light.

Everything is modelled as it appears in the force's own space, where -Z is the force's axis, and lies within 18 units
of the origin (the lamp within 1.15). A force has a lit icon that shows what it does to a branch, and a flat indicator
that bears the force's colour.
"""
from math import pi

import numpy as np
from PIL import Image

from solids import (X, Y, Z, arc, arrow, bent_arrow, box, cone, cylinder, join, lathe, save_dds, sphere, torus, tube)


def steps(count):
    return np.linspace(0, 1, count)


def upright(points):
    """Points about the Z axis, stood up in the XZ plane."""
    return points[:, [0, 2, 1]]


def direction():
    """Three arrows side by side: everything is pushed the same way."""
    small = arrow(20, 1.2, head=3).aimed(-Z)
    return arrow(34, 2.6, head=6).aimed(-Z).moved(z=17) + small.moved(x=10.5, z=10).around(2)


def direction_indicator():
    return torus(5.5, 1.1).moved(z=8) + torus(5.5, 1.1).moved(z=13)


def magnet():
    """A horseshoe with its poles down."""
    bow = upright(arc(8, 0, 180, 14)) + [0, 0, 1]
    leg = tube([(8, 0, -6), (8, 0, 1)], 3, sides=10, capped=False)
    return tube(bow, 3, sides=10, capped=False) + (leg + cylinder(3.7, -10.5, -6).moved(x=8)).around(2)


def ring_indicator():
    """Serves every force that acts from a point, so it has no direction of its own."""
    return torus(16.5, 0.7, steps=40) + sphere(1.8, sides=10, rings=6)


def gnarl():
    """A branch that winds about the axis."""
    coil = [(8 * np.cos(4.5 * pi * t), 8 * np.sin(4.5 * pi * t), -14 + 26 * t) for t in steps(55)]
    return bent_arrow(coil, 1.7, head=3.8)


def axis_indicator():
    return arrow(35, 0.9, head=2.2).aimed(-Z).moved(z=17.5)


def twist():
    """Two strands wrung about each other."""
    strand = [(3.4 * np.cos(3 * pi * t), 3.4 * np.sin(3 * pi * t), -16 + 32 * t) for t in steps(37)]
    return tube(strand, 2.2).around(2)


def twist_indicator():
    return bent_arrow(arc(11, 0, 125, 12), 0.9, head=2.4).around(2)


def curl():
    """A shoot that rolls up about the X axis, like a young fern."""
    scroll = [(0, (11 - 8 * t) * np.cos(3.2 * pi * t), 3 + (11 - 8 * t) * np.sin(3.2 * pi * t)) for t in steps(44)]
    stalk = [(0, 11, z) for z in (-17, -10, -3, 1)]
    return tube(stalk + scroll, np.linspace(2.2, 1.3, 48)) + sphere(2.2, sides=10, rings=6).moved(*scroll[-1])


def curl_indicator():
    axle = cylinder(0.9, -12, 12, sides=8) + torus(3, 0.7, steps=16).moved(z=12).around(2, X)
    return axle.aimed(X).moved(z=3)


def planar():
    """A plate onto which growth is pressed from both sides."""
    return box(26, 26, 1.4) + arrow(14, 1.6, head=4).aimed(-Z).moved(z=16).around(2, X)


def planar_indicator():
    return (tube([(-16, 16, 0), (16, 16, 0)], 0.8) + sphere(1.2, sides=8, rings=4).moved(16, 16)).around(4)


def return_():
    """A shoot that strays and finds back to the direction in which it started."""
    path = [(10 * np.sin(pi * t) ** 2, 0, -15 + 24 * t) for t in steps(25)] + [(0, 0, 10)]
    dashes = join(cylinder(0.8, z, z + 2.2, sides=8) for z in (-10, -6, -2, 2))
    return bent_arrow(path, 1.8, head=3.9) + dashes + sphere(2.6).moved(z=-15)


def season_light():
    """A sun."""
    ray = cone(1.9, 6.5).moved(z=8.5)
    return sphere(6.8) + ray.around(8, Y) + ray.aimed(Y).around(2) + ray.aimed([0, 1, 1]).around(4, X)


def lamp():
    """A spot lamp that shines down -Z; each of the light's colours has a part of its own."""
    shade = lathe([(0.55, -0.3), (0.66, -0.42), (0.7, -0.36), (0.6, 0), (0.42, 0.3), (0.34, 0.42), (0.34, 0.72),
                   (0, 0.72)], sides=24)
    lens = lathe([(0, -0.55), (0.3, -0.48), (0.58, -0.3), (0, -0.3)], sides=24)
    beams = arrow(0.5, 0.045, head=0.1, sides=8).aimed(-Z).moved(x=0.3, z=-0.6).around(3)
    return {
        "Light": shade,
        "LightDiffuse": lens + beams + torus(0.72, 0.09, steps=24, sides=8).moved(z=-0.4),
        "LightAmbient": torus(0.43, 0.09, steps=24, sides=8).moved(z=0.3),
        "LightSpecular": sphere(0.26).moved(z=0.78),
    }


def lamp_texture():
    """Spun metal: fine rings on white, so that the colours of the parts come through."""
    rings = 240 + np.random.default_rng(5).integers(-15, 16, size=(64, 1))
    return Image.fromarray(np.repeat(rings, 64, axis=1).astype(np.uint8))


FORCE_MODELS = {
    "DirectionForce": direction, "DirectionForceIndicator": direction_indicator,
    "MagnetForce": magnet, "MagnetForceIndicator": ring_indicator,
    "GnarlForce": gnarl, "GnarlForceIndicator": axis_indicator,
    "TwistForce": twist, "TwistForceIndicator": twist_indicator,
    "CurlForce": curl, "CurlForceIndicator": curl_indicator,
    "PlanarForce": planar, "PlanarForceIndicator": planar_indicator,
    "ReturnForce": return_,
    "SeasonLightForce": season_light,
}


def save_with_y_up(mesh, name):
    mesh.turned(-90, X).save(f"app_data/{name}.qhg")


if __name__ == "__main__":
    for name, model in FORCE_MODELS.items():
        save_with_y_up(model(), f"Force Models/{name}")
    for name, part in lamp().items():
        save_with_y_up(part, f"Scene Objects/{name}")
    save_dds(lamp_texture(), "app_data/Scene Objects/LightMap.dds")

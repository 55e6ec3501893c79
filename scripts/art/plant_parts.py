"""Generators with well-chosen values, from which both the templates and the samples are put together.

Lengths are in feet. A start angle of 0 follows the parent, 0.5 stands square to it and 1 points back along it.
"""
from documents import SIMPLE_LEAF, Generator, Rows, Varied

# The stored numbers of choices
ABSOLUTE, RELATIVE = 0, 1
COUNTED_SEGMENTS = 3
SKY_SENSITIVE = 1

LEVEL = 1, 1
GOLDEN_TURN = 0.382


def counted(number, first=0, last=1, **settings):
    """That many nodes on each parent, scattered between `first` and `last`."""
    return {"Generation": {"Mode": 3, "Absolute": {"Number": number, **settings}, "First": first, "Last": last}}


def whorls(steps, first, last, per_step=1, roll=GOLDEN_TURN, spread=0.15, jumble=0.1, **settings):
    """That many evenly spaced groups on each parent, each turned against the last."""
    return {"Generation": {"Mode": 4, "First": first, "Last": last, "Absolute Steps": {
        "Steps": steps, "Jumble": jumble, "Align style": 1, **settings,
        "Per Step": {"Number": per_step, "Roll": roll, "Spread": spread}}}}


def spiral(steps, first, last, per_step=1, roll=GOLDEN_TURN, spread=0.2, jumble=0.1, **settings):
    """The same, with `steps` groups for each of the generator's own lengths that fit into the parent (leaves: feet)."""
    return {"Generation": {"Mode": 2, "First": first, "Last": last, "Proportional Steps": {
        "Steps": steps, "Jumble": jumble, "Align style": 1, **settings,
        "Per Step": {"Number": per_step, "Roll": roll, "Offset": spread}}}}


def segments(along, around, accuracy=30):
    return {"Segments": {"Style": COUNTED_SEGMENTS, "Length": along, "Radial": around, "Accuracy": accuracy}}


def wander(disturbance, jinks=0, jink_amount=0):
    return {"Spine": {"Disturbance": Varied(disturbance, profile=(0.5, 1)),
                      "Jink frequency": Varied(jinks, profile=LEVEL), "Jink amount": Varied(jink_amount, profile=(0.6, 1))}}


def stem(name, *properties):
    """A branch that neither breaks nor forks unless it is told to."""
    plain = {"Spine:Break chance": 0, "Bifurcation:Chance": 0, "Geometry Types:Cap": False,
             "Displacement:Branch:Amount": 0}
    return Generator("Spine", name, plain, *properties)


def trunk(length, radius, *properties):
    return stem("Trunk", counted(1, last=0), {
        "Spine:Length": length, "Branch": {"Radius style": ABSOLUTE, "Clamp radius": False, "Radius": radius}},
        *properties)


def offshoot(name, share, angle, radius, *properties):
    """A branch whose length and radius follow its parent's."""
    return stem(name, {"Spine": {"Length style": RELATIVE, "Length %": share, "Start angle": angle},
                       "Branch:Radius": radius, "Wind:Apply": True}, *properties)


def flares(number, length, height):
    return {"Branch:Flares": {"Number": number, "Balance": 0.8, "Width": 0.45,
                              "Length": Varied(length, length / 3), "Height": Varied(height, height / 4, profile=(1, 0.3, 0.08, 0))}}


WELDED = {"Branch:Welding": {"Enabled": True, "Distance": 0.8, "Upper spread": 1.5, "Lower spread": 1.8}}


# Broadleaf trees

def broadleaf_trunk():
    return trunk(30, Varied(1.5, profile={0: 1, 0.1: 0.82, 0.3: 0.74, 0.6: 0.38, 1: 0.04}),
                 segments(Varied(26, profile=(1, 0.4, 0.3, 0.3)), 20), wander(0.035, 0.1, 0.06), flares(6, 0.9, 3),
                 {"Displacement:Branch:Amount": Varied(0.15, profile=(1, 0))})


def roots():
    return offshoot("Roots", Varied(0.2, 0.04), Varied(0.57, 0.01), Varied(0.55, 0.08, profile=(1, 0.55, 0.3, 0.1)),
                    counted(6, 0.018, 0.026, Jumble=0.1), segments(8, 8), wander(0.06), {"Wind:Apply": False})


def limbs():
    return offshoot("Limbs", Varied(0.62, 0.06, parent=(1, 0.95, 0.75, 0.4)), Varied(0.38, 0.03, parent=(1, 0.85, 0.5)),
                    Varied(0.72, 0.06, profile=(1, 0.62, 0.33, 0.05)),
                    whorls(16, 0.3, 0.97), segments(14, 9), wander(0.1, 0.25, 0.22), WELDED)


def branches():
    return offshoot("Branches", Varied(0.44, 0.07, parent=(1, 0.95, 0.55)), Varied(0.28, 0.05, parent=(1, 1, 0.6)),
                    Varied(0.75, 0.05, profile=(1, 0.1)),
                    spiral(4, 0.35, 0.97), segments(6, 5, 15), wander(0.14, 0.3, 0.25))


def twigs():
    return offshoot("Twigs", Varied(0.42, 0.08, parent=(1, 0.65)), Varied(0.26, 0.06), Varied(0.8, profile=(1, 0.25)),
                    spiral(3, 0.3, 0.95), segments(2, 3, 8), wander(0.2), {"Wind:Apply": False})


def leaves(size=2.2, steps=1, name="Leaves"):
    """Flat sprays that stand on the twig and turn their faces to the sky."""
    return Generator("Leaf", name, spiral(steps, 0.3, 1), {
        "Placement": {"Min distance": 0, "Max distance": 0, "Angle": Varied(0.28, 0.08, parent=(1, 1, 0.3))},
        "Leaves": {"Size": Varied(size, size / 6), "Type": Rows({"Geometry": SIMPLE_LEAF})},
        "Meshes": {"Orientation": SKY_SENSITIVE, "Right rotation": Varied(0, 0.2), "Up rotation": Varied(0, 0.1),
                   "Sensitivity": {"Angle": 0.9, "Sky": 0.35, "Parent amount": 0.4}},
        "Lighting": {"Global style": 1, "Global anchor": 0.5, "Global smoothing": 0.5, "Local smoothing": 0.2},
        "Ambient Occlusion:Dimming": Varied(0.6, 0.1, parent=(1, 0.7, 0), level=2),
        "Level of Detail": {"Keep": Varied(0.3), "Size scale": 1.6}})

"""Generators with well-chosen values, from which both the templates and the samples are put together.

Lengths are in feet. A start angle of 0 follows the parent, 0.5 stands square to it and 1 points back along it.
"""
from documents import NO_MESH, SIMPLE_LEAF, Generator, Material, Rows, Varied

# The stored numbers of choices
ABSOLUTE, RELATIVE = 0, 1
COUNTED_SEGMENTS = 3
PROPORTIONAL_STEPS, ABSOLUTE_NUMBER, ABSOLUTE_STEPS = 2, 3, 4
GROUP = 1
HALF_CONTOUR = 0
SKY_SENSITIVE = 1
ANATOMICAL_ANCHOR = 1

LEVEL = 1, 1
GOLDEN_TURN = 0.382


# Materials

# Colours are 0xAABBGGRR, stored as signed numbers.
def colour(red, green, blue):
    return (0xff << 24 | blue << 16 | green << 8 | red) - (1 << 32)


def bark(image, name="Bark", **colours):
    return Material(name, image, {"UseTransmission": False, "Specular": colour(10, 10, 10), "LightScalar": 1.2,
                                  "Contrast": 0.45, **colours})


def foliage(name, image):
    return Material(name, image, {"Transmission": colour(80, 78, 45), "Specular": colour(18, 20, 16),
                                  "LightScalar": 1.15, "Contrast": 0.6, "TransmissionShadowLightness": 0.25,
                                  "LinkedAmbient": False, "ActualAmbient": colour(200, 210, 215)})


def covered(material):
    return {"Materials": {"Branch": Rows({"Material": material}), "Cap": Rows({"Material": material})}}


def fronded(material):
    return {"Materials:Frond": Rows({"Geometry": NO_MESH, "Material": material})}


def showing(material, mesh=SIMPLE_LEAF):
    return {"Leaves:Type": Rows({"Geometry": mesh, "Material": material})}



def counted(number, first=0, last=1, **settings):
    """That many nodes on each parent, scattered between `first` and `last`."""
    return {"Generation": {"Mode": ABSOLUTE_NUMBER, "Absolute": {"Number": number, **settings}, "First": first,
                           "Last": last}}


def whorls(steps, first, last, per_step=1, roll=GOLDEN_TURN, spread=0.15, jumble=0.1, **settings):
    """That many evenly spaced groups on each parent, each turned against the last."""
    return {"Generation": {"Mode": ABSOLUTE_STEPS, "First": first, "Last": last, "Absolute Steps": {
        "Steps": steps, "Jumble": jumble, "Align style": GROUP, **settings,
        "Per Step": {"Number": per_step, "Roll": roll, "Spread": spread}}}}


def spiral(steps, first, last, per_step=1, roll=GOLDEN_TURN, spread=0.2, jumble=0.1, **settings):
    """The same, with `steps` groups on a parent of full length and fewer on a shorter one."""
    return {"Generation": {"Mode": PROPORTIONAL_STEPS, "First": first, "Last": last, "Proportional Steps": {
        "Steps": steps, "Jumble": jumble, "Align style": GROUP, **settings,
        "Per Step": {"Number": per_step, "Roll": roll, "Offset": spread}}}}


def segments(along, around, accuracy=30):
    return {"Segments": {"Style": COUNTED_SEGMENTS, "Length": along, "Radial": around, "Accuracy": accuracy}}


def wander(disturbance, jinks=0, jink_amount=0):
    return {"Spine": {"Disturbance": Varied(disturbance, profile=(0.5, 1)),
                      "Jink frequency": Varied(jinks, profile=LEVEL),
                      "Jink amount": Varied(jink_amount, profile=(0.6, 1))}}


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
                              "Length": Varied(length, length / 3),
                              "Height": Varied(height, height / 4, profile=(1, 0.3, 0.08, 0))}}


def tiles(around, along):
    """The picture repeats faster as the branch thins, which keeps its proportions."""
    return {"Texture Coordinates:Base": {"U tile": around, "V tile": Varied(along, profile=(1, 1.4, 2.5))}}


WELDED = {"Branch:Welding": {"Enabled": True, "Distance": 0.8, "Upper spread": 1.5, "Lower spread": 1.8}}


# Broadleaf trees

def broadleaf_trunk():
    return trunk(30, Varied(1.5, profile={0: 1, 0.1: 0.82, 0.3: 0.74, 0.6: 0.38, 1: 0.04}),
                 segments(Varied(26, profile=(1, 0.4, 0.3, 0.3)), 20), wander(0.035, 0.1, 0.06), flares(7, 0.6, 3),
                 tiles(2, 2),
                 {"Displacement:Branch:Amount": Varied(0.15, profile=(1, 0))})


def roots():
    return offshoot("Roots", Varied(0.13, 0.025), Varied(0.6, 0.01), Varied(0.55, 0.1, profile=(1, 0.85, 0.42, 0.05)),
                    counted(7, 0.02, 0.028, Jumble=0.08), segments(10, 8), wander(0.09), tiles(1, 3),
                    {"Wind:Apply": False})


def limbs():
    return offshoot("Limbs", Varied(0.66, 0.06, parent=(1, 0.92, 0.72, 0.42)),
                    Varied(0.38, 0.03, parent=(1, 0.85, 0.5)),
                    Varied(0.82, 0.06, profile=(1, 0.64, 0.34, 0.05)),
                    whorls(14, 0.3, 0.97), segments(14, 9), wander(0.12, 0.3, 0.24), tiles(1, 2.5), WELDED)


def branches():
    return offshoot("Branches", Varied(0.38, 0.05, parent=(1, 0.8, 0.5)), Varied(0.28, 0.05, parent=(1, 1, 0.6)),
                    Varied(0.75, 0.05, profile=(1, 0.1)),
                    spiral(Varied(13, profile=(0.5, 0.8, 1)), 0.4, 0.98), segments(6, 5, 15), wander(0.14, 0.3, 0.25))


def twigs():
    return offshoot("Twigs", Varied(0.42, 0.08, parent=(1, 0.75)), Varied(0.26, 0.06), Varied(0.8, profile=(1, 0.25)),
                    spiral(9, 0.3, 0.95), segments(2, 3, 8), wander(0.2), {"Wind:Apply": False})


def leaves(size=2, steps=6, name="Leaves"):
    """Flat sprays that stand on the twig and turn their faces to the sky."""
    return Generator("Leaf", name, spiral(steps, 0.3, 1), {
        "Placement": {"Min distance": 0, "Max distance": 0, "Angle": Varied(0.28, 0.08, parent=(1, 1, 0.3))},
        "Leaves": {"Size": Varied(size, size / 6), "Type": Rows({"Geometry": SIMPLE_LEAF})},
        "Meshes": {"Orientation": SKY_SENSITIVE, "Right rotation": Varied(0, 0.2), "Up rotation": Varied(0, 0.1),
                   "Sensitivity": {"Angle": 0.9, "Sky": 0.35, "Parent amount": 0.4}},
        "Lighting": {"Global style": ANATOMICAL_ANCHOR, "Global anchor": 0.5, "Global smoothing": 0.5,
                     "Local smoothing": 0.2},
        "Ambient Occlusion:Dimming": Varied(0.6, 0.2, parent=(1, 0.9, 0.5, 0), level=1),
        "Level of Detail": {"Keep": Varied(0.3), "Size scale": 1.6}})


def fruit():
    return Generator("Leaf", "Fruit", counted(3, 0.6, 1), {
        "Placement": {"Min distance": 0.4, "Max distance": 0.8, "Angle": Varied(0.6, 0.08)}, "Wind:Scalar": 0,
        "Leaves": {"Size": Varied(1.05, 0.1), "Type": Rows({"Geometry": SIMPLE_LEAF})},
        "Lighting": {"Global smoothing": 0, "Local smoothing": 0}, "Level of Detail": {"Keep": 1, "Size scale": 1}})


def tufts(name, number, size):
    """Meshes that stand upright on a zone, each turned at random."""
    return Generator("Leaf", name, counted(number, Jumble=1), {
        "Placement": {"Min distance": 0, "Max distance": 0, "Angle": Varied(0, 0.06)},
        "Leaves:Size": Varied(size, size / 3), "Meshes": {"Alignment": 0, "Hang": 0, "Out rotation": Varied(0, 1)},
        "Lighting": {"Global smoothing": 0, "Local smoothing": 0},
        "Ambient Occlusion:Dimming": Varied(0.5, 0.2, profile=(1, 0.3))})


# Fronds

def frond(name, width, contour, height, *properties, across=2):
    """A strip along the spine, `width` times as wide as it is long; `contour` runs from its middle to its edge."""
    return stem(name, {
        "Geometry Types": {"Frond": True, "Branch": False}, "Segments:Frond shape": across,
        "Materials:Frond": Rows({"Geometry": NO_MESH}), "Wind:Apply": True,
        "Frond": {"Shape": {"Width": 4 * width, "Height": height, "Contour": Varied(profile=contour),
                            "Contour style": HALF_CONTOUR},
                  "Normals": {"Alignment": 0.15, "Spread": 0.2}}}, *properties)


# Conifers

def conifer_trunk():
    return trunk(52, Varied(1.0, profile=(1, 0.72, 0.42, 0.02)), segments(Varied(22, profile=(1, 0.25, 0.2, 0.2)), 14),
                 wander(0.008), flares(5, 0.5, 2.2), tiles(3, 3))


def boughs():
    return offshoot("Boughs", Varied(0.25, parent=(1, 0.84, 0.6, 0.32, 0.04)),
                    Varied(0.53, 0.02, parent=(1, 0.98, 0.92, 0.62)), Varied(0.24, 0.03, profile=(1, 0.1)),
                    whorls(Varied(26, profile=(0.5, 0.65, 1)), 0.19, 0.975, per_step=6, roll=0.07, spread=0.12),
                    segments(7, 4, 20), wander(0.03), {"Generation:Size scalar": Varied(1, 0.17)})


def needle_sprays():
    """In pairs to the left and right of a bough."""
    return frond("Sprays", 0.9, (1, 0), 0.6, spiral(12, 0.2, 0.9, per_step=2, roll=0, jumble=0.15, Roll=0.25), {
        "Spine": {"Length": Varied(3.8, 0.6, parent=(1, 0.92, 0.74, 0.42), level=1),
                  "Start angle": Varied(0.28, 0.04, parent=(1, 0.55)), "Roll": Varied(0, 0.2)}},
        segments(3, 3, 8), wander(0.06))


# Palms and ferns

def palm_trunk():
    return trunk(33, Varied(1.1, profile={0: 1, 0.06: 0.72, 0.2: 0.56, 0.9: 0.44, 0.965: 0.62, 1: 0.25}),
                 segments(36, 14, 50), wander(0.01), {"Geometry Types:Cap": True, "Spine:Start angle": 0.02,
                                                       "Generation:Sink": 0.3, "Texture Coordinates:Base:V tile": 5})


def palm_fronds():
    return frond("Fronds", 0.27, (0.9, 1, 0), 1.1, whorls(26, 0.965, 1, spread=0, jumble=0.05), {
        "Spine": {"Length": Varied(14, 1.2, parent=(0.9, 1, 1, 0.75)), "Roll": Varied(0, 0.06),
                  "Start angle": Varied(0.44, 0.02, parent=(1, 0.76, 0.5, 0.1))},
        "Geometry Types:Branch": True, "Frond:Start": 0.08, "Wind:Frond style ripple": True,
        "Branch": {"Radius style": ABSOLUTE, "Radius": Varied(0.2, profile={0: 1, 0.15: 0.35, 0.85: 0.05, 1: 0})}},
        segments(12, 4), wander(0.01), across=4)


def fern():
    """Only a point for the fronds to spring from."""
    return stem("Fern", counted(1, last=0), segments(1, 3, 2), {
        "Spine:Length": 0.4, "Branch": {"Radius style": ABSOLUTE, "Radius": Varied(0.1)}})


def fern_fronds():
    return frond("Fern fronds", 0.42, (1, 0), 0.3, whorls(13, 0.5, 1, spread=0), {
        "Spine": {"Length": Varied(3.1, 0.4), "Start angle": Varied(0.26, 0.03, parent=(1, 0.25))},
        "Wind:Frond style ripple": True}, segments(7, 3, 20), wander(0.03))


# Subdivision trees

def cage():
    return Generator("Cage", "Cage", counted(1, last=0), {"Subdivision:Level": 2})


def subdivided(name, along, around, disturbance, jink_amount, *properties):
    return Generator("SubDiv", name, {
        "Segments": {"Absolute length": along, "Radial": around, "Accuracy": 40, "Cap rings": 1},
        "Spine:Perturbance": {"Disturbance": Varied(disturbance, profile=(0.4, 1)), "Return": 0.1,
                              "Jink frequency": Varied(0.85, profile=LEVEL),
                              "Jink amount": Varied(jink_amount, profile=(0.3, 1, 1))}}, *properties)


def gnarled_trunk():
    return subdivided("Trunk", 22, 16, 0.2, 0.5, counted(1, last=0), {
        "Spine": {"Length": 18},
        "Branch": {"Absolute radius": Varied(1.8, profile={0: 1, 0.15: 0.76, 0.42: 0.72, 0.72: 0.33, 1: 0.04}),
                   "Flares": {"Number": 6, "Balance": 0.7, "Width": 0.5, "Twist": 0.8, "Length": Varied(1.0, 0.25),
                              "Height": Varied(9, 1.5, profile=(1, 0.35, 0.22, 0.15, 0))}},
        "Texture Coordinates:Base": {"U tile": 3, "V tile": 2, "Twist": 0.3},
        "Displacement:Branch:Amount": Varied(0.7, profile=(1, 0.8, 0))})


def gnarled_limbs():
    return subdivided("Limbs", 16, 7, 0.25, 0.7, whorls(6, 0.38, 0.76, spread=0, jumble=0.05), {
        "Spine": {"Length": Varied(14, 1, parent=(1, 0.65)), "Start angle": Varied(0.34, 0.03)},
        "Branch": {"Radius style": RELATIVE, "Relative radius": Varied(0.68, 0.04, profile=(1, 0.68, 0.4, 0.06))},
        "Texture Coordinates:Base": {"V tile": 2, "Twist": 0.3}, "Wind:Apply": True,
        "Displacement:Branch:Amount": Varied(0.3, profile=(1, 0))})

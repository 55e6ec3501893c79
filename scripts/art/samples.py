"""Writes the sample models. Their textures come from plant_textures.py."""
import plant_parts as parts
from documents import Force, Generator, Mesh, Rows, Varied, describe_view, write_model
from plant_parts import bark, colour, covered, foliage, fronded, showing

BEST_WIND, PALM_WIND = 256, 8
MESH_FORCE, ATTRACT, OBSTRUCT = 6, 1, 1
PLANAR_FORCE = 5
LIGHTMAP_512 = 5


def tree(*children, levels_of_detail=True):
    return Generator("Tree", "Tree", {"Level of Detail:Enabled": levels_of_detail,
                                      "Lightmap:Target resolution": LIGHTMAP_512}).carrying(*children)


def wind(style, trunk, branches, leaves):
    """How far each part moves, in feet."""
    return {"Presets:Style": style, "Settings:Strength": 0.35, "Global Motion:Distance": trunk,
            "Branch Motion:Level 1": {"Distance": branches, "Frequency": 2}, "Leaf Motion:Ripple 1:Distance": leaves}


SPRAY = Mesh("Spray", "spray.obj", "spray_far.obj")
GRAVITY = Force("Gravity", {"Force": {"Strength": 1, "Indicator scale": 0.35},
                            "Transform:Translation": {"X": -20, "Z": 3}})

# From the left, so that the plants show a lit and a shaded side.
SUN = {"Transform:Rotation": {"Axis X": 0.6, "Axis Y": -0.8, "Axis Z": 0, "Angle": 50}}


def write_sample(name, top, motion, view):
    write_model(f"samples/{name}.qzh", top, SUN, motion, view)


def broadleaf():
    wood = covered(bark("bark_furrowed.jpg"))
    leaves = parts.leaves().set(showing(foliage("Oak leaves", "leaves_lobed.png"), SPRAY))
    twigs = parts.twigs().set(wood).carrying(leaves)
    branches = parts.branches().set(wood).under(GRAVITY, Varied(-0.03, profile=(1, 1))).carrying(twigs)
    limbs = parts.limbs().set(wood, {"Random Seeds": {"Generation": 1, "Spine": 1}})
    limbs.under(GRAVITY, Varied(0.03, profile=(0, 0, -1))).carrying(branches)
    ground = Force("Ground", {"Force": {"Type": PLANAR_FORCE, "Strength": 1, "Indicator scale": 0.35},
                              "Transform:Translation:X": -15})
    roots = parts.roots().set(wood, parts.counted(7, 0.04, 0.05, Jumble=0.08), parts.wander(0.25),
                              {"Spine": {"Start angle": 0.66, "Length %": Varied(0.17, 0.03)}})
    roots.under(ground, Varied(0.5, profile={0: 0, 0.25: 0.05, 0.5: 0.7, 1: 1}))
    roots.under(GRAVITY, Varied(0.025, profile=(1, 1)))
    trunk = parts.broadleaf_trunk().set(wood).carrying(roots, limbs)
    write_sample("broadleaf", tree(trunk), wind(BEST_WIND, 1.4, 1.8, 0.15), describe_view((1, 0, 18), 41))


def conifer():
    wood = covered(bark("bark_scaly.jpg", Diffuse=colour(190, 205, 210)))
    needles = fronded(foliage("Needles", "needles.png"))
    sprays = parts.needle_sprays().set(needles).under(GRAVITY, Varied(0.07, 0.05, profile=(1, 1)))
    tips = {"Geometry Types:Frond": True, "Segments:Frond shape": 2,
            "Frond": {"Start": 0.7, "Normals:Alignment": 0.15,
                      "Shape": {"Width": 3.4, "Height": 0.5, "Contour style": parts.HALF_CONTOUR,
                                "Contour": Varied(profile=(1, 0))}}}
    boughs = parts.boughs().set(wood, needles, tips)
    boughs.under(GRAVITY, Varied(0.05, profile=(0.9, 0, -1.7))).carrying(sprays)
    leader = {"Geometry Types:Frond": True, "Frond": {"Start": 0.95, "Count": 3, "Shape:Width": 1.6}}
    trunk = parts.conifer_trunk().set(wood, needles, leader).carrying(boughs)
    write_sample("conifer", tree(trunk), wind(BEST_WIND, 2.5, 1.2, 0.1), describe_view((0, 0, 26), 52))


def palm():
    wood = covered(bark("bark_ringed.jpg"))
    stalks = covered(bark("bark_ringed.jpg", "Stalks", Diffuse=colour(170, 210, 80)))
    dry = foliage("Dry fronds", "frond_palm_dry.png")
    fronds = parts.palm_fronds().set(stalks, fronded(foliage("Fronds", "frond_palm.png")))
    fronds.under(GRAVITY, Varied(0.07, 0.015, profile=(0.1, 0.9, 1.5)))
    dry_fronds = parts.palm_fronds().named("Dry fronds").under(GRAVITY, Varied(0.1, profile=(1, 1)))
    dry_fronds.set(wood, fronded(dry), parts.whorls(3, 0.95, 0.96, roll=0.17, Roll=0.7),
                   {"Spine": {"Length": Varied(10, 1), "Start angle": Varied(0.66, 0.05)}, "Frond:Shape:Width": 0.9})
    nuts = parts.fruit().named("Coconuts").set(
        parts.counted(11, 0.925, 0.955, Jumble=0.05),
        showing(bark("bark_weathered.jpg", "Husks", Diffuse=colour(220, 230, 90)), Mesh("Coconut", "coconut.obj")))
    trunk = parts.palm_trunk().set(wood, {"Spine:Start angle": 0.12})
    trunk.under(GRAVITY, Varied(-0.05, profile=(0.3, 1))).carrying(fronds, dry_fronds, nuts)
    write_sample("palm", tree(trunk), wind(PALM_WIND, 0.7, 2.5, 0), describe_view((4, 0, 20), 42))


def gnarled():
    wood = covered(bark("bark_weathered.jpg"))
    leaves = parts.leaves(1.6, 4).set(showing(foliage("Olive leaves", "leaves_narrow.png"), SPRAY))
    twigs = parts.twigs().set(wood).carrying(leaves)
    branches = parts.branches().set(wood, parts.wander(0.2, 0.4, 0.4), parts.spiral(12, 0.45, 0.98),
                                    {"Spine:Length %": Varied(0.34, 0.06, parent=(1, 0.7))})
    branches.under(GRAVITY, Varied(-0.08, profile=(1, 0))).carrying(twigs)
    top = parts.branches().named("Top branches").set(wood, parts.whorls(6, 0.8, 0.98),
                                                     {"Spine:Length %": Varied(0.27, 0.05)})
    top.carrying(parts.twigs().named("Top twigs").set(wood).carrying(
        parts.leaves(name="Top leaves").set(leaves.properties)))
    limbs = parts.gnarled_limbs().set(wood).under(GRAVITY, Varied(-0.06, profile=(0.3, 1))).carrying(branches)
    trunk = parts.gnarled_trunk().set(wood).carrying(limbs, top)
    write_sample("gnarled", tree(parts.cage().carrying(trunk), levels_of_detail=False),
                wind(BEST_WIND, 0.4, 0.8, 0.1), describe_view((-2, 0, 11), 30, azimuth=-20))


def patch():
    boulder = Force("Boulder", {
        "Force": {"Type": MESH_FORCE, "Strength": 1},
        "Mesh": {"Mesh": Mesh("Boulder", "boulder.obj"), "Include in model": True, "Force action": ATTRACT,
                 "Collide action": OBSTRUCT, "Material:Material": bark("stone.jpg", "Stone")}})
    tuft = Mesh("Tuft", "tuft.obj")

    def tufts(name, image, number, size):
        return parts.tufts(name, number, size).set(showing(foliage(name, image), tuft))

    fronds = parts.fern_fronds().set(fronded(foliage("Fern", "frond_fern.png")))
    ferns = parts.fern().set(parts.counted(11),
                             {"Geometry Types:Branch": False, "Generation:Size scalar": Varied(1, 0.25)})
    ferns.carrying(fronds.under(GRAVITY, Varied(0.12, profile=(0.2, 1))))
    ground = Generator("Zone", "Ground", parts.counted(1, last=0), {"Meshes": {
        "Enable": True, "Include in model": True, "Place at origin": True, "Growth:Area influence": True,
        "Meshes": Rows({"Geometry": Mesh("Mound", "mound.obj"), "Material": bark("soil.jpg", "Soil")})}})
    ground.carrying(tufts("Grass", "grass.png", 2000, 1.1), tufts("Daisies", "daisies.png", 110, 1.7), ferns)

    ivy_leaves = parts.leaves(0.55, 60, "Ivy leaves").set(showing(foliage("Ivy", "leaf.png"), SPRAY))
    ivy = parts.stem("Ivy", parts.counted(12, 0.43, 0.45), parts.segments(24, 4, 50), parts.wander(0.2),
                     covered(bark("bark_furrowed.jpg")),
                     {"Spine:Length": Varied(7.5, 1.5),
                      "Branch": {"Radius style": parts.ABSOLUTE, "Radius": Varied(0.05, profile=(1, 0.3))}})
    ivy.under(boulder, Varied(0.4, profile=(1, 1))).under(GRAVITY, Varied(-0.15, profile=(1, 0))).carrying(ivy_leaves)
    write_sample("patch", tree(ground, ivy, levels_of_detail=False), wind(PALM_WIND, 0, 0.5, 0.05),
                describe_view((0, 0, 1), 20, elevation=22))


if __name__ == "__main__":
    for sample in broadleaf, conifer, palm, gnarled, patch:
        sample()

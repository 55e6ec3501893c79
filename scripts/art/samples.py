"""Writes the sample models. Their textures come from plant_textures.py."""
import plant_parts as parts
from documents import SIMPLE_LEAF, NO_MESH, Force, Generator, Material, Rows, Varied, describe_view, write_model

BEST_WIND, PALM_WIND = 256, 8

# Colours are 0xAABBGGRR, stored as signed numbers.
def colour(red, green, blue):
    return (0xff << 24 | blue << 16 | green << 8 | red) - (1 << 32)


def bark(image):
    return Material("Bark", image, {"UseTransmission": False, "Specular": colour(10, 10, 10), "LightScalar": 1.2})


def foliage(name, image):
    return Material(name, image, {"Transmission": colour(110, 120, 60), "Specular": colour(18, 20, 16),
                                  "LightScalar": 1.15, "Contrast": 0.6, "TransmissionShadowLightness": 0.25,
                                  "LinkedAmbient": False, "ActualAmbient": colour(200, 210, 215)})


def covered(material):
    return {"Materials": {"Branch": Rows({"Material": material}), "Cap": Rows({"Material": material})}}


def showing(material, mesh=SIMPLE_LEAF):
    return {"Leaves:Type": Rows({"Geometry": mesh, "Material": material})}


def tree(*children, levels_of_detail=True):
    return Generator("Tree", "Tree", {"Level of Detail:Enabled": levels_of_detail}).carrying(*children)


def wind(style, trunk, branches, leaves):
    """How far each part moves, in feet."""
    return {"Presets:Style": style, "Settings:Strength": 0.35, "Global Motion:Distance": trunk,
            "Branch Motion:Level 1": {"Distance": branches, "Frequency": 2}, "Leaf Motion:Ripple 1:Distance": leaves}


GRAVITY = Force("Gravity", {"Force:Strength": 1, "Transform:Translation": {"X": -30, "Z": 6}})


def broadleaf():
    wood = covered(bark("bark_furrowed.jpg"))
    leaves = parts.leaves().set(showing(foliage("Oak leaves", "leaves_lobed.png")))
    twigs = parts.twigs().set(wood).carrying(leaves)
    branches = parts.branches().set(wood).under(GRAVITY, Varied(-0.03, profile=(1, 1))).carrying(twigs)
    limbs = parts.limbs().set(wood).under(GRAVITY, Varied(0.03, profile=(0, 0, -1))).carrying(branches)
    trunk = parts.broadleaf_trunk().set(wood).carrying(parts.roots().set(wood), limbs)
    write_model("samples/broadleaf.qzh", tree(trunk), wind(BEST_WIND, 1.4, 1.8, 0.15), describe_view((0, 0, 19), 42))


if __name__ == "__main__":
    broadleaf()

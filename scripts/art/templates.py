"""Writes the generator templates, one folder for each submenu. They bring their materials, whose textures stand in
templates/textures, but no meshes or forces. Templates that share a material name it alike, so that a model holds it once.
"""
import plant_parts as parts
from documents import CARDS, NO_MESH, Rows, Varied, write_template
from plant_parts import bark, colour, covered, foliage, fronded, showing, stem

BARK = covered(bark("bark_furrowed.jpg", "Oak bark"))
PINE_BARK = covered(bark("bark_scaly.jpg", "Pine bark", Diffuse=colour(190, 205, 210)))
PALM_BARK = covered(bark("bark_ringed.jpg", "Palm bark"))
OLD_BARK = covered(bark("bark_weathered.jpg", "Old bark"))
STALKS = covered(bark("bark_ringed.jpg", "Palm stalks", Diffuse=colour(170, 210, 80)))
LEAF_SPRAYS = foliage("Oak leaves", "leaves_lobed.png")
SINGLE_LEAF = foliage("Leaf", "leaf.png")


def plain_trunk():
    return parts.trunk(Varied(25, 2), Varied(1, profile=(1, 0.7, 0.42, 0.04)), parts.segments(20, 12),
                       parts.wander(0.04),
                       parts.tiles(2, 2))


def forked_trunk():
    return parts.broadleaf_trunk().set({
        "Spine:Length": 26,
        "Bifurcation": {"Chance": 1, "Spot": Varied(0.3, 0.04), "Angle": Varied(0.2, profile=(1, 0.5))}})


def clump():
    return parts.trunk(Varied(16, 4), Varied(0.4, 0.1, profile=(1, 0.6, 0.05)),
                       parts.counted(5, 0.04, 0.08, Jumble=0.1),
                       parts.segments(12, 8), parts.wander(0.06),
                       {"Spine:Start angle": Varied(-0.09, 0.04), "Generation:Sink": 0.2}).named("Stems")


def stump():
    return parts.broadleaf_trunk().named("Stump").set(parts.segments(10, 36), {
        "Spine:Length": 5, "Geometry Types:Cap": True,
        "Branch": {"Radius": Varied(1.5, profile=(1, 0.88, 0.85)), "Cap:Border": 0.1}})


def deep_roots():
    rootlets = parts.offshoot("Rootlets", Varied(0.4, 0.1), Varied(0.22, 0.05), Varied(0.7, profile=(1, 0.1)),
                              parts.spiral(6, 0.3, 0.9), parts.segments(5, 4, 15), parts.wander(0.2),
                              {"Wind:Apply": False})
    return parts.roots().set(parts.wander(0.16, 0.2, 0.2), {
        "Spine": {"Length %": Varied(0.35, 0.08), "Start angle": Varied(0.7, 0.08)},
        "Branch:Radius": Varied(0.5, 0.1, profile=(1, 0.55, 0.25, 0.04))}).carrying(rootlets)


def upright_limbs():
    return parts.limbs().set(parts.whorls(26, 0.15, 0.97), parts.wander(0.05), {
        "Spine": {"Length %": Varied(0.36, 0.04, parent=(1, 1, 0.35)), "Start angle": Varied(0.15, 0.02)},
        "Branch:Radius": Varied(0.45, 0.05, profile=(1, 0.05))})


def dead_stubs():
    return parts.offshoot("Stubs", Varied(0.09, 0.04), Varied(0.45, 0.06), Varied(0.25, 0.06, profile=(1, 0.6)),
                          parts.counted(6, 0.12, 0.45, Jumble=0.5), parts.segments(4, 6, 10), parts.wander(0.2),
                          {"Geometry Types:Cap": True, "Wind:Apply": False})


def leafy_twigs():
    return parts.twigs().carrying(parts.leaves())


def opposite_twigs():
    return parts.twigs().set(parts.spiral(4, 0.3, 0.9, per_step=2, roll=0.25, spread=0, jumble=0.03),
                             parts.wander(0.08))


def leaf_cards():
    return parts.leaves().set(parts.spiral(3, 0.4, 1), {
        "Leaves": {"Size": Varied(2.5, 0.4), "Type": Rows({"Geometry": CARDS})}, "Placement:Max distance": 0.6})


def palm_crown():
    """With no force to bend them, the fronds fan out from the crown: the young ones on top stand above the
    horizontal, and the old ones below hang down."""
    return parts.palm_fronds().set({"Spine:Start angle": Varied(0.58, 0.1, parent={0: 1, 0.97: 1, 1: 0.4}),
                                    "Frond:Shape": {"Width": 0.9, "Height": 0.4}})


def tapered(fronds):
    """A strip with the outline of a leaf reads as one even before it has a picture."""
    for name in "Frond:Shape:Width", "Frond:Shape:Height":
        fronds.set({name: Varied(fronds.properties[name], profile=(0.15, 0.8, 0.9, 0.7, 0.1))})
    return fronds


def subdivided_stump():
    return parts.gnarled_trunk().named("Stump").set({
        "Spine:Length": 6, "Segments": {"Absolute length": 10, "Cap rings": 3}, "Cap": {"Slope": 0.25, "Lip": 0.15},
        "Spine:Perturbance:Enabled": False,
        "Branch": {"Absolute radius": Varied(1.8, profile=(1, 0.8, 0.75)),
                   "Flares:Height": Varied(4, 1, profile=(1, 0.35, 0.1, 0))}})


def dressed(top, wood=BARK, leaves=LEAF_SPRAYS, fronds=None):
    """Bark on every branch, and a picture on every leaf and frond."""
    for generator, _ in top.walk(0):
        properties = generator.properties
        if generator.kind == "Leaf":
            generator.set(showing(leaves, properties["Leaves:Type"][0]["Geometry"]))
        elif generator.kind != "Cage":
            if properties.get("Geometry Types:Frond"):
                generator.set(fronded(fronds))
            if properties.get("Geometry Types:Branch", True):
                generator.set(wood)
    return top


TEMPLATES = {
    "Trunks": {
        "Plain": dressed(plain_trunk()),
        "Broadleaf": dressed(parts.broadleaf_trunk()),
        "Forked": dressed(forked_trunk()),
        "Conifer": dressed(parts.conifer_trunk(), PINE_BARK),
        "Palm": dressed(parts.palm_trunk(), PALM_BARK),
        "Clump": dressed(clump()),
        "Stump": dressed(stump())},
    "Roots": {
        "Surface": dressed(parts.roots()),
        "Deep": dressed(deep_roots())},
    "Branches": {
        "Spreading limbs": dressed(parts.limbs()),
        "Upright limbs": dressed(upright_limbs()),
        "Side branches": dressed(parts.branches()),
        "Conifer boughs": dressed(parts.boughs(), PINE_BARK),
        "Dead stubs": dressed(dead_stubs()),
        "Leafy crown": dressed(parts.limbs().carrying(parts.branches().carrying(leafy_twigs())))},
    "Twigs": {
        "Alternate": dressed(parts.twigs()),
        "Opposite": dressed(opposite_twigs()),
        "Leafy": dressed(leafy_twigs())},
    "Fronds": {
        "Palm crown": dressed(tapered(palm_crown()), STALKS, fronds=foliage("Palm fronds", "frond_palm.png")),
        "Needle sprays": dressed(tapered(parts.needle_sprays()), fronds=foliage("Needles", "needles.png")),
        "Fern": dressed(parts.fern().carrying(tapered(parts.fern_fronds().set(
            {"Spine:Start angle": Varied(0.4, 0.03, parent=(1, 0.3))}))), fronds=foliage("Fern", "frond_fern.png"))},
    "Leaves": {
        "Sprays": dressed(parts.leaves()),
        "Single leaves": dressed(parts.leaves(0.6, 12), leaves=SINGLE_LEAF),
        "Cards": dressed(leaf_cards())},
    "Subdivision": {
        "Trunk": dressed(parts.cage().carrying(parts.gnarled_trunk()), OLD_BARK),
        "Trunk and limbs": dressed(parts.cage().carrying(parts.gnarled_trunk().carrying(parts.gnarled_limbs())),
                                   OLD_BARK),
        "Limbs": dressed(parts.gnarled_limbs(), OLD_BARK),
        "Stump": dressed(parts.cage().carrying(subdivided_stump()), OLD_BARK)},
}


def picture_frond(planes):
    """A flat strip along the spine that shows a card mesh: Tools › Simplify gives it the picture, the card and the
    placement of the branches that it replaces. The count of fronds is the number of the card's planes through the
    spine, each wearing its own picture; the strip has no roll, so that the card lies where the pictures were taken."""
    return stem("Frond", {
        "Geometry Types": {"Frond": True, "Branch": False}, "Segments:Frond shape": 2,
        "Materials:Frond": Rows({"Geometry": NO_MESH}), "Wind:Apply": True, "Wind:Frond style ripple": True,
        "Frond": {"Shape": {"Width": 1, "Height": 0, "Lock aspect ratio": True}, "Normals:Two sided": True,
                  "Roll": 0, "Count": planes}})


# The fronds that the simplification tool offers, in the application data folder.
FRONDS = {"Single frond": picture_frond(1), "Crossed fronds": picture_frond(3)}

if __name__ == "__main__":
    for folder, templates in TEMPLATES.items():
        for name, top in templates.items():
            write_template(f"templates/{folder}/{name}.qnp", top)
    for name, top in FRONDS.items():
        write_template(f"app_data/Simplify/{name}.qnp", top)

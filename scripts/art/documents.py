"""Writes model documents and generator templates from a description of their generators, forces and assets.

Only what differs from a new object is written, and no nodes: those grow when the file is opened.
Properties are dictionaries from path to value, and a dictionary as a value continues the path:

    Generator("Spine", "Trunk", {"Spine": {"Length": Varied(20, 5), "Break chance": 0}})
"""
import base64
import hashlib
import itertools
import math
from dataclasses import dataclass, field
from xml.etree import ElementTree

from canvas import output_path

SIMPLE_LEAF, CARDS, NO_MESH = -3, 0, 0


@dataclass
class Varied:
    """The value of a curve property. Its curves are lists of heights at even steps, or dictionaries from x to height.

    `parent` scales the value by where a node stands on its parent, or by where the ancestor `level` steps up stands
    on its own; `profile` scales it along the node itself.
    """
    value: float = 1
    variance: float = 0
    parent: object = (1, 1)
    profile: object = None
    level: int = 0


@dataclass(eq=False)
class Material:
    """A picture of samples/textures (or templates/textures) with its normal map, and a colour set of its own."""
    name: str
    image: str
    colours: dict = field(default_factory=dict)


@dataclass(eq=False)
class Mesh:
    name: str
    file: str
    far_file: str = None  # for the lower levels of detail


@dataclass(eq=False)
class Force:
    name: str
    properties: dict


class Rows(list):
    """A list property: one dictionary of "Geometry", "Material" and "Weight" for each row."""

    def __init__(self, *rows):
        super().__init__(rows)


def flatten(properties, prefix=""):
    flat = {}
    for name, value in properties.items():
        flat.update(flatten(value, f"{prefix}{name}:") if isinstance(value, dict) else {prefix + name: value})
    return flat


class Generator:
    def __init__(self, kind, name, *properties):
        self.kind, self.name, self.properties, self.forces, self.children = kind, name, {}, {}, []
        self.set(*properties)

    def set(self, *properties):
        for group in properties:
            self.properties.update(flatten(group))
        return self

    def named(self, name):
        self.name = name
        return self

    def under(self, force, strength):
        self.forces[force] = strength if isinstance(strength, Varied) else Varied(strength)
        return self

    def carrying(self, *children):
        self.children += children
        return self

    def walk(self, level):
        yield self, level
        for child in self.children:
            yield from child.walk(level + 1)


# Elements

def add(parent, tag, value=None, **attributes):
    element = ElementTree.SubElement(parent, tag, attributes)
    if isinstance(value, dict):
        for name, child in value.items():
            add(element, name, child)
    elif isinstance(value, bool):
        element.text = str(value).lower()
    elif value is not None:
        element.text = f"{round(value, 5) + 0:g}" if isinstance(value, float) else str(value)
    return element


def identity(name):
    return base64.b64encode(hashlib.sha256(name.encode()).digest()[:16]).decode()


def add_curve(parent, tag, curve):
    """A smooth curve through the points, level wherever it turns so that it never overshoots them."""
    if not isinstance(curve, dict):
        curve = {i / (len(curve) - 1): y for i, y in enumerate(curve)}
    points = list(curve.items())
    element = add(parent, tag)
    for i, (x, y) in enumerate(points):
        spans = list(itertools.pairwise(points[max(i - 1, 0):i + 2]))
        slopes = [(y1 - y0) / (x1 - x0) for (x0, y0), (x1, y1) in spans]
        slope = 2 / (1 / slopes[0] + 1 / slopes[-1]) if slopes[0] * slopes[-1] > 0 else 0.0
        stretch = math.hypot(1, slope)
        reach = min(x1 - x0 for (x0, _), (x1, _) in spans) / 3
        add(element, "ControlPoint",
            {"X": x, "Y": y, "TangentX": 1 / stretch, "TangentY": slope / stretch, "Length": reach * stretch})


def add_varied(parent, name, varied):
    element = add(parent, "SplineProperty", {"Name": name, "Value": varied.value, "Variance": varied.variance})
    if varied.level:
        add(element, "ParentLevel", varied.level)
    add_curve(element, "ParentSpline", varied.parent)
    if varied.profile:
        add_curve(element, "ProfileSpline", varied.profile)
    return element


def vector(name, values):
    return {f"{name}_{i}": value for i, value in enumerate(values)}


def describe_camera(centre, size, azimuth, elevation):
    """A camera with the usual 45 degree view that frames something `size` across."""
    turn, tilt = math.radians(azimuth), math.radians(elevation)
    right = math.cos(turn), math.sin(turn), 0
    up = -math.sin(turn) * math.sin(tilt), math.cos(turn) * math.sin(tilt), math.cos(tilt)
    back = math.sin(turn) * math.cos(tilt), -math.cos(turn) * math.cos(tilt), math.sin(tilt)
    distance = 1.5 * size
    eye = [c + b * distance for c, b in zip(centre, back)]
    rows = (*right, 0), (*up, 0), (*back, 0), (*eye, 1)
    matrix = {f"transform_{i}_{j}": value for i, row in enumerate(rows) for j, value in enumerate(row)}
    return {**vector("m_vecPivot", centre),
            **vector("m_vecCameraToPivot", [b * distance for b in back]),
            **vector("m_boxExtents_min", [c - size / 2 for c in centre]),
            **vector("m_boxExtents_max", [c + size / 2 for c in centre]),
            "m_fLongestExtent": size,
            "Special_Camera_Attributes": matrix}


def describe_view(centre, size, azimuth=0, elevation=6):
    corners = {"Upper_Left": (0, 1), "Lower_Left": (0, 2), "Upper_Right": (0, 2), "Lower_Right": (1, 2)}
    view = {"Near_Clip": size / 100, "Far_Clip": size * 20, "Projection_Types": {}}
    for corner, axes in corners.items():
        x, y = (centre[axis] for axis in axes)
        reach = 0.65 * size
        frame = {"min_x": x - reach, "min_y": y - reach, "max_x": x + reach, "max_y": y + reach}
        view[f"Grid_{corner}"] = {"m_cView": frame, "m_cTarget": frame, "m_cOriginal": frame}
        view[f"Projection_{corner}"] = {}
    view["Projection_Upper_Right"] = {"Camera": describe_camera(centre, size, azimuth, elevation)}
    return view


class Writer:
    """Builds one file, and numbers the assets as the properties mention them."""

    def __init__(self, textures="textures"):
        self.root = ElementTree.Element("Quercoria", Version="7")
        self.assets = {Material: [], Mesh: []}
        self.textures = textures

    def asset_id(self, asset):
        known = self.assets[type(asset)]
        if asset not in known:
            known.append(asset)
        return known.index(asset) + 1

    def add_property(self, parent, name, value):
        if isinstance(value, Varied):
            add_varied(parent, name, value)
        elif isinstance(value, Rows):
            add(parent, "Property", {"Name": name, "MultiPropertyChildren": len(value)})
            for i, row in enumerate(value):
                for column, cell in row.items():
                    self.add_property(parent, f"{name}:{i}:{column}", cell)
        else:
            add(parent, "Property",
                {"Name": name, "Value": self.asset_id(value) if type(value) in self.assets else value})

    def add_properties(self, parent, properties):
        element = add(parent, "Properties")
        for name, value in flatten(properties).items():
            self.add_property(element, name, value)
        return element

    def add_forces(self, top):
        forces = dict.fromkeys(force for generator, _ in top.walk(0) for force in generator.forces)
        section = add(self.root, "Forces")
        for force in forces:
            self.add_properties(add(section, "Force", {"Name": force.name}), force.properties)

    def add_graph(self, top, top_level):
        generators, links = add(self.root, "Generators"), add(self.root, "Links")
        for generator, level in top.walk(top_level):
            guid = identity(generator.name)
            element = add(generators, "Generator", {"Level": level, "Name": generator.name, "GUID": guid},
                          Type=generator.kind)
            properties = self.add_properties(element, generator.properties)
            for force, strength in generator.forces.items():
                add(add_varied(properties, f"Forces:{force.name}", strength), "Enabled", True)
            for child in generator.children:
                add(links, "Link", {"SourceGUID": guid, "TargetGUID": identity(child.name)})

    def add_assets(self):
        section = add(self.root, "Assets")
        for material in self.assets[Material]:
            key = {"ID": str(self.asset_id(material)), "Name": material.name}
            add(section, "ColorSet", {"Transmission_v6.0": True, **material.colours}, **key)
            element = add(section, "Material", {"ColorID": key["ID"], "BlendBranchIntersections": True}, **key)
            add(element, "Textures", {"Diffuse": f"{self.textures}/{material.image}",
                                      "Normal": f"{self.textures}/{material.image.replace('.', '_Normal.')}"})
        for mesh in self.assets[Mesh]:
            element = add(section, "Mesh", {"Filename": f"meshes/{mesh.file}"}, ID=str(self.asset_id(mesh)),
                          Name=mesh.name)
            if mesh.far_file:
                add(element, "Lod_1", {"Filename": f"meshes/{mesh.far_file}"})

    def write(self, name):
        """Uncompressed, one property to a line, so that a change of the recipe shows as a change of the file."""
        ElementTree.indent(self.root, "\t")
        for element in itertools.chain(self.root.iter("Property"), self.root.iter("SplineProperty")):
            tail = element.tail
            for part in element.iter():
                part.text, part.tail = part.text and part.text.strip(), None
            element.tail = tail
        output_path(name).write_text(f'<?xml version="1.0"?>\n{ElementTree.tostring(self.root, "unicode")}\n')


def write_model(name, tree, light, wind, view):
    """`tree` is the generator of the kind "Tree", `light` and `wind` are properties, `view` is from `describe_view`."""
    writer = Writer()
    add(writer.root, "Window", {"Extra": view})
    writer.add_properties(add(writer.root, "Light"), light)
    writer.add_properties(add(writer.root, "Fan", {"Extra": {}}), wind)
    writer.add_forces(tree)
    writer.add_graph(tree, 0)
    writer.add_assets()
    writer.write(name)


def write_template(name, top):
    """A template stands in a folder of its submenu, and its textures in the folder "textures" beside those."""
    writer = Writer("../textures")
    writer.add_graph(top, 1)
    writer.add_assets()
    writer.write(name)

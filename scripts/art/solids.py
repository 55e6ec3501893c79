"""Builds the small meshes that stand for scene objects, and writes them in the program's text mesh format.

    mesh = arrow(20, 2, head=5).turned(90, X).moved(0, 4, 0) + sphere(3)
    mesh.save("app_data/Scene Objects/Thing.qhg")

Solids are closed, with counter-clockwise faces, and stand on or around the Z axis.
"""
import struct
from math import cos, pi, radians, sin

import numpy as np

from canvas import output_path

X, Y, Z = np.eye(3)
CREASE = cos(radians(40))  # an outline that bends more sharply than this gets a hard edge


def unit(vectors):
    vectors = np.asarray(vectors, dtype=float)
    return vectors / np.maximum(np.linalg.norm(vectors, axis=-1, keepdims=True), 1e-12)


class Mesh:
    """Triangles whose corners are rows of eight numbers: position, normal and texture coordinate."""

    def __init__(self, corners=()):
        self.corners = np.array(corners, dtype=float).reshape(-1, 8)

    def __add__(self, other):
        return Mesh(np.vstack([self.corners, other.corners]))

    def moved(self, x=0, y=0, z=0):
        return Mesh(self.corners + [x, y, z, 0, 0, 0, 0, 0])

    def mapped(self, matrix):
        """The mesh with every position multiplied, as a row, by the 3 × 3 matrix."""
        corners = self.corners.copy()
        corners[:, :3] = corners[:, :3] @ matrix
        corners[:, 3:6] = unit(corners[:, 3:6] @ np.linalg.inv(matrix).T)
        return Mesh(corners.reshape(-1, 3, 8)[:, ::-1] if np.linalg.det(matrix) < 0 else corners)

    def scaled(self, x, y=None, z=None):
        return self.mapped(np.diag([x, x if y is None else y, x if z is None else z]))

    def turned(self, degrees, axis=Z):
        axis, angle = unit(axis), radians(degrees)
        return self.mapped(cos(angle) * np.eye(3) + sin(angle) * np.cross(axis, np.eye(3))
                           + (1 - cos(angle)) * np.outer(axis, axis))

    def aimed(self, direction):
        """The mesh with its Z axis turned into the direction."""
        direction = unit(direction)
        side = perpendicular(direction)
        return self.mapped(np.array([side, np.cross(direction, side), direction]))

    def around(self, count, axis=Z):
        """Copies spread evenly about the axis."""
        return join(self.turned(360 * i / count, axis) for i in range(count))

    def painted(self, u, v):
        """The mesh in the colour of one spot of its texture."""
        corners = self.corners.copy()
        corners[:, 6:] = u, v
        return Mesh(corners)

    def save(self, name):
        lines = [" ".join(f"{value:g}" for value in corner) for corner in self.corners.round(3) + 0.0]
        with open(output_path(name), "w", encoding="ascii") as file:
            file.write("\n".join([str(len(lines) // 3), *lines]) + "\n")


def join(meshes):
    return sum(meshes, Mesh())


def perpendicular(direction):
    return unit(np.cross(direction, X if abs(direction[0]) < 0.9 else Y))


def patch(grid):
    """The surface over rows of corners. It faces the side from which rows run rightwards and follow upwards."""
    triangles = []
    for low, high in zip(grid, grid[1:]):
        for i in range(len(low) - 1):
            triangles += [(low[i], low[i + 1], high[i + 1]), (low[i], high[i + 1], high[i])]
    triangles = np.array(triangles, dtype=float)
    a, b, c = (triangles[:, i, :3] for i in range(3))
    return Mesh(triangles[np.linalg.norm(np.cross(b - a, c - a), axis=1) > 1e-9])


def lathe(outline, sides=16):
    """Spins an outline of (radius, z) points, which runs up the outside, about the Z axis."""
    outline = np.array(outline, dtype=float)
    normals = unit(np.diff(outline, axis=0)[:, ::-1] * [1, -1])

    def ring(point, edge, neighbour):
        normal = normals[edge]
        if 0 <= neighbour < len(normals) and normal @ normals[neighbour] > CREASE:
            normal = unit(normal + normals[neighbour])
        radius, z = outline[point]
        angles = np.linspace(0, 2 * pi, sides + 1)
        return [(radius * cos(a), radius * sin(a), z, normal[0] * cos(a), normal[0] * sin(a), normal[1],
                 a / (2 * pi), point / len(normals)) for a in angles]

    return join(patch([ring(i, i, i - 1), ring(i + 1, i, i + 1)]) for i in range(len(normals)))


def cylinder(radius, bottom, top, sides=16):
    return lathe([(0, bottom), (radius, bottom), (radius, top), (0, top)], sides)


def cone(radius, height, sides=12):
    return lathe([(0, 0), (radius, 0), (0, height)], sides)


def sphere(radius, sides=16, rings=8):
    return lathe([(radius * sin(a), -radius * cos(a)) for a in np.linspace(0, pi, rings + 1)], sides)


def arrow(length, radius, head=None, sides=12):
    """From the origin up the Z axis. The head, of that radius, is as long as it is wide."""
    head = head or 2.4 * radius
    neck = length - 2 * head
    return lathe([(0, 0), (radius, 0), (radius, neck), (head, neck), (0, length)], sides)


def prism(outline, bottom, top):
    """Raises a convex outline of (x, y) points, given counter-clockwise, with flat faces."""
    def face(points):
        points = np.array(points, dtype=float)
        normal = unit(np.cross(points[1] - points[0], points[2] - points[0]))
        return Mesh([(*points[i], *normal, 0.5, 0.5) for k in range(1, len(points) - 1) for i in (0, k, k + 1)])

    outline = list(outline)
    walls = join(face([(*a, bottom), (*b, bottom), (*b, top), (*a, top)])
                 for a, b in zip(outline, outline[1:] + outline[:1]))
    return walls + face([(*p, top) for p in outline]) + face([(*p, bottom) for p in outline[::-1]])


def box(x, y, z):
    """Of that size, about the origin."""
    return prism([(-x / 2, -y / 2), (x / 2, -y / 2), (x / 2, y / 2), (-x / 2, y / 2)], -z / 2, z / 2)


def tube(path, radius, sides=8, capped=True):
    """A round bar along a path of points. The radius is one number, or one for each point."""
    path = np.array(path, dtype=float)
    radii = np.broadcast_to(radius, len(path))
    tangents = unit(np.gradient(path, axis=0, edge_order=min(2, len(path) - 1)))
    side, grid = perpendicular(tangents[0]), []
    for i, tangent in enumerate(tangents):
        side = unit(side - tangent * (side @ tangent))
        normals = [side * cos(a) + np.cross(tangent, side) * sin(a) for a in np.linspace(0, 2 * pi, sides + 1)]
        grid.append([(*(path[i] + n * radii[i]), *n, k / sides, i / (len(path) - 1)) for k, n in enumerate(normals)])

    def cap(ring, centre, normal):
        return [[(*corner[:3], *normal, *corner[6:]) for corner in ring], [(*centre, *normal, *ring[0][6:])] * len(ring)]

    mesh = patch(grid)
    if capped:
        mesh += patch(cap(grid[0], path[0], -tangents[0])[::-1]) + patch(cap(grid[-1], path[-1], tangents[-1]))
    return mesh


def bent_arrow(path, radius, head=None, sides=8):
    """A tube with an arrow head beyond its last point."""
    path, head = np.array(path, dtype=float), head or 2.4 * radius
    return tube(path, radius, sides) + cone(head, 2 * head).aimed(path[-1] - path[-2]).moved(*path[-1])


def arc(radius, start=0, end=360, steps=24):
    """Points about the Z axis between two angles in degrees."""
    return np.array([(radius * cos(a), radius * sin(a), 0) for a in np.radians(np.linspace(start, end, steps + 1))])


def torus(radius, thickness, steps=32, sides=6):
    """A ring about the Z axis; the thickness is the radius of its bar."""
    grid = [[((radius + thickness * cos(b)) * cos(a), (radius + thickness * cos(b)) * sin(a), thickness * sin(b),
              cos(b) * cos(a), cos(b) * sin(a), sin(b), a / (2 * pi), b / (2 * pi))
             for a in np.linspace(0, 2 * pi, steps + 1)] for b in np.linspace(0, 2 * pi, sides + 1)]
    return patch(grid)


def save_dds(image, name):
    """Writes a Pillow image as an uncompressed DDS texture with all its mipmaps."""
    levels = [image.convert("RGBA")]
    while max(levels[-1].size) > 1:
        levels.append(levels[-1].reduce(2))
    width, height = image.size
    header = struct.pack("<4s7I44x8I5I", b"DDS ", 124, 0x2100F, height, width, 4 * width, 0, len(levels),
                         32, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0x401008, 0, 0, 0, 0)
    with open(output_path(name), "wb") as file:
        file.write(header + b"".join(level.tobytes("raw", "BGRA") for level in levels))

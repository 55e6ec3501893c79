"""Writes the small meshes of the samples as OBJ files, with Z up."""
import math
import random

import numpy as np

from canvas import output_path


def sheet(columns, rows, place, normal=None):
    """Corners (position, texture coordinate, normal) and quads of the surface `place(u, v)`, u and v from 0 to 1."""
    def facing(u, v, step=1e-3):
        v = min(max(v, 2 * step), 1 - 2 * step)  # a pole has no direction of its own
        across = np.subtract(place(u + step, v)[0], place(u - step, v)[0])
        along = np.subtract(place(u, v + step)[0], place(u, v - step)[0])
        direction = np.cross(across, along)
        return direction / np.linalg.norm(direction)

    grid = [(i / columns, j / rows) for j in range(rows + 1) for i in range(columns + 1)]
    firsts = [j * (columns + 1) + i for j in range(rows) for i in range(columns)]
    return ([(*place(u, v), normal or facing(u, v)) for u, v in grid],
            [(k, k + 1, k + columns + 2, k + columns + 1) for k in firsts])


def write(name, mesh):
    corners, quads = mesh
    lines = [" ".join([tag, *(f"{round(x, 3) + 0:g}" for x in values)])
             for corner in corners for tag, values in zip(("v", "vt", "vn"), corner)]
    lines += [" ".join(["f", *("{0}/{0}/{0}".format(k + 1) for k in quad)]) for quad in quads]
    output_path(f"samples/meshes/{name}.obj").write_text("\n".join(lines) + "\n")


def lumps(seed, waves, frequency):
    """A smooth function of a point, of deviation about 1."""
    state = random.Random(seed)
    terms = [([state.gauss(0, frequency) for _ in range(3)], state.uniform(0, math.tau)) for _ in range(waves)]
    return lambda point: sum(math.sin(np.dot(k, point) + phase) for k, phase in terms) * math.sqrt(2 / waves)


def on_sphere(u, v):
    ring = math.sin(math.pi * v)
    return np.array([ring * math.cos(math.tau * u), ring * math.sin(math.tau * u), -math.cos(math.pi * v)])


def spray(u, v):
    """Folded and drooping, so that it never thins to a line. Like every leaf it faces +Z and points along -Y."""
    return (0.5 - u, -v, 0.35 * abs(u - 0.5) + 0.25 * v - 0.45 * v * v), (u, v)


def tuft(u, v):
    """An upright card, folded and leaning back so that it shows from the side and from above."""
    return (u - 0.5, 0.3 * v * v - 0.6 * abs(u - 0.5), v), (u, v)


def coconut(u, v):
    return on_sphere(u, v) * (0.42, 0.42, 0.5), (u, v)


def fracture_planes(seed, count):
    """Each plane's normal over its distance from the centre."""
    state = np.random.RandomState(seed)
    normals = state.normal(size=(count, 3))
    return normals / np.linalg.norm(normals, axis=1, keepdims=True) / state.uniform(0.75, 0.95, (count, 1))


def boulder(u, v, planes=fracture_planes(8, 26), fine=lumps(4, 14, 4)):
    """What the planes leave of a block, with its edges worn round."""
    direction = on_sphere(u, 0.3 + 0.7 * v)  # the buried part is left off
    reach = 1 / np.linalg.norm(np.maximum(planes @ direction, 0.75), 60)
    point = direction * (reach + 0.012 * fine(direction)) * (4.4, 3.1, 3.1) + (0, 0, 1.7)
    point[2] *= 1 + 0.05 * point[0]
    return point, (1.3 * (1 - v) * math.cos(math.tau * u), 1.3 * (1 - v) * math.sin(math.tau * u))


def mound(u, v, swell=lumps(5, 8, 0.35)):
    x, y = (1 - v) * 9 * math.cos(math.tau * u), (1 - v) * 9 * math.sin(math.tau * u)
    x, y = (c * (1 + 0.05 * swell((x, y, 9))) for c in (x, y))
    return (x, y, math.sin(math.pi / 2 * v) * (0.7 + 0.15 * swell((x, y, 0)))), (x / 5, y / 5)


if __name__ == "__main__":
    write("spray", sheet(2, 2, spray))
    write("spray_far", sheet(2, 1, spray))
    write("tuft", sheet(2, 2, tuft, normal=(0, 0, 1)))  # lit like the ground
    write("coconut", sheet(8, 6, coconut))
    write("boulder", sheet(48, 20, boulder))
    write("mound", sheet(40, 6, mound))

"""Writes what the asset previews draw: the colour sets' sphere and the figure that helps to align meshes."""
from PIL import Image

from canvas import WHITE, Pen, output_path, save
from solids import sphere


def save_obj(mesh, name):
    corners = [tuple(corner) for corner in mesh.corners.round(4) + 0.0]
    numbers = {corner: i + 1 for i, corner in enumerate(dict.fromkeys(corners))}
    lines = [f"{tag} " + " ".join(f"{value:g}" for value in corner[first:last])
             for tag, first, last in (("v", 0, 3), ("vn", 3, 6), ("vt", 6, 8)) for corner in numbers]
    lines += ["f " + " ".join("{0}/{0}/{0}".format(numbers[corner]) for corner in corners[i:i + 3])
              for i in range(0, len(corners), 3)]
    output_path(name).write_text("\n".join(lines) + "\n", encoding="ascii")


def visual_aids():
    """A leaf that grows from the origin along -Y. Only the alpha channel is used."""
    size = 512
    p = Pen(size)
    p.path("M 12 10.5 C 8.3 8.5 8.8 4 12 0.6 C 15.2 4 15.7 8.5 12 10.5 Z", WHITE, WHITE + "30", 0.2)
    p.path("M 12 12 V 2.4", WHITE, width=0.2)
    for y, reach in ((9.2, 1.7), (7.4, 1.8), (5.6, 1.3)):
        p.path(f"M {12 - reach} {y - 1.4} L 12 {y} L {12 + reach} {y - 1.4}", WHITE, width=0.12)
    p.path("M 12 12.6 V 17", WHITE + "a0", width=0.2, dash=(0.4, 0.6))
    alpha = p.image().getchannel("A").crop((size * 3 // 8, 0, size * 5 // 8, size)).rotate(180)
    image = Image.new("RGBA", alpha.size, WHITE)
    image.putalpha(alpha)
    return image


if __name__ == "__main__":
    save_obj(sphere(0.88, sides=48, rings=24), "app_data/Asset Bars/sphere.obj")
    save(visual_aids(), "app_data/Asset Bars/mesh_visual_aids.tga")

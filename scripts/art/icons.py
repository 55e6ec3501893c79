"""Writes the icons, cursors and small pictures of app_data/."""
from PIL import Image, ImageDraw, ImageFilter

import glyphs as g
from canvas import draw, save
from glyphs import badged, turned

LEFT, UP, DOWN = (turned(g.chevron, degrees) for degrees in (180, -90, 90))

# (folder, extension, size in pixels): {file name: glyph}
ICONS = {
    ("", "tga", 128): {
        "generator_tree": g.tree, "generator_branch": g.branch, "generator_branch-frond": g.branch_with_frond,
        "generator_branch-frond-leaf": g.branch_with_leaf_frond, "generator_spine": g.spine,
        "generator_frond": g.frond, "generator_frond_leaf": g.leaf_frond, "generator_leaf": g.leaf,
        "generator_zone": g.zone, "generator_zone_mesh": g.zone_mesh, "generator_proxy": g.proxy,
        "generator_subdiv": g.subdivision, "generator_cage": g.cage,
    },
    ("", "tga", 256): {"man": g.figure},
    ("", "tga", 32): {"StrengthIndicator": g.handle_fill, "StrengthIndicatorOutline": g.handle_outline},
    ("", "png", 64): {"ControlPoint": g.control_point},
    ("", "png", 128): {"QLW": badged(g.tree, g.mesh), "application": g.tree},
    ("Tree Window ToolBar", "png", 48): {
        "render_icon": g.shaded_ball, "render_mode_only": g.shaded_ball, "show_icon": g.eye, "zoom_icon": g.magnifier,
        "zoom_only": g.magnifier, "view_target_icon": g.target, "edit_mode_icon": g.graph,
        "node_edit_mode_icon": g.node, "add_icon": badged(g.branch, g.plus), "add_only": g.plus,
        "ao_icon": g.occlusion, "focus_icon": g.focus, "clear_focus_icon": badged(g.focus, g.cross),
        "forces_icon": g.force_magnet, "collision_icon": g.capsule, "collision_capsule": g.capsule,
        "collision_sphere": g.sphere, "wind_icon": g.wind, "selection_only": g.pointer, "translate": g.translate,
        "rotate": g.rotate, "scale": g.scale, "tree_window_properties": g.window, "arrow_left": LEFT,
        "arrow_right": g.chevron, "big_checked": g.checked, "big_unchecked": g.unchecked,
        "toggle_forces": badged(g.force_magnet, g.eye), "toggle_collision_objects": badged(g.capsule, g.eye),
        "force-direction": g.force_direction, "force-magnet": g.force_magnet, "force-gnarl": g.force_gnarl,
        "force-twist": g.force_twist, "force-curl": g.force_curl, "force-planar": g.force_planar,
        "force-mesh": g.mesh, "force-return": g.force_return, "force-seasonlight": g.sun,
    },
    ("Generation ToolBar", "png", 48): {"toggle_visibility_only": g.eye},
    ("Simple Mode", "png", 96): {
        "icon_windowproperty": g.window, "icon_treeproperties": badged(g.tree, g.sliders), "icon_wind": g.wind,
        "icon_windwizard": badged(g.wind, g.wand), "icon_1": g.book, "icon_2": g.tree, "icon_4": g.pencil,
        "icon_5": g.curve, "icon_6": g.force_magnet, "icon_7": g.shaded_ball, "icon_8": g.graph, "icon_9": g.dice,
        "icon_10": g.basket, "icon_12": g.mouse, "icon_13": g.video,
    },
    ("Unreal", "png", 96): {"ue4_icon": g.gamepad},
    ("Property Bar", "png", 32): {"RandomizeButton": g.dice, "pin": g.pin},
    ("Property Bar", "png", 16): {"ParentCurve": g.graph, "Cascade": g.cascade, "Presets": g.curve},
    ("Property Bar", "png", 9): {"VarianceIcon": g.variance},
    ("Asset Bars", "png", 48): {
        "drag": g.grip, "drag_faded": g.grip, "undo_faded": g.undo, "copy_paste": g.copy, "export": g.export,
        "goto": g.chevron, "substance": g.layers, "move_up": UP, "move_down": DOWN, "lock": g.lock,
        "unlock": g.unlock, "empty_lock": g.layered(), "add_special": badged(g.folder, g.plus), "reload": g.rotate,
    },
    ("AppStyle", "png", 32): {
        "ColorType": g.colours, "eyedropper": g.eyedropper, "add": g.plus, "remove": g.minus, "delete": g.cross,
        "tick": g.tick, "left": LEFT, "right": g.chevron, "up": UP, "down": DOWN,
    },
    ("Cursors", "png", 32): {"dragdrop_true": g.drop_cursor},
    ("Wind Wizard", "png", 192): {
        "shade_tree": g.tree, "tall_pine": g.pine, "ornamental": g.ornamental, "palm": g.palm, "bush": g.bush,
        "grass": g.grass, "fern": g.fern,
    },
    ("Icons", "png", 64): {
        "new": g.page, "open": g.folder, "save": g.save, "undo": g.undo, "redo": turned(g.undo, mirror=True),
        "cut": g.cut, "copy": g.copy, "paste": g.paste, "duplicate": badged(g.copy, g.plus), "delete": g.trash,
        "rename": g.pencil, "randomize": g.dice, "preferences": g.sliders, "help": g.book, "export": g.export,
        "warning": g.warning, "hidden": g.hidden, "lock": g.lock, "target": g.focus, "node": g.node,
        "clear_node_edits": badged(g.node, g.cross), "play": g.play, "pause": g.pause, "to_end": g.to_end,
        "to_start": turned(g.to_end, mirror=True), "loop": g.rotate,
    },
}


def with_solid_edges(image):
    """Spreads colour under the transparent pixels, so that texture filtering shows no dark fringe."""
    spread = image.convert("RGBa").filter(ImageFilter.GaussianBlur(image.width / 24)).convert("RGBA")
    spread.paste(image, mask=image.getchannel("A").point(lambda alpha: 255 if alpha else 0))
    spread.putalpha(image.getchannel("A"))
    return spread


def write_target_cursor():
    """A bitmap cursor: black pixels of the mask are shown, in the colour that the picture has there."""
    def crosshair(border):
        image = Image.new("1", (32, 32), 1)
        pen = ImageDraw.Draw(image)
        pen.ellipse((4 - border, 7 - border, 14 + border, 17 + border), outline=0, width=1 + 2 * border)
        for line in (9, 4, 9, 9), (9, 15, 9, 20), (1, 12, 6, 12), (12, 12, 17, 12):
            pen.line(line, 0, 1 + 2 * border)
        return image

    save(crosshair(0), "app_data/cursors/target.bmp")
    save(crosshair(1), "app_data/cursors/target_mask.bmp")


def write_background():
    # Light enough for the grid and the overlay text, which are translucent black.
    top, bottom = Image.new("RGB", (256, 256), "#96aac0"), Image.new("RGB", (256, 256), "#68717b")
    save(Image.composite(bottom, top, Image.linear_gradient("L")).resize((8, 256)), "app_data/background_gradient.png")


if __name__ == "__main__":
    for (folder, extension, size), icons in ICONS.items():
        for name, glyph in icons.items():
            picture = draw(glyph, size)
            save(with_solid_edges(picture) if extension == "tga" else picture, f"app_data/{folder}/{name}.{extension}")
    write_target_cursor()
    write_background()

"""The symbols of the user interface. Each function draws one with a `canvas.Pen`."""
import math

from canvas import AMBER, BLUE, BROWN, DARK, DEEP_GREEN, DIM, GREEN, INK, RED, WHITE


def shape(outline, **style):
    return lambda p: p.path(outline, **style)


def layered(*glyphs):
    def glyph(p):
        for layer in glyphs:
            layer(p)
    return glyph


def turned(glyph, degrees=0, mirror=False, scale=1):
    def result(p):
        with p.moved(12, 12, degrees, scale, mirror), p.moved(-12, -12):
            glyph(p)
    return result


def badged(glyph, badge):
    """A glyph with a small second one at its lower right."""
    def result(p):
        with p.moved(scale=0.86):
            glyph(p)
        p.dot(18, 18, 5.8, DARK)
        with p.moved(12.2, 12.2, scale=0.48):
            badge(p)
    return result


# Plants

def _blade(p, x, y, degrees, length, colour=GREEN):
    with p.moved(x, y, degrees, length / 10):
        p.path("M 0 0 C 2 -3.4 7 -3.2 10 0 C 7 3.2 2 3.4 0 0 Z", None, colour)


def _feather(p, x, y, degrees, length, droop=0.0, colour=GREEN, pairs=8):
    """A stalk with pairs of leaflets, bending by `droop` degrees on its way."""
    points = [(x, y)]
    for i in range(1, pairs + 2):
        heading = degrees + droop * i / (pairs + 1)
        x += math.cos(math.radians(heading)) * length / (pairs + 2)
        y += math.sin(math.radians(heading)) * length / (pairs + 2)
        points.append((x, y))
        size = length * 0.3 * math.sin(math.pi * (0.25 + 0.62 * i / (pairs + 1)))
        for side in (-55, 55) if i <= pairs else (0,):
            with p.moved(x, y, heading + side, size / 10):
                p.path("M 0 0 C 2 -2 7 -1.8 10 0 C 7 1.8 2 2 0 0 Z", None, colour)
    p.polyline(points, colour, width=length / 28)


def tree(p):
    for x, y, radius in (6.8, 11, 4.3), (17.2, 11, 4.3), (12, 11, 4.5):
        p.dot(x, y, radius, DEEP_GREEN)
    for x, y, radius in (9.3, 7, 4), (14.2, 6.4, 4.4):
        p.dot(x, y, radius, GREEN)
    p.path("M 12 21.5 V 11", BROWN, width=2.2)
    p.path("M 12 16 L 8.2 12 M 12 14.8 L 15.6 11.4", BROWN, width=1.3)


def branch(p):
    p.path("M 8.5 22 C 10 16 10 10 14.5 2 C 12.6 10 13 16 13 22 Z", BROWN, BROWN, 0.7)
    p.path("M 11 17.5 C 14 14 17 13 20.5 8.5 C 18 14 15 15.5 12 19.5 Z", BROWN, BROWN, 0.7)
    p.path("M 11.5 14 C 8 12 5.5 9.5 4 5.5 C 6.5 9 9 10.5 12 11.8 Z", BROWN, BROWN, 0.7)


def spine(p):
    p.path("M 8 21 C 15 15 8 10 16 3", AMBER)
    for x, y in (8, 21), (11.6, 12.3), (16, 3):
        p.dot(x, y, 1.8)


def leaf(p):
    _blade(p, 5.5, 18.5, -45, 22)
    p.path("M 3.5 20.5 L 16.5 7.5 M 9.5 14.5 V 10 M 9.5 14.5 H 14 M 12.8 11.2 V 7.8 M 12.8 11.2 H 16.2", DEEP_GREEN,
           width=1.1)


def frond(p):
    _feather(p, 5, 21.5, -72, 22, 35, pairs=7)


def branch_with_frond(p):
    _feather(p, 7, 19, -62, 20, 15, pairs=6)
    p.path("M 5 22 C 8 16 11 11 15.5 5.5 C 12 11.5 9.5 17 7.8 22 Z", BROWN, BROWN, 0.7)


def leaf_frond(p):
    p.path("M 5 21 L 9 17", DEEP_GREEN)
    for degrees, length, colour in (-95, 12, DEEP_GREEN), (5, 12, DEEP_GREEN), (-45, 17, GREEN):
        _blade(p, 9, 17, degrees, length, colour)


def branch_with_leaf_frond(p):
    leaf_frond(p)
    p.path("M 4 22 L 13 13", BROWN, width=2)


def zone(p):
    p.ellipse(12, 16.5, 10, 4.8, BLUE, BLUE + "40", 1.3)
    for x, y, height in (7, 17, 6), (12, 15.5, 10), (16.8, 17.8, 7):
        p.path(f"M {x} {y} V {y - height / 2}", BROWN, width=1.2)
        _blade(p, x, y - height * 0.3, -90, height * 0.95)


def zone_mesh(p):
    p.path("M 2 18 L 8 12 L 15 14 L 22 12.5 L 20 20 L 11 21.5 Z", BLUE, BLUE + "40", 1.2)
    p.path("M 8 12 L 11 21.5 L 15 14 L 20 20", BLUE, width=0.8)
    for x, y, height in (7, 16, 8), (14, 15, 12):
        p.path(f"M {x} {y} V {y - height / 2}", BROWN, width=1.2)
        _blade(p, x, y - height * 0.3, -90, height * 0.8)


def proxy(p):
    p.path("M 12 2.5 L 18 17 L 12 21.5 L 6 17 Z", AMBER, AMBER + "50", 1.3)
    p.path("M 12 2.5 V 21.5", AMBER, width=1)


_FORK = "M 9 22 C 9.5 17 9.5 14 3.5 6 L 7 3 C 9 6 11 9 12 9 C 13 9 15 6 17 3 L 20.5 6 C 14.5 14 14.5 17 15 22 Z"


def subdivision(p):
    p.path(_FORK, BROWN, BROWN, 0.6)
    p.path("M 12 22 V 13.5 L 5.3 4.5 M 12 13.5 L 18.7 4.5 M 9 18 H 15 M 8 13 C 11 14 13 14 16 13 "
           "M 5.8 9.3 L 9.6 6.6 M 18.2 9.3 L 14.4 6.6", DARK, width=0.6)


def cage(p):
    turned(shape(_FORK, stroke=None, fill=BROWN), scale=0.8)(p)
    corners = (7, 22), (7, 14), (2, 6.5), (7.5, 2), (12, 7), (16.5, 2), (22, 6.5), (17, 14), (17, 22)
    p.polyline([*corners, corners[0]], BLUE, width=0.9)
    p.path("M 7 14 H 17 L 12 7 Z", BLUE, width=0.7)
    for corner in corners:
        p.dot(*corner, 1.1)


def pine(p):
    p.path("M 12 22.5 V 15", BROWN, width=1.8)
    for top, half, colour in (9.5, 7, DEEP_GREEN), (5.5, 5.5, GREEN), (1.5, 4, DEEP_GREEN):
        p.path(f"M 12 {top} L {12 + half} {top + half + 2.2} H {12 - half} Z", colour, colour, 0.8)


def ornamental(p):
    p.path("M 12 18 V 10", BROWN, width=1.3)
    p.path("M 8.5 17.5 H 15.5 L 14.5 22 H 9.5 Z", RED, RED, 0.8)
    p.dot(12, 7.5, 5.6, GREEN)
    for x, y in (9.6, 6), (13.5, 4.8), (14.6, 8.8), (11, 10):
        p.dot(x, y, 0.8, WHITE)


def palm(p):
    p.path("M 10 22.5 C 10 17 11 12 12.5 8.5", BROWN)
    for degrees, droop, colour in (-175, -60, DEEP_GREEN), (-5, 60, DEEP_GREEN), (-125, -70, GREEN), (-55, 70, GREEN):
        _feather(p, 12.5, 8.5, degrees, 10.5, droop, colour)


def bush(p):
    for x, y, radius, colour in (6, 16, 4.2, DEEP_GREEN), (18, 16, 4.2, DEEP_GREEN), (12, 15.5, 4.7, DEEP_GREEN), \
            (9.2, 11.5, 4, GREEN), (14.6, 11.8, 4, GREEN):
        p.dot(x, y, radius, colour)
    p.path("M 12 21.5 V 15.5 M 12 21.5 L 8.5 16.5 M 12 21.5 L 15.5 16.5", BROWN, width=1)


def grass(p):
    for i, (x, tip, top) in enumerate(((8, 2, 11), (16, 22, 10), (10, 6, 5), (14, 18.5, 5.5), (12, 12.8, 2.5))):
        p.path(f"M {x - 1} 22 C {x - 1} 16 {x - 0.5} {top + 4} {tip} {top} C {x + 1} {top + 5} {x + 1} 16 {x + 1} 22 Z",
               None, GREEN if i > 1 else DEEP_GREEN)


def fern(p):
    for degrees, length, droop, colour in (-130, 13, -55, DEEP_GREEN), (-50, 13, 55, DEEP_GREEN), (-96, 19, 22, GREEN):
        _feather(p, 12, 22, degrees, length, droop, colour, 10)


# Forces and scene objects

def force_direction(p):
    for x in 6, 12, 18:
        p.arrow(x, 3 if x == 12 else 6, x, 21 if x == 12 else 18, AMBER if x == 12 else INK)


def force_magnet(p):
    p.path("M 6.5 9 V 13 C 6.5 21 17.5 21 17.5 13 V 9", RED, width=4)
    for x in 6.5, 17.5:
        p.box(x - 2, 3.5, x + 2, 9.5, None, INK, 0.4)


def force_gnarl(p):
    p.path("M 11 22 C 3 18 20 16 15 12 C 12 9.5 5 13 6.5 9 C 7.5 6.5 13 8.5 14.5 5", AMBER)
    p.head(15.6, 2, -70, AMBER)


def force_twist(p):
    p.path("M 12 2 V 22", DIM)
    p.polyline([(12 - 6.5 * math.cos(t / 8), 20 - t * 0.135 + 1.8 * math.sin(t / 8)) for t in range(122)], AMBER)
    p.head(20, 3.4, -35, AMBER)


def force_curl(p):
    p.polyline([(13 - (9 - t * 0.1) * math.cos(t / 8 - 0.9), 12.5 - (9 - t * 0.1) * math.sin(t / 8 - 0.9))
                for t in range(76)], AMBER)


def force_planar(p):
    p.path("M 2 20 L 7 13 H 22 L 17 20 Z", BLUE, BLUE + "40", 1.3)
    p.arrow(12, 3, 12, 16.5, AMBER)


def mesh(p):
    p.path("M 12 2.5 L 20.5 7.2 V 16.8 L 12 21.5 L 3.5 16.8 V 7.2 Z", BLUE, BLUE + "40")
    p.path("M 3.5 7.2 L 12 12 L 20.5 7.2 M 12 12 V 21.5", BLUE, width=1.2)


def force_return(p):
    p.path("M 8 22 V 3", DIM, dash=(1.5, 3))
    p.path("M 8 22 C 8 17 20 17 18 11 C 17 8 13 8 11.5 6", AMBER)
    p.head(9.4, 3.5, -130, AMBER)


def sun(p):
    p.dot(12, 12, 4.4, AMBER)
    for ray in range(8):
        with p.moved(12, 12, ray * 45):
            p.path("M 7.2 0 H 9.8", AMBER)


def sphere(p):
    p.circle(12, 12, 9, BLUE, BLUE + "40")
    p.path("M 3 12 C 6 16.5 18 16.5 21 12", BLUE, width=1.1)


def capsule(p):
    with p.moved(12, 12, 40):
        p.box(-5, -11, 5, 11, BLUE, BLUE + "40", 5)
        p.path("M -5 -5 C -3 -3 3 -3 5 -5 M -5 5 C -3 7 3 7 5 5", BLUE, width=1.1)


def wind(p):
    p.path("M 2.5 12 H 17.5 C 23 12 22 4.5 17.5 6.2", BLUE)
    p.path("M 4.5 8 H 10.5 C 15 8 14 2 10.2 3.4 M 4.5 16 H 14 C 18.5 16 17.5 22 13.6 20.6")


# Viewing and editing

def eye(p):
    p.path("M 2 12 C 6.5 3.5 17.5 3.5 22 12 C 17.5 20.5 6.5 20.5 2 12 Z")
    p.dot(12, 12, 3.5, BLUE)


def shaded_ball(p):
    p.circle(12, 12, 9, None, GREEN)
    p.path("M 17.5 4.9 C 26 12 17 26 5.6 18.4 C 14 20 20.5 13 17.5 4.9 Z", None, DEEP_GREEN)
    p.dot(8.8, 8.5, 1.9, WHITE)


def occlusion(p):
    for ring in range(5):
        p.ellipse(12, 18, 10.5 - ring * 1.5, 4.2 - ring * 0.6, None, DIM + "48" if ring < 2 else "#00000070")
    p.dot(12, 10.5, 7.2, DIM)
    p.dot(12, 9.3, 6.1, INK)


def magnifier(p):
    p.circle(10, 10, 6.5, INK, BLUE + "40")
    p.path("M 15 15 L 21 21", width=2.6)


def target(p):
    p.circle(12, 12, 7)
    p.path("M 12 2 V 7 M 12 17 V 22 M 2 12 H 7 M 17 12 H 22")
    p.dot(12, 12, 1.9, AMBER)


def focus(p):
    p.path("M 3 8 V 3 H 8 M 16 3 H 21 V 8 M 21 16 V 21 H 16 M 8 21 H 3 V 16")
    _blade(p, 7.5, 16.5, -45, 13)


def graph(p):
    p.path("M 12 18 V 13 L 6 7 M 12 13 L 18 7", DIM)
    for x, y, colour in (12, 18, BROWN), (6, 6, GREEN), (18, 6, GREEN):
        p.box(x - 3.6, y - 3.6, x + 3.6, y + 3.6, None, colour)


def node(p):
    p.path("M 9 22 C 10 15 10 9 12 2.5 M 10.3 12 L 4.5 7", DIM, width=2)
    p.path("M 10 16.5 C 14 14 17 12 20 7", AMBER, width=2.6)


def translate(p):
    for x, y in (12, 2), (12, 22), (2, 12), (22, 12):
        p.arrow(12, 12, x, y, BLUE if x == 12 else INK)


def rotate(p):
    p.polyline([(12 + 8 * math.cos(t / 10), 12 + 8 * math.sin(t / 10)) for t in range(2, 55)])
    p.head(19.8, 8.6, 55, INK, 4)
    p.dot(12, 12, 2, BLUE)


def scale(p):
    p.box(3, 13, 11, 21, BLUE, BLUE + "40", 1)
    p.path("M 3 9 V 3 H 11 M 15 21 H 21 V 13", DIM)
    p.arrow(13, 11, 21, 3)


def sliders(p):
    for y, x in (6, 8), (12, 16), (18, 10):
        p.path(f"M 3 {y} H 21")
        p.circle(x, y, 2.4, DARK, BLUE, 1)


def window(p):
    p.box(2.5, 4, 21.5, 20)
    p.path("M 2.5 8.5 H 21.5")
    p.path("M 6 17 L 10 12 L 13 15.5 L 15 13.5 L 18 17 Z", None, GREEN)


def dice(p):
    p.box(3.5, 3.5, 20.5, 20.5, radius=3.5)
    for x, y in (8, 8), (16, 8), (12, 12), (8, 16), (16, 16):
        p.dot(x, y, 1.6, AMBER)


def wand(p):
    p.path("M 3.5 20.5 L 13 11", width=3)
    p.path("M 16.5 1 L 18.2 5.8 L 23 7.5 L 18.2 9.2 L 16.5 14 L 14.8 9.2 L 10 7.5 L 14.8 5.8 Z", None, AMBER)


def curve(p):
    p.path("M 3 3 V 21 H 21", DIM)
    p.path("M 6 17.5 C 15 17.5 11 5.5 20 5.5", GREEN)
    p.dot(6, 17.5, 1.7)
    p.dot(20, 5.5, 1.7)


def pencil(p):
    p.path("M 4 20 L 5 15.5 L 16.5 4 L 20 7.5 L 8.5 19 Z", INK, AMBER + "90", 1.4)
    p.path("M 14 6.5 L 17.5 10", width=1.2)


def book(p):
    p.path("M 12 6.5 C 9 4 5.5 4 2.5 5 V 19 C 5.5 18 9 18 12 20.5 C 15 18 18.5 18 21.5 19 V 5 C 18.5 4 15 4 12 6.5 V 20",
           INK, GREEN + "50")


def video(p):
    p.box(2.5, 5, 21.5, 19, radius=3)
    p.path("M 10 8.8 L 15.5 12 L 10 15.2 Z", RED, RED, 1)


def mouse(p):
    p.box(6, 2.5, 18, 21.5, radius=6)
    p.path("M 12 6.5 V 10", BLUE, width=2.2)


def basket(p):
    p.path("M 2 4 H 5 L 7.5 15.5 H 18.5 L 21 7 H 5.8")
    p.dot(9, 19.5, 1.7, GREEN)
    p.dot(17, 19.5, 1.7, GREEN)


def gamepad(p):
    p.box(2, 7, 22, 18, radius=5)
    p.path("M 5.5 12.5 H 10.5 M 8 10 V 15")
    p.dot(15.2, 14, 1.3, GREEN)
    p.dot(17.8, 11.2, 1.3, AMBER)


def _padlock(p, shackle, colour):
    p.path(shackle, colour, width=2)
    p.box(5, 11, 19, 21, None, colour, 2)
    p.path("M 12 14.8 V 17.2", DARK, width=2)


def lock(p):
    _padlock(p, "M 8 11 V 7.5 C 8 2.2 16 2.2 16 7.5 V 11", AMBER)


def unlock(p):
    _padlock(p, "M 8 11 V 7 C 8 2.2 14.5 1.8 15.8 5.8", DIM)


def pin(p):
    with p.moved(12, 12, 40):
        p.path("M -3.5 -9.5 H 3.5 L 2.5 -2.5 L 5.5 2.5 H -5.5 L -2.5 -2.5 Z", INK, INK, 1)
        p.path("M 0 2.5 V 11")


def eyedropper(p):
    p.path("M 3.5 20.5 L 4.8 16.2 L 13 8 L 16 11 L 7.8 19.2 Z", INK, BLUE + "90", 1.3)
    p.path("M 12 6 L 18 12", width=2)
    p.path("M 15.5 8.5 L 19 5", width=4.4)


def colours(p):
    for x, y, colour in (12, 8, RED), (7.6, 15.4, GREEN), (16.4, 15.4, BLUE):
        p.dot(x, y, 5.4, colour + "e0")


def grip(p):
    for x in 8.5, 15.5:
        for y in 5, 12, 19:
            p.dot(x, y, 2.1)


def copy(p):
    p.path("M 5.5 16 H 3.5 V 3.5 H 15 V 5", DIM)
    p.box(8.5, 8, 20.5, 21)


def paste(p):
    p.box(4.5, 4.5, 19.5, 21.5)
    p.box(8.5, 2.2, 15.5, 7, None, AMBER, 1)
    p.path("M 8.5 12 H 15.5 M 8.5 16.5 H 13.5", DIM)


def cut(p):
    p.path("M 8.3 15.5 L 17 3 M 15.7 15.5 L 7 3")
    p.circle(6.5, 18, 3, BLUE)
    p.circle(17.5, 18, 3, BLUE)


def undo(p):
    p.path("M 6 9 H 14.5 C 22.5 9 22.5 20 14.5 20 H 9", width=1.9)
    p.head(3, 9, 180, INK, 5)


def export(p):
    p.path("M 4 14 V 20.5 H 20 V 14")
    p.arrow(12, 15.5, 12, 3, GREEN)


def save(p):
    p.path("M 3.5 3.5 H 17 L 20.5 7 V 20.5 H 3.5 Z")
    p.box(7.5, 13, 16.5, 19.7, None, BLUE, 0.6)
    p.path("M 8 3.5 V 8.5 H 15 V 3.5")


def layers(p):
    p.path("M 3 12.5 L 12 17 L 21 12.5 M 3 16.5 L 12 21 L 21 16.5")
    p.path("M 12 3 L 21 8 L 12 13 L 3 8 Z", AMBER, AMBER + "90")


def checked(p):
    p.box(3.5, 3.5, 20.5, 20.5, None, DEEP_GREEN, 3)
    p.path("M 7.5 12.5 L 10.8 15.8 L 16.8 8.5", WHITE, width=2.2)


def unchecked(p):
    p.box(4.3, 4.3, 19.7, 19.7, DIM, radius=2.5)


def control_point(p):
    p.circle(12, 12, 9.5, DARK, WHITE, 3)


def drop_cursor(p):
    p.path("M 1 1 V 16 L 5 12.5 L 12 12 Z", DARK, WHITE, 1.1)
    p.circle(16, 17, 5.6, DARK, DEEP_GREEN, 1)
    p.path("M 13 17 H 19 M 16 14 V 20", WHITE)


def figure(p):
    """A standing person who fills the square's height, for scale."""
    p.ellipse(12, 1.7, 1.25, 1.6, None, WHITE)
    for mirror in False, True:
        with p.moved(12, 0, mirror=mirror):
            p.path("M -0.1 3 H 0.6 V 3.8 C 2.2 4.1 3 4.3 3.2 5.8 L 3.8 13 L 3.1 13.6 L 2.2 7.2 C 1.9 10 2.4 11.5 2.3 13.5 "
                   "L 1.8 23 L 2.4 24 H 0.6 L 0.35 14 H -0.1 Z", None, WHITE)


pointer = shape("M 6 2.5 V 19 L 10.2 15.2 L 13 21.5 L 15.8 20.2 L 13 14 H 18.5 Z", fill=INK, width=0.8)
plus = shape("M 12 4 V 20 M 4 12 H 20", stroke=GREEN, width=3)
minus = shape("M 4 12 H 20", width=3)
cross = shape("M 5.5 5.5 L 18.5 18.5 M 18.5 5.5 L 5.5 18.5", stroke=RED, width=3)
tick = shape("M 4.5 12.5 L 10 18 L 19.5 6.5", width=3)
chevron = shape("M 8.5 4.5 L 16 12 L 8.5 19.5", width=2.6)
play = shape("M 7 4 L 20 12 L 7 20 Z", fill=INK)
pause = shape("M 8 5.5 V 18.5 M 16 5.5 V 18.5", width=4)
to_end = shape("M 4.5 5 L 15 12 L 4.5 19 Z M 19 5 V 19", fill=INK, width=2)
variance = shape("M 12 4 V 15 M 6 9.5 H 18 M 6 20 H 18", width=2.4)
cascade = shape("M 3 5 H 9 V 12 H 15 V 19 H 21", stroke=AMBER, width=2.2)
page = shape("M 5 2.5 H 14 L 19 7.5 V 21.5 H 5 Z M 13.5 2.5 V 8 H 19")
folder = shape("M 2.5 5 H 9.5 L 11.5 7.5 H 21.5 V 19.5 H 2.5 Z", stroke=AMBER, fill=AMBER + "50")
trash = shape("M 4 6.5 H 20 M 9.5 6 V 3.5 H 14.5 V 6 M 6 6.5 L 7 21 H 17 L 18 6.5 M 10.2 10.5 V 17 M 13.8 10.5 V 17")
warning = layered(shape("M 12 3 L 22 20.5 H 2 Z", stroke=AMBER, fill=AMBER),
                  shape("M 12 9 V 14 M 12 17.6 V 17.7", stroke=DARK, width=2.2))
hidden = layered(eye, shape("M 4 21 L 20 3", stroke=RED, width=2.2))
handle_fill = shape("M 2 3 H 11 L 22 12 L 11 21 H 2 Z", stroke=None, fill=WHITE)
handle_outline = shape("M 2 3 H 11 L 22 12 L 11 21 H 2 Z", stroke=WHITE, width=2.2)

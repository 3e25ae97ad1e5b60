"""Every picture but the two faces: overlays, icon strips, switch pictures,
the fader thumb, the spectrum screen and the small stand-ins.

B pictures carry dark pixels, W pictures light ones. Icons and logos are
artwork on transparency (B black for the light face, W light for the dark
face); switches and thumbs are pictures of the control itself and follow the
face they sit on (B on the dark face).
"""

import math

from PIL import Image

from . import layout as L
from .canvas import Canvas
from .fonts import LETTERING
from .palette import AMBER, CYAN, PINK, THEMES, hex_rgb, mix, rgba

# Frame opacities of the icon and logo strips: resting, hovered, active.
STRIP_OPACITY = (0.38, 0.66, 1.0)


def _stack(frames):
    w, h = frames[0].size
    out = Image.new("RGBA", (w, h * len(frames)), (0, 0, 0, 0))
    for i, f in enumerate(frames):
        out.paste(f, (0, i * h))
    return out


def _tinted(shape, rgb, opacity):
    """A picture of one colour whose alpha is the shape's alpha times opacity."""
    alpha = shape.getchannel("A").point(lambda a: int(round(a * opacity)))
    out = Image.new("RGBA", shape.size, tuple(rgb) + (0,))
    out.putalpha(alpha)
    return out


def _strip(shape, rgb, opacities=STRIP_OPACITY):
    return _stack([_tinted(shape, rgb, o) for o in opacities])


# --- icons --------------------------------------------------------------------
# Drawn white on a 27 x 27 pixel frame; tinted per variant afterwards.

def _icon_canvas():
    return Canvas(27, 27, ss=8)


W = (255, 255, 255, 255)


def _tray(c):
    c.line([(6.5, 15.5), (6.5, 20.5), (20.5, 20.5), (20.5, 15.5)], W, 2.0)


def icon_prev():
    c = _icon_canvas()
    c.line([(15.5, 7.5), (9.5, 13.5), (15.5, 19.5)], W, 2.3)
    return c.result()


def icon_next():
    c = _icon_canvas()
    c.line([(11.5, 7.5), (17.5, 13.5), (11.5, 19.5)], W, 2.3)
    return c.result()


def icon_save():
    c = _icon_canvas()
    _tray(c)
    c.line([(13.5, 16.5), (13.5, 5.5)], W, 2.0)
    c.line([(9.5, 9.5), (13.5, 5.5), (17.5, 9.5)], W, 2.0)
    return c.result()


def icon_load():
    c = _icon_canvas()
    _tray(c)
    c.line([(13.5, 4.5), (13.5, 16.0)], W, 2.0)
    c.line([(9.5, 12.0), (13.5, 16.0), (17.5, 12.0)], W, 2.0)
    return c.result()


def icon_reset():
    c = _icon_canvas()
    cx, cy, r = 13.5, 14.0, 7.2
    c.ring(cx, cy, r, 2.0, W, start=70, end=340)
    a = math.radians(340)
    tip = (cx + math.sin(a) * r, cy - math.cos(a) * r)
    d = (math.cos(a), math.sin(a))            # clockwise tangent
    n = (math.sin(a), -math.cos(a))           # outward normal
    head = [(tip[0] + d[0] * 3.2, tip[1] + d[1] * 3.2),
            (tip[0] - d[0] * 1.2 + n[0] * 3.4, tip[1] - d[1] * 1.2 + n[1] * 3.4),
            (tip[0] - d[0] * 1.2 - n[0] * 3.4, tip[1] - d[1] * 1.2 - n[1] * 3.4)]
    c.polygon(head, W)
    return c.result()


def icon_save_init():
    c = _icon_canvas()
    c.ring(13.5, 13.5, 11.2, 1.6, W)
    c.rect(8.3, 8.3, 10.4, 10.4, fill=W, radius=1.6)
    c.cut_rect(10.6, 8.3, 5.8, 3.4, radius=0.6)
    c.cut_rect(10.0, 13.6, 7.0, 3.6, radius=0.6)
    return c.result()


def icon_eco():
    c = _icon_canvas()
    a, b = (6.5, 20.5), (20.5, 6.5)           # the leaf's axis
    length = math.dist(a, b)
    ux, uy = (b[0] - a[0]) / length, (b[1] - a[1]) / length
    nx, ny = -uy, ux
    pts = []
    for side in (1, -1):
        steps = range(0, 41) if side == 1 else range(40, -1, -1)
        for i in steps:
            t = i / 40
            w = math.sin(math.pi * t) ** 0.9 * 5.6 * side
            pts.append((a[0] + ux * length * t + nx * w, a[1] + uy * length * t + ny * w))
    c.polygon(pts, W)
    c.cut_line([(8.6, 18.4), (17.8, 9.2)], 1.1)
    c.line([(4.5, 22.5), (8.0, 19.0)], W, 1.6)
    return c.result()


def icon_info():
    c = _icon_canvas()
    c.ring(13.5, 13.5, 10.6, 1.8, W)
    c.circle(13.5, 8.6, 1.5, fill=W)
    c.rect(12.3, 11.6, 2.4, 8.2, fill=W, radius=0.6)
    return c.result()


ICONS = {
    "Prev": icon_prev,
    "Next": icon_next,
    "Save": icon_save,
    "Load": icon_load,
    "Reset": icon_reset,
    "SaveInit": icon_save_init,
    "Eco": icon_eco,
    "Info": icon_info,
}


def icon_strip(name, variant):
    """B: black icons for the light face; W: light grey icons for the dark face."""
    return _strip(ICONS[name](), (0, 0, 0) if variant == "B" else hex_rgb("b4b4b4"))


# --- maker's logo -------------------------------------------------------------

def _emblem(c, cx, cy, r, colour):
    """A ring with a drop of light resting low inside it."""
    c.ring(cx, cy, r, r * 0.24, colour)
    c.circle(cx, cy + r * 0.28, r * 0.3, fill=colour)


def logo_shape():
    c = Canvas(126, 27, ss=8)
    _emblem(c, 12.5, 13.5, 8.0, W)
    c.text(25.5, 13.5, "ORMO", c.font(LETTERING["semibold"], 8.6), W, tracking=1.6, align="left")
    c.text(73.0, 13.5, "AUDIO", c.font(LETTERING["light"], 8.6), W, tracking=1.6, align="left")
    return c.result()


def logo_strip(variant):
    return _strip(logo_shape(), (0, 0, 0) if variant == "B" else (255, 255, 255), (0.4, 0.7, 1.0))


# --- power-off overlay --------------------------------------------------------

def bypass_overlay(variant):
    dark = variant == "B"
    veil = (0, 0, 0, 217) if dark else (255, 255, 255, 224)
    ink = hex_rgb("e6e6e6") if dark else hex_rgb("1c1c1c")
    c = Canvas(3080, 1208, unit=(4, 4), ss=2, background=veil)
    cx = L.FRAME_W / 2
    # A denser band behind the message keeps the face's screens from showing
    # through it; the message sits over the spectrum window, the version text
    # (drawn by the overlay, 37 units below the centre) under it.
    c.rect(-20, 64, L.FRAME_W + 40, 90, fill=veil[:3] + (200,), blur=c.L(7))

    name_font = c.font(LETTERING["semibold"], 5.0)
    name_font_light = c.font(LETTERING["light"], 5.0)
    probe = Canvas(10, 10, unit=(4, 4), ss=2)
    w_ormo = probe.text(0, 0, "ORMO", name_font, W, tracking=2.0, align="left") / 4
    w_audio = probe.text(0, 0, "AUDIO", name_font_light, W, tracking=2.0, align="left") / 4
    total = 11 + 4 + w_ormo + 3.2 + w_audio
    x0 = cx - total / 2
    _emblem(c, x0 + 5.5, 83, 5.5, rgba(ink))
    c.text(x0 + 15, 83, "ORMO", name_font, rgba(ink), tracking=2.0, align="left")
    c.text(x0 + 15 + w_ormo + 3.2, 83, "AUDIO", name_font_light, rgba(ink), tracking=2.0, align="left")

    rule = rgba(ink, 0.45)
    c.line([(cx - 105, 96.5), (cx + 105, 96.5)], rule, 0.35, round_caps=False)
    c.text(cx, 113, "LUMENFALL IS OFF", c.font(LETTERING["light"], 9.0), rgba(ink), tracking=3.4)
    c.text(cx, 129.5, "CLICK ANYWHERE TO TURN IT ON", c.font(LETTERING["regular"], 3.6), rgba(ink, 0.75),
           tracking=1.6)
    c.line([(cx - 105, 140.5), (cx + 105, 140.5)], rule, 0.35, round_caps=False)
    return c.result()


def mask_overlay():
    """Light bands around the middle section's fader slots (never drawn by
    the editor; kept for the component that can show it)."""
    c = Canvas(3080, 1208, unit=(4, 4), ss=1)
    band = (255, 255, 255, 150)
    for y, faders in ((154, L.TIME_FADERS), (241, L.LEVEL_FADERS)):
        c.rect(250, y, 280, 25, fill=band, radius=5)
        for bounds in faders:
            c.cut_rect(*L.fader_groove(bounds), radius=5)
    return c.result()


# --- switch pictures ----------------------------------------------------------

def _lamp_button(variant, lamp, on):
    """One 132 x 132 frame: a round button in its bezel with a lamp."""
    t = THEMES[variant]
    dark = variant == "B"
    c = Canvas(132, 132, ss=4)
    cx = cy = 66
    c.circle(cx, cy + 2.5, 40, fill=(0, 0, 0, 120 if dark else 45), blur=c.L(4))
    bezel = hex_rgb("0d0e10") if dark else hex_rgb("c9cac5")
    c.circle(cx, cy, 38, fill=rgba(bezel))
    c.ring(cx, cy, 37.3, 1.4, rgba(t["panel_light"], 0.5 if dark else 0.9), start=110, end=250)
    if dark:
        top, bottom = (hex_rgb("3d4048"), hex_rgb("24262b")) if not on else (hex_rgb("23252a"), hex_rgb("33363d"))
    else:
        top, bottom = (hex_rgb("ffffff"), hex_rgb("dededa")) if not on else (hex_rgb("dcdcd8"), hex_rgb("f4f4f1"))
    r = 30 if not on else 29
    c.vertical_gradient(cx - r, cy - r, 2 * r, 2 * r, rgba(top), rgba(bottom), radius=r)
    c.ring(cx, cy, r - 0.6, 1.2, (0, 0, 0, 110 if dark else 50))
    if on:
        c.circle(cx, cy, 22, fill=rgba(lamp, 0.55), blur=c.L(9))
        c.circle(cx, cy, 9.5, fill=rgba(lamp))
        c.circle(cx, cy, 6.0, fill=rgba(mix(lamp, (255, 255, 255), 0.55)), blur=c.L(2))
        c.circle(cx - 2.5, cy - 3, 2.2, fill=(255, 255, 255, 200), blur=c.L(1))
    else:
        dim = mix(lamp, top if dark else bottom, 0.72)
        c.circle(cx, cy, 9.5, fill=rgba(dim))
        c.ring(cx, cy, 9.2, 1.4, (0, 0, 0, 90 if dark else 40))
    return c.result()


def lamp_switch(variant, lamp):
    return _stack([_lamp_button(variant, lamp, False), _lamp_button(variant, lamp, True)])


def sync_switch(variant):
    """81 x 102, opaque on the panel colour: framed SYNC, plain SYNC, framed MS."""
    t = THEMES[variant]
    dark = variant == "B"
    frames = []
    for text, framed in (("SYNC", True), ("SYNC", False), ("MS", True)):
        c = Canvas(81, 34, ss=8, background=rgba(t["panel"]))
        if framed:
            c.rect(4, 5, 73, 24, fill=rgba(t["well"]), outline=rgba(hex_rgb("6b6e77") if dark else hex_rgb("a5a6a1")),
                   width=1.4, radius=12)
        c.text(40.5, 17, text, c.font(LETTERING["semibold"], 8.4),
               rgba(hex_rgb("cdd0d6") if dark else hex_rgb("37383c")), tracking=1.6)
        frames.append(c.result())
    return _stack(frames).convert("RGB")


def fader_thumb(variant):
    """133 x 61. Only the top 13/16 shows (the fader clips its bottom 3 units),
    so the capsule sits in the upper part."""
    dark = variant == "B"
    c = Canvas(133, 61, ss=6)
    c.rect(4, 6.5, 125, 42, fill=(0, 0, 0, 110 if dark else 50), radius=21, blur=c.L(2))
    if dark:
        top, bottom, edge = hex_rgb("454850"), hex_rgb("24262b"), hex_rgb("a4a8b1")
    else:
        top, bottom, edge = hex_rgb("ffffff"), hex_rgb("e2e2de"), hex_rgb("77786f")
    c.vertical_gradient(4, 4, 125, 42, rgba(top), rgba(bottom), radius=21)
    c.rect(4, 4, 125, 42, outline=rgba(edge), width=2.2, radius=21)
    c.line([(66.5, 14), (66.5, 36)], rgba(AMBER), 3.2)
    return c.result()


def chevron_strip():
    """28 x 84: a right-pointing chevron, grey, orange (hovered), grey."""
    c = Canvas(28, 28, ss=8)
    c.line([(11, 8), (17, 14), (11, 20)], W, 2.4)
    shape = c.result()
    return _stack([_tinted(shape, hex_rgb("d4d4d4"), 1.0), _tinted(shape, hex_rgb("ff8167"), 1.0),
                   _tinted(shape, hex_rgb("d4d4d4"), 1.0)])


# --- spectrum screen ----------------------------------------------------------

def spectrum_background():
    """964 x 284, about four pixels per unit of the 240 x 71 display. The
    grid follows the display's frequency axis: x = W (0.05 + 0.75 log1000(f / 20))."""
    w, h = 964, 284
    c = Canvas(w, h, ss=3, background=(0, 0, 0, 255))
    c.vertical_gradient(0, 0, w, h, rgba(hex_rgb("14161b")), rgba(hex_rgb("08090b")))

    def x_of(f):
        return w * (0.05 + 0.75 * math.log10(f / 20.0) / 3.0)

    for i in (1, 2, 3):
        y = h * i / 4
        c.line([(0, y), (w, y)], (255, 255, 255, 10), 1.4, round_caps=False)
    for f in (50, 200, 500, 2000, 5000, 20000):
        c.line([(x_of(f), 0), (x_of(f), h)], (255, 255, 255, 10), 1.4, round_caps=False)
    font = c.font(LETTERING["semibold"], 12)
    for f, label in ((100, "100"), (1000, "1K"), (10000, "10K")):
        c.line([(x_of(f), 0), (x_of(f), h)], (255, 255, 255, 22), 1.6, round_caps=False)
        c.text(x_of(f) + 7, h - 16, label, font, rgba(hex_rgb("5d616b")), tracking=1.5, align="left")
    c.rect(0, 0, w, 70, fill=(255, 255, 255, 6), blur=c.L(30))
    return c.result().convert("RGB")


# --- catalogue ----------------------------------------------------------------

def all_pictures():
    """(file name, image) for every picture but the faces."""
    out = []
    for v in "BW":
        out.append((f"LMFL_Bypass_{v}.png", bypass_overlay(v)))
        out.append((f"LMFL_OA_Logo_{v}_Small.png", logo_strip(v)))
        for name in ("Prev", "Next", "Save", "Load", "Reset", "SaveInit", "Eco", "Info"):
            out.append((f"LMFL_{name}_{v}_Small.png", icon_strip(name, v)))
        out.append((f"LMFL_REV_{v}.png", lamp_switch(v, PINK)))
        out.append((f"LMFL_FRZ_{v}.png", lamp_switch(v, CYAN)))
        out.append((f"LMFL_Sync_{v}.png", sync_switch(v)))
        out.append((f"Fader_{v}.png", fader_thumb(v)))
    out.append(("SpectrumBG.png", spectrum_background()))
    out.append(("KORV_Arrow.png", chevron_strip()))
    out.append(("maskW.png", mask_overlay()))
    return out


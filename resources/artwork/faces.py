"""The two editor faces (1876 x 736): everything under the controls.

Three group panels on a graphite (or paper) ground: the room knobs on the
left, the time, mix and spectrum console in the middle, the shaping knobs on
the right. Each knob sits in a recessed well ringed by scale dots; the dials
get the faint circle their wedge turns on; faders get grooves shaped like
the clip they draw through; the read-outs and the spectrum get dark screens.
Control names are printed where the hover captions appear.
"""

import math

from . import layout as L
from .canvas import Canvas
from .fonts import LETTERING
from .palette import AMBER, THEMES, rgba

FACE_PX = (1876, 736)
SS = 3


def _names_font(c, cap=3.3):
    return c.font(LETTERING["semibold"], cap)


def _scale_dots(c, t, cx, cy, radius, kind, k=1.0):
    """Dots around a knob: 11 for continuous knobs, one per step otherwise."""
    if isinstance(kind, tuple):
        n = kind[1]
        for i in range(n):
            a = math.radians(-135 + 270 * i / (n - 1))
            c.circle(cx + math.sin(a) * radius, cy - math.cos(a) * radius, 0.75 * k, fill=rgba(t["tick_strong"]))
        return
    for i in range(11):
        a = math.radians(-135 + 27 * i)
        strong = i in (0, 10) or (kind == "bi" and i == 5)
        colour = t["tick_strong"] if strong else t["tick"]
        size = 0.62 if strong else 0.45
        c.circle(cx + math.sin(a) * radius, cy - math.cos(a) * radius, size * k, fill=rgba(colour))


def _well(c, t, cx, cy, r, dark_theme):
    """A round recess: soft shadow inside the top edge, light catch on the lower rim."""
    c.circle(cx, cy + 0.6, r + 0.4, fill=rgba(t["panel_light"], 0.35 if dark_theme else 0.9), blur=c.L(0.4))
    c.circle(cx, cy, r, fill=rgba(t["well"]))
    c.ring(cx, cy - 0.5, r - 0.9, 1.6, rgba(t["well_shadow"], 0.45 if dark_theme else 0.22), blur=c.L(0.7))
    c.ring(cx, cy, r, 0.35, rgba(t["well_rim"]), start=100, end=260)


def _panel(c, t, bounds, dark_theme):
    x, y, w, h = bounds
    c.rect(x, y + 1.2, w, h, fill=(0, 0, 0, 110 if dark_theme else 40), radius=6, blur=c.L(2.2))
    c.rect(x, y, w, h, fill=rgba(t["panel"]), outline=rgba(t["panel_edge"]), width=0.5, radius=6)
    c.line([(x + 6, y + 0.55), (x + w - 6, y + 0.55)], rgba(t["panel_light"], 0.55 if dark_theme else 1.0), 0.4)


def _panel_title(c, t, bounds, text):
    x, y, w, _ = bounds
    cx, cy = x + w / 2, y + 9
    font = c.font(LETTERING["semibold"], 2.9)
    width = c.text(cx, cy, text, font, rgba(t["title"]), tracking=1.4) / c.ux
    half = width / 2 + 5
    colour = rgba(t["panel_edge"])
    c.line([(x + 12, cy), (cx - half, cy)], colour, 0.4, round_caps=False)
    c.line([(cx + half, cy), (x + w - 12, cy)], colour, 0.4, round_caps=False)


def _groove(c, t, bounds, line_offset):
    gx, gy, gw, gh = L.fader_groove(bounds)
    c.rect(gx, gy, gw, gh, fill=rgba(t["groove"]), radius=5)
    c.rect(gx, gy + 0.3, gw, gh, outline=(0, 0, 0, 70), width=0.6, radius=5, blur=c.L(0.5))
    y = bounds[1] + bounds[3] / 2 - line_offset + 0.5
    c.line([(gx + 4.5, y), (gx + gw - 4.5, y)], rgba(t["groove_line"]), 0.6)


def _wordmark(c, t, cx, cy, dark_theme):
    font = c.font(LETTERING["light"], 7.2)
    c.text(cx, cy, "LUMENFALL", font, rgba(t["wordmark"]), tracking=4.2)
    # A thread of light falling from the name: the one amber accent on the face.
    steps = 24
    for i in range(steps):
        y0 = cy + 6.2 + i * 0.45
        c.line([(cx, y0), (cx, y0 + 0.5)], rgba(AMBER, 0.85 * (1 - i / steps) ** 1.5), 0.5, round_caps=False)
    c.radial_glow(cx, cy + 6.4, 1.2, AMBER, 0.45 if dark_theme else 0.3, 1.0)


def draw_face(variant):
    t = THEMES[variant]
    dark = variant == "B"
    c = Canvas(*FACE_PX, unit=(FACE_PX[0] / L.FRAME_W, FACE_PX[1] / L.FRAME_H), ss=SS,
               background=rgba(t["bg_top"]))
    c.vertical_gradient(0, 0, L.FRAME_W, L.FRAME_H, rgba(t["bg_top"]), rgba(t["bg_bottom"]))

    # Top bar with the preset name field.
    c.rect(0, 0, L.FRAME_W, L.TOP_BAR_H, fill=rgba(t["top_bar"]))
    c.line([(0, L.TOP_BAR_H), (L.FRAME_W, L.TOP_BAR_H)], rgba(t["top_line"]), 0.5, round_caps=False)
    px, py, pw, ph = L.PRESET_BOX
    field = t["field"] if dark else t["panel_light"]
    c.rect(px, py, pw, ph, fill=rgba(field), outline=rgba(t["panel_edge"]), width=0.5, radius=4)

    for name, bounds in L.PANELS.items():
        _panel(c, t, bounds, dark)
    for name, text in L.PANEL_TITLES.items():
        _panel_title(c, t, L.PANELS[name], text)
    _wordmark(c, t, 385, 47, dark)

    names = _names_font(c)

    # Knobs.
    for text, bounds, caption, kind in L.KNOBS:
        cx, cy = L.centre(bounds)
        k = bounds[2] / 38.0
        _well(c, t, cx, cy, 19.2 * k, dark)
        _scale_dots(c, t, cx, cy, 22.2 * k, kind, k)
        c.text(*L.caption_centre(caption), text, names, rgba(t["name"]), tracking=0.8)

    # Dials: a well with the circle the wedge turns on, and its scale.
    for text, bounds, caption, (wx, wy), r, (a0, a1) in L.DIALS:
        cx, cy = bounds[0] + wx, bounds[1] + wy
        _well(c, t, cx, cy, r + 2.4, dark)
        c.ring(cx, cy, r, 0.5, rgba(t["groove_line"]), start=a0, end=a1)
        for i in range(11):
            a = math.radians(a0 + (a1 - a0) * i / 10)
            strong = i in (0, 10)
            c.circle(cx + math.sin(a) * (r + 5.4), cy - math.cos(a) * (r + 5.4), 0.62 if strong else 0.45,
                     fill=rgba(t["tick_strong"] if strong else t["tick"]))
        c.text(*L.caption_centre(caption), text, names, rgba(t["name"]), tracking=0.8)

    # Shimmer: selector wells, row names, and a seat for the on/off pill.
    c.text(*L.caption_centre(L.SHIMMER_NAME[1]), L.SHIMMER_NAME[0], names, rgba(t["name"]), tracking=0.8)
    small = c.font(LETTERING["semibold"], 2.3)
    for text, y in L.SHIMMER_ROWS:
        c.text(178.5, y + L.SHIMMER_TRIGGER_SIZE / 2, text, small, rgba(t["title"]), tracking=0.5, align="right")
    for x, y in L.SHIMMER_TRIGGERS:
        s = L.SHIMMER_TRIGGER_SIZE
        c.circle(x + s / 2, y + s / 2, s / 2 + 1.2, fill=rgba(t["well"]))
    sx, sy, sw, sh = L.SHIMMER_PILL
    c.rect(sx - 1.5, sy - 1.5, sw + 3, sh + 3, fill=rgba(t["well"]), radius=(sh + 3) / 2)

    # Middle console: spectrum screen.
    x, y, w, h = L.SPECTRUM
    c.rect(x - 2.5, y - 2.5, w + 5, h + 5, fill=rgba(t["screen_edge"]), radius=4)
    c.rect(x, y, w, h, fill=rgba(t["screen"]), radius=1.5)

    # Time faders with their names, read-out screens.
    c.text(L.TIME_FADERS[0][0] + 1, 152, "START", names, rgba(t["name"]), tracking=0.8, align="left")
    c.text(L.TIME_FADERS[1][0] + 1, 152, "END", names, rgba(t["name"]), tracking=0.8, align="left")
    for bounds in L.TIME_FADERS:
        _groove(c, t, bounds, 1.7)
    for x, y, w, h in L.READOUTS:
        c.rect(x, y, w, h, fill=rgba(t["field"]), outline=rgba(t["field_edge"]), width=0.5, radius=3)

    # Reverse and freeze share one lamp bay; duck and mix faders.
    c.rect(358, 241.5, 53, 24, fill=rgba(t["well"]), radius=12)
    c.rect(358, 241.8, 53, 24, outline=rgba(t["well_shadow"], 0.35 if dark else 0.18), width=1.0, radius=12,
           blur=c.L(0.6))
    for bounds in L.LEVEL_FADERS:
        _groove(c, t, bounds, 1.0)
    for text, caption in L.MIDDLE_NAMES:
        c.text(*L.caption_centre(caption), text, names, rgba(t["name"]), tracking=0.6)
    for text, (x, y, w, h), side in L.SMALL_TOGGLES:
        if side == "right":
            c.text(x + w + 3, y + h / 2, text, small, rgba(t["title"]), tracking=0.6, align="left")
        else:
            c.text(x - 3, y + h / 2, text, small, rgba(t["title"]), tracking=0.6, align="right")

    return c.result().convert("RGB")

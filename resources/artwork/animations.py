"""The nine knob animations, written as Lottie JSON (format 5.8.1, 30 fps).

Every knob is the same drawing: a faint track ring over the knob's 270 degree
travel, an amber value arc on it, a graphite cap with a soft top light, and a
white pointer that turns with the value. Frame 0 is the knob's minimum
(continuous knobs: the last frame its maximum; stepped knobs: one frame per
step). The tone knob's animation runs from its maximum to its minimum,
because the editor plays it backwards.
"""

import json
import os

from .palette import AMBER

TRAVEL = 270.0          # degrees, symmetric about 12 o'clock
START_ANGLE = -TRAVEL / 2
FRAME_RATE = 30
VERSION = "5.8.1"

# (file, canvas, frames, arc style, direction); arc "uni" fills from the
# minimum, "bi" from 12 o'clock; direction -1 runs from maximum to minimum.
KNOBS = [
    ("Size.json", 152, 5, "uni", 1),
    ("Sparkle.json", 152, 128, "uni", 1),
    ("Witdh.json", 152, 128, "uni", 1),
    ("Resolution.json", 152, 3, "uni", 1),
    ("Modulation.json", 152, 128, "uni", 1),
    ("Sides.json", 152, 128, "uni", 1),
    ("Tone.json", 152, 128, "bi", -1),
    ("Smoothing.json", 144, 128, "uni", 1),
    ("Transients.json", 152, 128, "bi", 1),
]


def colour(rgb, alpha=1.0):
    return [round(c / 255.0, 4) for c in rgb] + [alpha]


def static(value):
    return {"a": 0, "k": value}


def linear_keys(points, hold=False):
    """points: [(frame, value)]. Linear in between, or held for stepped knobs."""
    keys = []
    for i, (t, v) in enumerate(points):
        key = {"t": t, "s": [v]}
        if i < len(points) - 1:
            if hold:
                key["h"] = 1
            else:
                key["o"] = {"x": [0.167], "y": [0.167]}
                key["i"] = {"x": [0.833], "y": [0.833]}
        keys.append(key)
    return {"a": 1, "k": keys}


def transform(rotation=None, position=(0, 0)):
    return {
        "ty": "tr",
        "p": static(list(position)),
        "a": static([0, 0]),
        "s": static([100, 100]),
        "r": rotation if rotation is not None else static(0),
        "o": static(100),
        "sk": static(0),
        "sa": static(0),
        "nm": "Transform",
    }


def layer_transform(cx, cy):
    return {
        "o": static(100),
        "r": static(0),
        "p": static([cx, cy, 0]),
        "a": static([0, 0, 0]),
        "s": static([100, 100, 100]),
    }


def shape_layer(index, name, shapes, frames, cx, cy):
    return {
        "ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1,
        "ks": layer_transform(cx, cy), "ao": 0, "shapes": shapes,
        "ip": 0, "op": frames, "st": 0, "bm": 0,
    }


def ellipse(d):
    return {"ty": "el", "d": 1, "p": static([0, 0]), "s": static([d, d]), "nm": "Ellipse"}


def stroke(rgb, width, alpha=1.0):
    return {"ty": "st", "c": static(colour(rgb)), "o": static(round(alpha * 100, 2)),
            "w": static(width), "lc": 2, "lj": 2, "ml": 4, "bm": 0, "nm": "Stroke"}


def fill(rgb, alpha=1.0):
    return {"ty": "fl", "c": static(colour(rgb)), "o": static(round(alpha * 100, 2)), "r": 1, "bm": 0,
            "nm": "Fill"}


def vertical_gradient_fill(top, bottom, half_height):
    return {"ty": "gf", "o": static(100), "r": 1, "bm": 0, "nm": "Gradient",
            "g": {"p": 2, "k": static([0] + colour(top)[:3] + [1] + colour(bottom)[:3])},
            "s": static([0, -half_height]), "e": static([0, half_height]), "t": 1}


def group(name, items):
    return {"ty": "gr", "nm": name, "it": items, "np": len(items), "cix": 2, "bm": 0}


def knob(canvas, frames, arc_style, direction):
    k = canvas / 152.0          # every length is drawn for 152 and scaled
    c = canvas / 2.0
    last = frames - 1
    stepped = frames < 10

    def fraction(frame):        # 0 at the minimum, 1 at the maximum
        f = frame / last
        return f if direction > 0 else 1.0 - f

    arc_r, arc_w = 64 * k, 7 * k
    span = TRAVEL / 360.0 * 100.0   # percent of the circle the travel covers
    mid = span / 2

    if stepped:
        samples = list(range(frames))
    else:
        samples = [0, last / 2.0, last] if arc_style == "bi" else [0, last]

    pointer = linear_keys([(t, START_ANGLE + TRAVEL * fraction(t)) for t in samples], hold=stepped)
    if arc_style == "uni":
        trim_start = static(0)
        trim_end = linear_keys([(t, round(span * fraction(t), 4)) for t in samples], hold=stepped)
    else:
        trim_start = linear_keys([(t, round(min(mid, span * fraction(t)), 4)) for t in samples], hold=stepped)
        trim_end = linear_keys([(t, round(max(mid, span * fraction(t)), 4)) for t in samples], hold=stepped)

    arc_rotation = static(START_ANGLE)  # the ellipse path starts at 12 o'clock
    track = group("Track", [
        ellipse(2 * arc_r),
        {"ty": "tm", "s": static(0), "e": static(span), "o": static(0), "m": 1, "nm": "Travel"},
        stroke((128, 128, 128), arc_w, 0.35),
        transform(arc_rotation),
    ])
    value = group("Value", [
        ellipse(2 * arc_r),
        {"ty": "tm", "s": trim_start, "e": trim_end, "o": static(0), "m": 1, "nm": "Amount"},
        stroke(AMBER, arc_w),
        transform(arc_rotation),
    ])
    cap_r = 47 * k
    cap = group("Cap", [
        ellipse(2 * cap_r),
        vertical_gradient_fill((66, 69, 77), (30, 32, 36), cap_r),
        stroke((20, 21, 24), 3 * k),
        transform(),
    ])
    cap_light = group("Cap light", [
        ellipse(2 * cap_r - 8 * k),
        stroke((255, 255, 255), 1.5 * k, 0.10),
        transform(),
    ])
    pointer_shape = group("Pointer", [
        {"ty": "rc", "d": 1, "p": static([0, -29 * k]), "s": static([6 * k, 30 * k]), "r": static(3 * k),
         "nm": "Bar"},
        fill((244, 244, 244)),
        transform(),
    ])
    layers = [
        shape_layer(1, "Pointer", [group("Turn", [pointer_shape, transform(pointer)])], frames, c, c),
        shape_layer(2, "Cap", [cap_light, cap], frames, c, c),
        shape_layer(3, "Value", [value], frames, c, c),
        shape_layer(4, "Track", [track], frames, c, c),
    ]
    return {
        "v": VERSION, "fr": FRAME_RATE, "ip": 0, "op": frames, "w": canvas, "h": canvas,
        "nm": "Knob", "ddd": 0, "assets": [], "layers": layers, "markers": [],
    }


def write(out_dir):
    folder = os.path.join(out_dir, "animations")
    os.makedirs(folder, exist_ok=True)
    for name, canvas, frames, arc_style, direction in KNOBS:
        doc = knob(canvas, frames, arc_style, direction)
        doc["nm"] = name[:-5]
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
            json.dump(doc, f, separators=(",", ":"))
            f.write("\n")

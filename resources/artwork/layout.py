"""Where the editor's controls sit, in the logical units of its 770 x 302 frame.

The faces are drawn under these controls, so every well, groove and printed
name below is placed from the same numbers the editor lays its children out
with. Rectangles are (x, y, w, h).
"""

FRAME_W, FRAME_H = 770, 302

# Printed control names sit exactly where the hover captions (51 x 20) appear,
# so a caption covers the name it replaces while the pointer is over a control.
CAPTION_W, CAPTION_H = 51, 20

# Knobs drawn by the Lottie animations: name on the face, bounds, caption
# position, the kind of scale printed around the well.
#   kind: "uni" continuous from the minimum, "bi" continuous from the centre,
#         ("steps", n) stepped with n positions.
KNOBS = [
    ("SIZE", (42, 93, 38, 38), (36, 56), ("steps", 5)),
    ("SPARKLE", (110, 93, 38, 38), (104, 56), "uni"),
    ("WIDTH", (179, 93, 38, 38), (173, 56), "uni"),
    ("RESOLUTION", (41, 211, 38, 38), (36, 174), ("steps", 3)),
    ("MODULATION", (110, 211, 38, 38), (104, 174), "uni"),
    ("SIDES", (621, 93, 38, 38), (615, 56), "uni"),
    ("TONE", (552, 209, 42, 42), (547, 174), "bi"),
    ("SMOOTHING", (621, 211, 38, 38), (615, 174), "uni"),
    ("TRANSIENTS", (689, 211, 38, 38), (683, 174), "bi"),
]

# The two dials that draw their own wedge: name, bounds, caption position,
# wedge centre inside the dial, wedge radius, scale span in degrees clockwise
# from 12 o'clock.
DIALS = [
    ("DAMP", (547, 87, 50, 50), (547, 56), (25, 28), 17, (-135, 135)),
    ("TRIM", (683, 87, 50, 50), (683, 56), (25, 23), 17, (45, 315)),
]

# Group panels.
PANELS = {
    "left": (24, 34, 212, 260),
    "middle": (244, 34, 288, 260),
    "right": (540, 34, 206, 260),
}
PANEL_TITLES = {"left": "SPACE", "right": "SHAPE"}
TOP_BAR_H = 26

# Top bar.
PRESET_BOX = (255, 4, 258, 17)

# Middle section.
SPECTRUM = (265, 71, 240, 71)
TIME_FADERS = [(262, 159, 129, 16), (395, 159, 129, 16)]   # start, end
LEVEL_FADERS = [(262, 246, 106, 16), (418, 246, 106, 16)]  # duck, mix
READOUTS = [(326, 193, 37, 15), (407, 193, 37, 15)]
MODE_SWITCHES = [(270, 191, 40, 17), (459, 191, 40, 17)]
REVERSE = (355, 237, 33, 33)
FREEZE = (381, 237, 33, 33)
SMALL_TOGGLES = [("EASY", (287, 270, 8, 8), "right"), ("LOCK", (476, 270, 8, 8), "left")]
MIDDLE_NAMES = [
    ("DUCK", (281, 220)),
    ("MIX", (437, 220)),
    ("REVERSE", (347, 220)),
    ("FREEZE", (372, 220)),
]

# Shimmer group in the left panel.
SHIMMER_NAME = ("SHIMMER", (174, 174))
SHIMMER_PILL = (181, 237, 34, 10)
SHIMMER_TRIGGERS = [(182, 213), (194, 213), (206, 213), (182, 225), (194, 225), (206, 225)]
SHIMMER_TRIGGER_SIZE = 8
SHIMMER_ROWS = [("MULT", 213), ("FREQ", 225)]

# Fader thumb picture and the clip every fader draws through: the thumb is
# drawn at the fader's height, and the visible groove is a rounded rectangle
# of width W - thumb/2 + 1 and height H - 3 with corner radius 5.
FADER_THUMB_PX = (133, 61)


def thumb_width(h):
    return FADER_THUMB_PX[0] * h / FADER_THUMB_PX[1]


def fader_groove(bounds):
    x, y, w, h = bounds
    return (x, y, max(w - thumb_width(h) / 2 + 1, 0), max(h - 3, 0))


def caption_centre(pos):
    return (pos[0] + CAPTION_W / 2, pos[1] + CAPTION_H / 2)


def centre(bounds):
    x, y, w, h = bounds
    return (x + w / 2, y + h / 2)

"""The two colour themes. Dark is the default look; light mirrors it.

Screens (spectrum window, time read-outs) stay dark in both themes: the
spectrum picture and the read-out text are the same in both.
"""

AMBER = (255, 159, 0)          # the knobs' value arcs, same orange as the dials' wedges
PINK = (255, 72, 150)          # reverse lamp
CYAN = (40, 214, 255)          # freeze lamp
SHIMMER_BLUE = (50, 155, 255)  # the shimmer pill and selectors draw themselves in this


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


DARK = {
    "bg_top": hex_rgb("1a1b20"),
    "bg_bottom": hex_rgb("111215"),
    "top_bar": hex_rgb("0e0f12"),
    "top_line": hex_rgb("2a2c33"),
    "panel": hex_rgb("1e1f24"),
    "panel_edge": hex_rgb("2d2f36"),
    "panel_light": hex_rgb("383a42"),
    "well": hex_rgb("131417"),
    "well_rim": hex_rgb("30323a"),
    "well_shadow": (0, 0, 0),
    "tick": hex_rgb("4e525c"),
    "tick_strong": hex_rgb("8b8f99"),
    "name": hex_rgb("a3a5ac"),
    "title": hex_rgb("676a73"),
    "groove": hex_rgb("101114"),
    "groove_line": hex_rgb("393b43"),
    "field": hex_rgb("0c0d0f"),
    "field_edge": hex_rgb("2e3037"),
    "screen": hex_rgb("0b0c0e"),
    "screen_edge": hex_rgb("2e3037"),
    "wordmark": hex_rgb("d4d6db"),
}

LIGHT = {
    "bg_top": hex_rgb("ebebe8"),
    "bg_bottom": hex_rgb("dcdcd8"),
    "top_bar": hex_rgb("d6d6d2"),
    "top_line": hex_rgb("c2c2bd"),
    "panel": hex_rgb("f3f3f0"),
    "panel_edge": hex_rgb("cbcbc6"),
    "panel_light": hex_rgb("ffffff"),
    "well": hex_rgb("e2e2de"),
    "well_rim": hex_rgb("c4c4bf"),
    "well_shadow": hex_rgb("8a8a86"),
    "tick": hex_rgb("a9aaa5"),
    "tick_strong": hex_rgb("5f605c"),
    "name": hex_rgb("45464a"),
    "title": hex_rgb("8f908b"),
    "groove": hex_rgb("c8c9c4"),
    "groove_line": hex_rgb("acada8"),
    "field": hex_rgb("1a1b1f"),
    "field_edge": hex_rgb("b9bab5"),
    "screen": hex_rgb("15161a"),
    "screen_edge": hex_rgb("b9bab5"),
    "wordmark": hex_rgb("2f3034"),
}

# Keyed by face variant: B is the dark face, W the light one.
THEMES = {"B": DARK, "W": LIGHT}


def mix(a, b, t):
    """Linear blend of two RGB colours, t = 0 gives a."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def rgba(rgb, alpha=1.0):
    return tuple(rgb) + (int(round(alpha * 255)),)

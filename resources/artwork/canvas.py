"""A small supersampled drawing surface over Pillow.

Pillow draws without anti-aliasing, so every picture is drawn at `ss` times
its size and reduced with a box filter at the end. Coordinates are given in
the picture's own units (`unit` pixels each); every primitive is drawn on a
transparent layer of its own bounding box and alpha-composited, so
translucent shapes blend the way they look.
"""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageOps


class Canvas:
    def __init__(self, width_px, height_px, unit=(1.0, 1.0), ss=4, background=(0, 0, 0, 0)):
        self.width_px, self.height_px = width_px, height_px
        self.ux, self.uy = unit
        self.ss = ss
        self.image = Image.new("RGBA", (width_px * ss, height_px * ss), background)

    # --- coordinates -------------------------------------------------------
    def X(self, u):
        return u * self.ux * self.ss

    def Y(self, u):
        return u * self.uy * self.ss

    def L(self, u):
        """A length that is not tied to one axis (radii, line widths)."""
        return u * 0.5 * (self.ux + self.uy) * self.ss

    def box(self, x, y, w, h):
        return (self.X(x), self.Y(y), self.X(x + w), self.Y(y + h))

    # --- compositing -------------------------------------------------------
    def _layer(self, bbox, paint, blur=0.0):
        """Runs paint(draw, ox, oy) on a transparent layer covering bbox
        (device pixels), blurs it by `blur` device pixels, and composites it."""
        pad = int(math.ceil(blur * 3)) + 2
        x0 = max(int(math.floor(bbox[0])) - pad, 0)
        y0 = max(int(math.floor(bbox[1])) - pad, 0)
        x1 = min(int(math.ceil(bbox[2])) + pad, self.image.width)
        y1 = min(int(math.ceil(bbox[3])) + pad, self.image.height)
        if x1 <= x0 or y1 <= y0:
            return
        layer = Image.new("RGBA", (x1 - x0, y1 - y0), (0, 0, 0, 0))
        paint(ImageDraw.Draw(layer), x0, y0, layer)
        if blur > 0:
            # Blur premultiplied, so transparent surroundings do not darken the edges.
            layer = layer.convert("RGBa").filter(ImageFilter.GaussianBlur(blur)).convert("RGBA")
        self.image.alpha_composite(layer, dest=(x0, y0))

    @staticmethod
    def _shift(coords, ox, oy):
        return [c - (ox if i % 2 == 0 else oy) for i, c in enumerate(coords)]

    # --- primitives (units) -----------------------------------------------
    def rect(self, x, y, w, h, fill=None, outline=None, width=0.0, radius=0.0, blur=0.0):
        b = self.box(x, y, w, h)
        r = self.L(radius)
        lw = max(int(round(self.L(width))), 1) if outline is not None else 0

        def paint(d, ox, oy, _):
            bb = self._shift(b, ox, oy)
            if r > 0:
                d.rounded_rectangle(bb, radius=r, fill=fill, outline=outline, width=lw)
            else:
                d.rectangle(bb, fill=fill, outline=outline, width=lw)

        self._layer(b, paint, blur)

    def circle(self, cx, cy, r, fill=None, outline=None, width=0.0, blur=0.0):
        b = (self.X(cx) - self.L(r), self.Y(cy) - self.L(r), self.X(cx) + self.L(r), self.Y(cy) + self.L(r))
        lw = max(int(round(self.L(width))), 1) if outline is not None else 0

        def paint(d, ox, oy, _):
            d.ellipse(self._shift(b, ox, oy), fill=fill, outline=outline, width=lw)

        self._layer(b, paint, blur)

    def ring(self, cx, cy, r, width, colour, start=None, end=None, blur=0.0):
        """A circle stroked along radius r, or an arc of it; angles in degrees
        clockwise from 12 o'clock."""
        ro = r + width / 2
        b = (self.X(cx) - self.L(ro), self.Y(cy) - self.L(ro), self.X(cx) + self.L(ro), self.Y(cy) + self.L(ro))
        lw = max(int(round(self.L(width))), 1)

        def paint(d, ox, oy, _):
            bb = self._shift(b, ox, oy)
            if start is None:
                d.ellipse(bb, outline=colour, width=lw)
            else:
                d.arc(bb, start - 90, end - 90, fill=colour, width=lw)

        self._layer(b, paint, blur)

    def line(self, points, colour, width, blur=0.0, round_caps=True):
        pts = [(self.X(x), self.Y(y)) for x, y in points]
        lw = max(int(round(self.L(width))), 1)
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        b = (min(xs) - lw, min(ys) - lw, max(xs) + lw, max(ys) + lw)

        def paint(d, ox, oy, _):
            shifted = [(px - ox, py - oy) for px, py in pts]
            d.line(shifted, fill=colour, width=lw, joint="curve")
            if round_caps:
                for px, py in (shifted[0], shifted[-1]):
                    d.ellipse((px - lw / 2, py - lw / 2, px + lw / 2, py + lw / 2), fill=colour)

        self._layer(b, paint, blur)

    def polygon(self, points, fill, blur=0.0):
        pts = [(self.X(x), self.Y(y)) for x, y in points]
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        b = (min(xs), min(ys), max(xs), max(ys))

        def paint(d, ox, oy, _):
            d.polygon([(px - ox, py - oy) for px, py in pts], fill=fill)

        self._layer(b, paint, blur)

    def vertical_gradient(self, x, y, w, h, top, bottom, radius=0.0):
        """Fills a (rounded) rectangle with a top-to-bottom blend of two RGBA colours."""
        b = self.box(x, y, w, h)
        r = self.L(radius)

        def paint(d, ox, oy, layer):
            bb = [int(round(v)) for v in self._shift(b, ox, oy)]
            gw, gh = max(bb[2] - bb[0], 1), max(bb[3] - bb[1], 1)
            ramp = Image.linear_gradient("L").resize((gw, gh), Image.BILINEAR)
            a = Image.new("RGBA", (gw, gh), top)
            z = Image.new("RGBA", (gw, gh), bottom)
            grad = Image.composite(z, a, ramp)
            mask = Image.new("L", (gw, gh), 0)
            ImageDraw.Draw(mask).rounded_rectangle((0, 0, gw - 1, gh - 1), radius=r, fill=255)
            layer.paste(grad, (bb[0], bb[1]), mask)

        self._layer(b, paint)

    def radial_glow(self, cx, cy, r, colour, alpha, blur_units):
        """A soft light disc: a circle blurred by blur_units."""
        self.circle(cx, cy, r, fill=tuple(colour) + (int(round(alpha * 255)),), blur=self.L(blur_units))

    # --- text ---------------------------------------------------------------
    def font(self, path, cap_height_units, cap_ratio=0.714):
        """Loads a font sized so that its capital letters are cap_height_units tall."""
        return ImageFont.truetype(path, max(int(round(self.L(cap_height_units) / cap_ratio)), 1))

    def text(self, cx, cy, text, font, colour, tracking=0.0, align="centre"):
        """Draws capitals with extra letter spacing (tracking, in units), centred
        vertically on cy and horizontally on cx (or starting/ending at cx)."""
        spacing = self.L(tracking)
        widths = [font.getlength(ch) for ch in text]
        total = sum(widths) + spacing * (len(text) - 1)
        cap_top, cap_bottom = font.getbbox("H", anchor="ls")[1], 0
        baseline = self.Y(cy) - (cap_top + cap_bottom) / 2
        if align == "centre":
            x = self.X(cx) - total / 2
        elif align == "left":
            x = self.X(cx)
        else:
            x = self.X(cx) - total
        b = (x, baseline - font.size, x + total, baseline + font.size * 0.4)

        def paint(d, ox, oy, _):
            px = x
            for ch, w in zip(text, widths):
                d.text((px - ox, baseline - oy), ch, font=font, fill=colour, anchor="ls")
                px += w + spacing

        self._layer(b, paint)
        return total / self.ss

    # --- cut-outs ------------------------------------------------------------
    def _cut(self, paint):
        """Clears what paint(draw) draws into a mask from everything drawn so far."""
        mask = Image.new("L", self.image.size, 0)
        paint(ImageDraw.Draw(mask))
        alpha = ImageChops.multiply(self.image.getchannel("A"), ImageOps.invert(mask))
        self.image.putalpha(alpha)

    def cut_rect(self, x, y, w, h, radius=0.0):
        self._cut(lambda d: d.rounded_rectangle(self.box(x, y, w, h), radius=self.L(radius), fill=255))

    def cut_line(self, points, width):
        pts = [(self.X(px), self.Y(py)) for px, py in points]
        lw = max(int(round(self.L(width))), 1)

        def paint(d):
            d.line(pts, fill=255, width=lw, joint="curve")
            for px, py in (pts[0], pts[-1]):
                d.ellipse((px - lw / 2, py - lw / 2, px + lw / 2, py + lw / 2), fill=255)

        self._cut(paint)

    # --- result -------------------------------------------------------------
    def result(self):
        return self.image.resize((self.width_px, self.height_px), Image.BOX)


def save_png(image, path):
    """Writes a PNG without time stamps or other metadata, so the same drawing
    always gives the same bytes."""
    image.save(path, format="PNG", optimize=False, compress_level=9)

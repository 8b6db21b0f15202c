"""Supersampled RGBA canvas for flat, softly outlined sprites.

Shapes are coverage masks (float arrays, 0..1) built at SS times the final resolution; painting
composites a colour through a mask (premultiplied "over"), and `image()` box-filters down to the
final size, which gives clean anti-aliased edges without any per-shape smoothing.

All coordinates given to the mask builders are in final pixels (floats), so a sprite's drawing code
reads in the units of the sprite it produces.
"""
import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 4


class Canvas:
    """A w x h drawing; `scale` renders the same drawing at scale times the size (for the icon and
    the sheet's enlargements), so drawing code always works in the units of the base sprite."""

    def __init__(self, w, h, ss=SS, scale=1):
        self.w, self.h = int(w), int(h)
        self.down = ss
        self.ss = ss * scale            # supersampled pixels per drawing unit
        self.ow, self.oh = int(round(w * scale)), int(round(h * scale))
        self.W, self.H = self.ow * ss, self.oh * ss
        self.rgb = np.zeros((self.H, self.W, 3), np.float32)  # premultiplied colour
        self.a = np.zeros((self.H, self.W), np.float32)

    # ---- mask builders -------------------------------------------------------------------------
    def _draw(self, fn):
        img = Image.new("L", (self.W, self.H), 0)
        fn(ImageDraw.Draw(img), self.ss)
        return np.asarray(img, np.float32) / 255.0

    def _pts(self, pts):
        s = self.ss
        return [(x * s, y * s) for x, y in pts]

    def empty(self):
        return np.zeros((self.H, self.W), np.float32)

    def full(self):
        return np.ones((self.H, self.W), np.float32)

    def ellipse(self, cx, cy, rx, ry=None):
        ry = rx if ry is None else ry
        s = self.ss
        return self._draw(lambda d, _: d.ellipse([(cx - rx) * s, (cy - ry) * s,
                                                  (cx + rx) * s - 1, (cy + ry) * s - 1], fill=255))

    def rrect(self, x0, y0, x1, y1, r):
        s = self.ss
        r = max(0.0, min(r, (x1 - x0) / 2, (y1 - y0) / 2))
        return self._draw(lambda d, _: d.rounded_rectangle(
            [x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], radius=r * s, fill=255))

    def rect(self, x0, y0, x1, y1):
        return self.rrect(x0, y0, x1, y1, 0)

    def poly(self, pts):
        return self._draw(lambda d, _: d.polygon(self._pts(pts), fill=255))

    def line(self, pts, width, round_caps=True):
        s = self.ss
        pts = self._pts(pts)

        def fn(d, _):
            d.line(pts, fill=255, width=max(1, int(round(width * s))), joint="curve")
            if round_caps:
                r = width * s / 2
                for x, y in (pts[0], pts[-1]):
                    d.ellipse([x - r, y - r, x + r, y + r], fill=255)
        return self._draw(fn)

    def arc(self, cx, cy, r, start, end, width):
        """Stroke of a circle arc, angles in degrees clockwise from +x (PIL convention)."""
        s = self.ss
        box = [(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s]
        return self._draw(lambda d, _: d.arc(box, start, end, fill=255,
                                             width=max(1, int(round(width * s)))))

    def pieslice(self, cx, cy, r, start, end):
        s = self.ss
        box = [(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s]
        return self._draw(lambda d, _: d.pieslice(box, start, end, fill=255))

    def text(self, txt, font_path, size, cx, cy, tracking=0.0):
        """Mask of a text centred at (cx, cy); size is the font's pixel size, tracking the extra
        space between letters in pixels."""
        s = self.ss
        font = ImageFont.truetype(font_path, int(size * s))
        widths = [font.getlength(ch) for ch in txt]
        total = sum(widths) + tracking * s * (len(txt) - 1)

        def fn(d, _):
            x = cx * s - total / 2
            for ch, wd in zip(txt, widths):
                d.text((x, cy * s), ch, font=font, fill=255, anchor="lm")
                x += wd + tracking * s
        return self._draw(fn)

    # ---- mask operations -----------------------------------------------------------------------
    def shift(self, m, dx, dy):
        """Mask moved by (dx, dy) final pixels; what moves in from outside is empty."""
        sx, sy = int(round(dx * self.ss)), int(round(dy * self.ss))
        out = np.zeros_like(m)
        H, W = m.shape
        ys, yd = (slice(0, H - sy), slice(sy, H)) if sy >= 0 else (slice(-sy, H), slice(0, H + sy))
        xs, xd = (slice(0, W - sx), slice(sx, W)) if sx >= 0 else (slice(-sx, W), slice(0, W + sx))
        out[yd, xd] = m[ys, xs]
        return out

    def dilate(self, m, r):
        """Mask grown by r final pixels (octagonal steps, which read as round at these sizes)."""
        steps = int(round(r * self.ss))
        out = m.copy()
        for i in range(steps):
            p = np.pad(out, 1)
            nb = [p[1:-1, 1:-1], p[:-2, 1:-1], p[2:, 1:-1], p[1:-1, :-2], p[1:-1, 2:]]
            if i % 2:
                nb += [p[:-2, :-2], p[:-2, 2:], p[2:, :-2], p[2:, 2:]]
            out = np.maximum.reduce(nb)
        return out

    def erode(self, m, r):
        return 1.0 - self.dilate(1.0 - m, r)

    def blur(self, m, r):
        img = Image.fromarray((np.clip(m, 0, 1) * 255).astype(np.uint8))
        img = img.filter(ImageFilter.GaussianBlur(r * self.ss))
        return np.asarray(img, np.float32) / 255.0

    def rim(self, m, dx, dy):
        """The part of m that m shifted by (dx, dy) does not cover: a crescent on the far side."""
        return m * (1.0 - self.shift(m, dx, dy))

    # ---- colour fields ---------------------------------------------------------------------------
    def vgrad(self, c0, c1, y0=0.0, y1=None):
        y1 = self.h if y1 is None else y1
        y = (np.arange(self.H, dtype=np.float32) + 0.5) / self.ss
        t = np.clip((y - y0) / max(1e-6, y1 - y0), 0, 1)[:, None, None]
        c0, c1 = np.array(c0, np.float32), np.array(c1, np.float32)
        return np.broadcast_to(c0 + (c1 - c0) * t, (self.H, self.W, 3))

    def radial(self, c0, c1, cx, cy, r):
        ys = (np.arange(self.H, dtype=np.float32) + 0.5) / self.ss
        xs = (np.arange(self.W, dtype=np.float32) + 0.5) / self.ss
        d = np.sqrt((xs[None, :] - cx) ** 2 + (ys[:, None] - cy) ** 2)
        t = np.clip(d / r, 0, 1)[:, :, None]
        c0, c1 = np.array(c0, np.float32), np.array(c1, np.float32)
        return c0 + (c1 - c0) * t

    # ---- painting --------------------------------------------------------------------------------
    def paint(self, m, color, alpha=1.0):
        """Composites `color` (rgb tuple 0..1 or an H×W×3 field) over the canvas through mask m."""
        k = np.clip(m, 0, 1) * alpha
        col = np.asarray(color, np.float32)
        if col.ndim == 1:
            col = col[None, None, :]
        self.rgb = col * k[:, :, None] + self.rgb * (1 - k[:, :, None])
        self.a = k + self.a * (1 - k)

    def erase(self, m):
        """Clears what lies under mask m back to transparent."""
        k = 1.0 - np.clip(m, 0, 1)
        self.rgb *= k[:, :, None]
        self.a *= k

    def shape(self, m, fill, outline=None, width=2.0, shade=None, light=None, depth=None):
        """The house style: optional soft outline around m, flat fill, a darker rim at the bottom
        (`shade`) and a lighter rim at the top (`light`). `depth` is the rim width in pixels."""
        depth = depth if depth is not None else max(1.5, min(self.w, self.h) * 0.08)
        if outline is not None:
            self.paint(self.dilate(m, width), outline)
        self.paint(m, fill)
        if shade is not None:
            self.paint(self.rim(m, 0, -depth), shade)
        if light is not None:
            self.paint(self.rim(m, 0, depth * 0.8) * self.erode(m, depth * 0.35), light)

    def drop_shadow(self, m, dx, dy, blur, alpha, color=(0.1, 0.08, 0.15)):
        self.paint(self.blur(self.shift(m, dx, dy), blur), color, alpha)

    def paste(self, other, x, y):
        """Composites another canvas of the same ss with its top-left at (x, y) final pixels."""
        assert other.ss == self.ss
        X, Y = int(round(x * self.ss)), int(round(y * self.ss))
        x0, y0 = max(0, X), max(0, Y)
        x1, y1 = min(self.W, X + other.W), min(self.H, Y + other.H)
        if x1 <= x0 or y1 <= y0:
            return
        src_rgb = other.rgb[y0 - Y:y1 - Y, x0 - X:x1 - X]
        src_a = other.a[y0 - Y:y1 - Y, x0 - X:x1 - X]
        self.rgb[y0:y1, x0:x1] = src_rgb + self.rgb[y0:y1, x0:x1] * (1 - src_a[:, :, None])
        self.a[y0:y1, x0:x1] = src_a + self.a[y0:y1, x0:x1] * (1 - src_a)

    @classmethod
    def layer(cls, img, ss=SS, scale=1):
        """A canvas holding a finished image (one image pixel per 1/scale drawing units), for
        pasting sprites into bigger pictures."""
        arr = np.asarray(img.convert("RGBA"), np.float32) / 255.0
        c = cls(img.width / scale, img.height / scale, ss=ss, scale=scale)
        a = arr[:, :, 3]
        c.a = np.kron(a, np.ones((ss, ss), np.float32))
        c.rgb = np.kron(arr[:, :, :3] * a[:, :, None], np.ones((ss, ss, 1), np.float32))
        return c

    # ---- output ----------------------------------------------------------------------------------
    def image(self):
        s, w, h = self.down, self.ow, self.oh
        rgb = self.rgb.reshape(h, s, w, s, 3).mean(axis=(1, 3))
        a = self.a.reshape(h, s, w, s).mean(axis=(1, 3))
        safe = np.where(a > 1e-6, a, 1.0)[:, :, None]
        out = np.zeros((h, w, 4), np.float32)
        out[:, :, :3] = np.where(a[:, :, None] > 1e-6, rgb / safe, 0)
        out[:, :, 3] = a
        return Image.fromarray((np.clip(out, 0, 1) * 255 + 0.5).astype(np.uint8), "RGBA")

"""Window captures as RGB pixels, with the Python standard library only.

`capture(window)` runs `xwd` on one X window and decodes its ZPixmap output; `Image.save_png` writes
a copy a person can open; `Image.region_stats`, `Image.fraction` and `changed_fraction` give the
pixel statistics the session test checks. Only true-colour captures (24 or 32 bits per pixel, 8-bit channels given by
masks) are decoded: that is what every X server in CI offers; anything else is reported, not guessed.
"""

import struct
import subprocess
import zlib

XWD_HEADER = struct.Struct(">25I")  # the 25 CARD32 fields of XWDFileHeader, big-endian
ZPIXMAP = 2


class CaptureError(Exception):
    """The window could not be captured or its capture could not be read."""


def _byte_index(mask, step, byte_order):
    """Where in a pixel of `step` bytes the 8-bit channel of `mask` sits."""
    shift = (mask & -mask).bit_length() - 1 if mask else -1
    if shift < 0 or shift % 8 or mask >> shift != 0xFF or shift // 8 >= step:
        raise CaptureError(f"unsupported colour mask {mask:#x}")
    return shift // 8 if byte_order == 0 else step - 1 - shift // 8


class Image:
    """Packed 8-bit RGB rows, top row first."""

    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise CaptureError("pixel data does not match the size")
        self.width, self.height, self.rgb = width, height, bytes(rgb)

    @staticmethod
    def from_xwd(data):
        if len(data) < XWD_HEADER.size:
            raise CaptureError("capture shorter than its header")
        f = XWD_HEADER.unpack_from(data)
        header_size, fmt, width, height = f[0], f[2], f[4], f[5]
        byte_order, bits_per_pixel, bytes_per_line = f[7], f[11], f[12]
        masks, ncolors = (f[14], f[15], f[16]), f[19]
        if fmt != ZPIXMAP or bits_per_pixel not in (24, 32):
            raise CaptureError(f"unsupported capture: format {fmt}, {bits_per_pixel} bits per pixel")
        if width == 0 or height == 0 or bytes_per_line < width * bits_per_pixel // 8:
            raise CaptureError("capture has a bad geometry")
        start = header_size + ncolors * 12
        if len(data) < start + bytes_per_line * height:
            raise CaptureError("capture is truncated")
        step = bits_per_pixel // 8
        indices = [_byte_index(m, step, byte_order) for m in masks]
        rgb = bytearray(width * height * 3)
        for y in range(height):
            row = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
            for channel, index in enumerate(indices):
                rgb[y * width * 3 + channel:(y + 1) * width * 3:3] = row[index::step]
        return Image(width, height, rgb)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def _box(self, box):
        """Clamps (left, top, right, bottom), right and bottom excluded, to the image."""
        left, top, right, bottom = (int(round(v)) for v in box)
        left, top = max(0, left), max(0, top)
        right, bottom = min(self.width, right), min(self.height, bottom)
        if right <= left or bottom <= top:
            raise ValueError(f"box {box} is outside the {self.width}x{self.height} image")
        return left, top, right, bottom

    def region_stats(self, box):
        """Mean (r, g, b) and the mean absolute deviation from it, over a box."""
        left, top, right, bottom = self._box(box)
        pixels = [self.pixel(x, y) for y in range(top, bottom) for x in range(left, right)]
        mean = tuple(sum(p[c] for p in pixels) / len(pixels) for c in range(3))
        spread = sum(abs(p[c] - mean[c]) for p in pixels for c in range(3)) / (3 * len(pixels))
        return mean, spread

    def fraction(self, box, predicate):
        """The share of a box's pixels for which predicate((r, g, b)) holds."""
        left, top, right, bottom = self._box(box)
        hits = sum(1 for y in range(top, bottom) for x in range(left, right) if predicate(self.pixel(x, y)))
        return hits / ((right - left) * (bottom - top))

    def save_png(self, path):
        raw = b"".join(b"\0" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3] for y in range(self.height))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6))
                      + chunk(b"IEND", b""))


def changed_fraction(a, b, box=None, threshold=40, step=2):
    """The share of pixels (in box, or everywhere; every step-th row and column) whose channels differ
    by more than threshold in sum. Images of different sizes count as wholly changed."""
    if (a.width, a.height) != (b.width, b.height):
        return 1.0
    left, top, right, bottom = a._box(box or (0, 0, a.width, a.height))
    changed = total = 0
    for y in range(top, bottom, step):
        for x in range(left, right, step):
            total += 1
            pa, pb = a.pixel(x, y), b.pixel(x, y)
            if abs(pa[0] - pb[0]) + abs(pa[1] - pb[1]) + abs(pa[2] - pb[2]) > threshold:
                changed += 1
    return changed / total


def capture(window, env=None, timeout=5.0):
    """The window's current content, read from the X server of env's DISPLAY."""
    try:
        done = subprocess.run(["xwd", "-silent", "-id", str(window)], env=env, capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired as error:
        raise CaptureError("xwd did not finish") from error
    if done.returncode != 0:
        raise CaptureError(f"xwd failed: {done.stderr.decode(errors='replace').strip()}")
    return Image.from_xwd(done.stdout)

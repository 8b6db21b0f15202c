"""The menu canvas as it lands in a window: a 1080 x 1920 reference rectangle (origin at its centre,
y up) scaled to fit the window whole and centred in it, as the game's menu canvas does."""

REFERENCE = (1080.0, 1920.0)


class Layout:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.scale = min(width / REFERENCE[0], height / REFERENCE[1])

    def point(self, canvas):
        """A canvas point as window pixels (origin at the top left)."""
        return self.width / 2 + canvas[0] * self.scale, self.height / 2 - canvas[1] * self.scale

    def box(self, centre, size):
        """A canvas rectangle as a window box (left, top, right, bottom)."""
        x, y = self.point(centre)
        half_w, half_h = size[0] * self.scale / 2, size[1] * self.scale / 2
        return x - half_w, y - half_h, x + half_w, y + half_h

"""Sizes in pixels (100 px = 1 world unit) that the scenes are laid out around.

The view is 540 x 960 px (5.4 x 9.6 units). A row piece is 13 cells of three floor bricks; a cell is
0.51 units, so a piece (6.63 units) is wider than the view, which the leapfrogging of two pieces per
row needs. The hero is two full bricks wide and four courses tall, 0.72 x 0.72 units.
"""
VIEW_W, VIEW_H = 540, 960

FLOOR_W, FLOOR_H = 17, 33          # one floor brick position (brick, hole marker, blackened brick)
CELL_W = 3 * FLOOR_W               # 51
PIECE_W, ROW_H = 13 * CELL_W, 240  # the row piece's own picture: 663 x 240 (4 rows = the view)

HERO = 72
FULL_W, FULL_H = HERO // 2, HERO // 4   # 36 x 18
HALF_W, HALF_H = HERO // 4, HERO // 4   # 18 x 18
EYE = 20
MOUTH_W, MOUTH_H = 30, 16

FRUIT = 44
BOMB_W, BOMB_H = 48, 56
WALL_W, WALL_H = 46, 80

"""Which cells Tomeri's broom can reach from her start.

Her feet are 16 pixels wide: at (x, y) she touches columns (x-8)/16 and
(x+8)/16 and rows y/16 and y/16-1, and she moves pixel by pixel, stopping at
any wall under those four cells.  So her position falls into "blocks": block
(c, r) is every foot position with (x-8)/16 = c and y/16 = r, touching columns
c, c+1 and rows r-1, r.  Two neighbouring blocks are joined exactly when both
are free, so a flood fill over blocks gives every place she can stand.

Her x stays in 20..460 (blocks c = 0..28) and her y in 16..480 (blocks
r = 1..30).  Row 0 is wall, so r = 1 is never free.  At y = 480 (block 30)
she touches only row 29 (row 30 is off the map and does not block) and her
broom also sweeps the row 32 pixels up, so it cleans rows 28 and 29.
Sweeping cleans the 2 x 2 cells under her feet every frame, and at her
slowest speed (3 pixels a frame) she spends several frames in every block she
crosses, so each block she can stand in is swept.
"""

from collections import deque

from level_source import GRID, CELL_WALL

FIRST_BLOCK_ROW, LAST_BLOCK_ROW = 2, 30
LAST_BLOCK_COLUMN = GRID - 2


def _is_wall(cells, column, row):
    if not (0 <= column < GRID and 0 <= row < GRID):
        return False                    # off the map never blocks
    return cells[row * GRID + column] == CELL_WALL


def block_is_free(cells, column, row):
    return not any(_is_wall(cells, c, r)
                   for c in (column, column + 1) for r in (row - 1, row))


def block_of_feet(x, y):
    return int((x - 8) / 16), int(y / 16)      # the game truncates toward zero


def feet_blocked(cells, x, y):
    """The game's wall test for a 16-pixel-wide foot at (x, y)."""
    return not block_is_free(cells, *block_of_feet(x, y))


def feet_in_bounds(x, y):
    return 20 <= x <= 460 and 16 <= y <= 480


def swept_cells(column, row):
    rows = (28, 29) if row == LAST_BLOCK_ROW else (row - 1, row)
    return [(c, r) for c in (column, column + 1) for r in rows]


def reachable_blocks(cells, start_block):
    """Blocks connected to the start block; empty when the start is not free."""
    column, row = start_block
    if not (0 <= column <= LAST_BLOCK_COLUMN and FIRST_BLOCK_ROW <= row <= LAST_BLOCK_ROW):
        return set()
    if not block_is_free(cells, column, row):
        return set()
    seen = {start_block}
    queue = deque([start_block])
    while queue:
        column, row = queue.popleft()
        for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            nc, nr = column + dc, row + dr
            if not (0 <= nc <= LAST_BLOCK_COLUMN and FIRST_BLOCK_ROW <= nr <= LAST_BLOCK_ROW):
                continue
            if (nc, nr) in seen or not block_is_free(cells, nc, nr):
                continue
            seen.add((nc, nr))
            queue.append((nc, nr))
    return seen


def unsweepable_floor(cells, start_x, start_y):
    """Floor cells (any code but wall) the broom can never reach, as (column, row)."""
    covered = set()
    for block in reachable_blocks(cells, block_of_feet(start_x, start_y)):
        covered.update(swept_cells(*block))
    return [(c, r) for r in range(GRID) for c in range(GRID)
            if cells[r * GRID + c] != CELL_WALL and (c, r) not in covered]

#!/usr/bin/env python3
"""Draws the game's sprite atlas: flat shapes and gradients, one 64x64 cell per sprite.

Writes data/Sprites/Icons.png and its sheet data/Sprites/Icons.json. The sprites are every IconName of
data/Definitions (an icon per item type, drawn from its name), the inline text sprites, the raid HUD's white
symbols (tinted by the HUD) and a default sprite.
Run from anywhere: python3 tools/make_sprites.py
"""
import json
import math
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
CELL = 64
COLUMNS = 12
INLINE = ["soft", "hard", "weight", "charge", "checkmark", "lock", "radiation"]
# Definition fields that name a sprite: item icons, premium shop icons, mercenary portraits.
ICON_KEYS = ("IconName", "Icon", "AvatarSprite")
# The larger pictures of currency rewards (rank reward cards).
REWARDS = ["icon_currency_soft_reward", "icon_currency_hard_reward"]
# White on transparent: the HUD tints them.
HUD = ["hud_disc", "hud_ring", "hud_fire", "hud_melee", "hud_reload", "hud_squat", "hud_stand", "hud_settings",
       "hud_ammo", "hud_pin", "hud_arrow", "hud_noise", "hud_map", "hud_noise_shot", "hud_noise_explosion",
       "hud_noise_glass", "hud_noise_scream", "hud_noise_steps", "hud_aidkit", "hud_warning"]


def icon_names():
    names = set()

    def walk(value):
        if isinstance(value, dict):
            for key, item in value.items():
                if key in ICON_KEYS and isinstance(item, str) and item:
                    names.add(item)
                else:
                    walk(item)
        elif isinstance(value, list):
            for item in value:
                walk(item)

    for path in sorted((DATA / "Definitions").glob("*.json")):
        walk(json.loads(path.read_text(encoding="utf-8")))
    return sorted(names)


class Cell:
    """RGBA pixels of one sprite, rows from the top."""

    def __init__(self):
        self.pixels = [[(0, 0, 0, 0)] * CELL for _ in range(CELL)]

    def blend(self, x, y, color, coverage=1.0):
        if not (0 <= x < CELL and 0 <= y < CELL) or coverage <= 0:
            return
        r, g, b, a = color
        a = a * min(coverage, 1.0) / 255.0
        dr, dg, db, da = self.pixels[y][x]
        da /= 255.0
        out = a + da * (1 - a)
        if out <= 0:
            return
        mix = lambda s, d: int(round((s * a + d * da * (1 - a)) / out))
        self.pixels[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), int(round(out * 255)))

    def shape(self, inside, color):
        """Fills the points where inside(x, y) holds, with 4x4 supersampled edges."""
        for y in range(CELL):
            for x in range(CELL):
                hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
                self.blend(x, y, color, hits / 16.0)

    def gradient_square(self, top, bottom, radius=10, inset=2):
        for y in range(CELL):
            t = y / (CELL - 1)
            color = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
            for x in range(CELL):
                if rounded(x + 0.5, y + 0.5, inset, inset, CELL - inset, CELL - inset, radius):
                    self.blend(x, y, color)


def rounded(px, py, x0, y0, x1, y1, r):
    cx = min(max(px, x0 + r), x1 - r)
    cy = min(max(py, y0 + r), y1 - r)
    return x0 <= px <= x1 and y0 <= py <= y1 and (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def rounded_top(x0, y0, x1, y1):
    """A box whose top edge is a half ellipse."""
    cx, rx, ry = (x0 + x1) / 2, (x1 - x0) / 2, y1 - y0

    def inside(x, y):
        return x0 <= x <= x1 and y <= y1 and ((x - cx) / rx) ** 2 + ((y - y1) / ry) ** 2 <= 1.0
    return inside


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(points):
    def inside(x, y):
        hit = False
        for i in range(len(points)):
            (ax, ay), (bx, by) = points[i], points[i - 1]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                hit = not hit
        return hit
    return inside


def thick_line(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (width / 2) ** 2
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def arc(cx, cy, r0, r1, start, end):
    """A ring's part from angle start to end (degrees, anticlockwise from the right, y up on screen)."""
    def inside(x, y):
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return ring(cx, cy, r0, r1)(x, y) and (angle - start) % 360 <= (end - start) % 360
    return inside


WHITE = (245, 245, 240, 255)
DARK = (30, 34, 40, 255)
RARITY = {"common": ((120, 130, 140), (70, 76, 84)), "uncommon": ((70, 160, 90), (36, 90, 50)),
          "rare": ((70, 120, 210), (34, 60, 120))}


def draw_weapon(cell, name):
    cell.gradient_square((96, 104, 112), (52, 58, 66))
    long_gun = any(kind in name for kind in ("rifle", "sniper", "shotgun", "smg"))
    barrel = 54 if long_gun else 40
    cell.shape(union(box(10, 24, barrel, 32), box(14, 32, 22, 46), box(24, 32, 28, 38)), WHITE)
    if "sniper" in name:
        cell.shape(box(22, 17, 38, 22), WHITE)
    if name.endswith("_shop"):
        cell.shape(disc(52, 50, 6), (255, 200, 40, 255))


def figure(head_y, joints):
    """A stick figure: a head over limbs that run through the joints (each a polyline of points)."""
    limbs = [thick_line(*a, *b, 7) for points in joints for a, b in zip(points, points[1:])]
    return union(disc(32, head_y, 6), *limbs)


HUD_SHAPES = {
    "hud_disc": disc(32, 32, 30),
    "hud_ring": ring(32, 32, 25, 30),
    "hud_fire": union(ring(32, 32, 17, 21), box(30, 4, 34, 24), box(30, 40, 34, 60), box(4, 30, 24, 34),
                      box(40, 30, 60, 34), disc(32, 32, 3)),
    "hud_melee": union(polygon([(50, 6), (58, 6), (58, 14), (26, 46), (18, 38)]), thick_line(14, 34, 30, 50, 5),
                       thick_line(10, 54, 22, 42, 7)),
    "hud_reload": union(arc(32, 32, 15, 21, 110, 40), polygon([(36, 4), (50, 19), (31, 24)])),
    "hud_squat": figure(18, [[(32, 26), (30, 40)], [(30, 40), (42, 44), (40, 58)], [(30, 40), (20, 48), (28, 58)],
                             [(32, 29), (42, 36)]]),
    "hud_stand": figure(10, [[(32, 18), (32, 38)], [(32, 38), (26, 58)], [(32, 38), (38, 58)],
                             [(32, 22), (22, 36)], [(32, 22), (42, 36)]]),
    "hud_settings": minus(union(disc(32, 32, 20), *[polygon([
        (32 + r * math.cos(math.radians(a + d)), 32 - r * math.sin(math.radians(a + d)))
        for r, d in ((18, -14), (29, -9), (29, 9), (18, 14))]) for a in range(0, 360, 45)]), disc(32, 32, 8)),
    "hud_ammo": union(rounded_top(24, 6, 40, 22), box(24, 22, 40, 52), box(22, 54, 42, 60)),
    # World markers: a map pin, an arrow pointing up (turned toward off-screen targets and to the hero's facing on the
    # map) and a heard noise.
    "hud_pin": minus(union(disc(32, 24, 18), polygon([(17, 32), (47, 32), (32, 60)])), disc(32, 24, 7)),
    "hud_arrow": polygon([(32, 4), (58, 52), (32, 40), (6, 52)]),
    "hud_noise": union(disc(32, 32, 7), arc(32, 32, 13, 17, 300, 60), arc(32, 32, 13, 17, 120, 240),
                       arc(32, 32, 22, 26, 300, 60), arc(32, 32, 22, 26, 120, 240)),
    # The noise types' marker icons, most between two sound waves.
    "hud_noise_shot": union(rounded_top(28, 14, 36, 26), box(28, 26, 36, 44), box(27, 46, 37, 50),
                            arc(32, 32, 19, 23, 300, 60), arc(32, 32, 19, 23, 120, 240)),
    "hud_noise_explosion": polygon([(32 + (28 if i % 2 == 0 else 12) * math.cos(math.radians(i * 22.5)),
                                     32 - (28 if i % 2 == 0 else 12) * math.sin(math.radians(i * 22.5)))
                                    for i in range(16)]),
    "hud_noise_glass": union(polygon([(12, 52), (24, 10), (32, 42)]), polygon([(34, 46), (44, 8), (54, 50)]),
                             polygon([(22, 58), (40, 50), (38, 60)])),
    "hud_noise_scream": union(box(29, 12, 35, 40), disc(32, 48, 4), arc(32, 32, 19, 23, 300, 60),
                              arc(32, 32, 19, 23, 120, 240)),
    "hud_noise_steps": union(disc(22, 40, 7), disc(22, 30, 6), disc(22, 51, 5), disc(42, 24, 7), disc(42, 14, 6),
                             disc(42, 35, 5)),
    # An aid kit: a cross in a rounded box.
    "hud_aidkit": minus(lambda x, y: rounded(x, y, 8, 12, 56, 52, 8), union(box(28, 18, 36, 46), box(18, 28, 46, 36))),
    # A map folded in three panels.
    "hud_map": union(polygon([(6, 14), (22, 8), (22, 50), (6, 56)]), polygon([(25, 8), (39, 14), (39, 56), (25, 50)]),
                     polygon([(42, 14), (58, 8), (58, 50), (42, 56)])),
    # A warning triangle with an exclamation mark cut out.
    "hud_warning": minus(polygon([(32, 4), (61, 58), (3, 58)]), union(box(29, 22, 35, 42), box(29, 46, 35, 52))),
}


def draw_icon(cell, name):
    if name in HUD_SHAPES:
        cell.shape(HUD_SHAPES[name], (255, 255, 255, 255))
    elif name.startswith("icon_weapon_"):
        draw_weapon(cell, name)
    elif name.startswith("icon_weaponmodule_"):
        rarity = next((r for r in ("uncommon", "common", "rare") if name.endswith(r)), "common")
        cell.gradient_square(*RARITY[rarity])
        part = name[len("icon_weaponmodule_"):-len(rarity)]
        shapes = {"grip": polygon([(24, 18), (38, 18), (42, 48), (28, 48)]),
                  "magazine": polygon([(24, 14), (38, 14), (42, 50), (30, 50)]),
                  "muzzle": union(box(10, 26, 40, 36), box(40, 22, 52, 40)),
                  "scope": union(box(12, 24, 52, 36), disc(14, 30, 8), disc(50, 30, 8)),
                  "stock": polygon([(10, 26), (40, 22), (54, 40), (40, 44), (10, 36)])}
        cell.shape(shapes.get(part, disc(32, 32, 14)), WHITE)
    elif name == "icon_currency_soft_reward":
        for cx, cy in ((22, 40), (42, 40), (32, 24)):
            cell.shape(disc(cx, cy, 14), (255, 196, 40, 255))
            cell.shape(ring(cx, cy, 8, 11), (200, 140, 20, 255))
    elif name == "icon_currency_hard_reward" or name == "icon_crystals":
        for cx, cy, r in ((20, 38, 14), (44, 38, 14), (32, 26, 18)):
            cell.shape(polygon([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)]), (60, 220, 240, 255))
            cell.shape(polygon([(cx, cy - r // 2), (cx + r // 2, cy), (cx, cy + r // 2), (cx - r // 2, cy)]),
                       (150, 245, 255, 255))
    elif name == "icon_currency_soft" or name == "soft":
        cell.shape(disc(32, 32, 26), (255, 196, 40, 255))
        cell.shape(ring(32, 32, 16, 20), (200, 140, 20, 255))
    elif name == "icon_currency_hard" or name == "hard":
        cell.shape(polygon([(32, 4), (58, 28), (32, 60), (6, 28)]), (60, 220, 240, 255))
        cell.shape(polygon([(32, 12), (48, 28), (32, 50), (16, 28)]), (150, 245, 255, 255))
    elif name == "icon_starter":
        cell.gradient_square((70, 150, 90), (30, 90, 50))
        cell.shape(box(14, 26, 50, 54), (230, 70, 70, 255))
        cell.shape(box(10, 18, 54, 28), (250, 90, 90, 255))
        cell.shape(union(box(29, 18, 35, 54), ring(25, 14, 3, 6), ring(39, 14, 3, 6)), (255, 220, 80, 255))
    elif name == "icon_chest":
        cell.gradient_square((150, 100, 60), (80, 50, 25))
        cell.shape(union(box(10, 24, 54, 54), rounded_top(10, 12, 54, 26)), (150, 90, 40, 255))
        cell.shape(union(box(10, 24, 54, 28), box(28, 22, 36, 36)), (255, 210, 80, 255))
    elif name.startswith("merc_"):
        # A portrait: a head and shoulders on a backdrop whose colours follow the name.
        seed = sum(name.encode("utf-8"))
        hue = [(90, 110, 150), (140, 90, 110), (100, 130, 90), (150, 120, 70)][seed % 4]
        cell.gradient_square(hue, tuple(c // 2 for c in hue))
        skin = [(230, 190, 160, 255), (190, 140, 100, 255), (140, 95, 70, 255)][seed % 3]
        cell.shape(polygon([(10, 62), (16, 46), (32, 40), (48, 46), (54, 62)]), (60, 70, 60, 255))
        cell.shape(disc(32, 28, 13), skin)
        cell.shape(box(19, 14, 45, 20), [(60, 40, 30, 255), (200, 170, 90, 255), (30, 30, 30, 255)][seed % 3])
    elif name.startswith("icon_backpack_"):
        cell.gradient_square((150, 110, 60), (90, 62, 30))
        cell.shape(union(box(16, 18, 48, 54), ring(32, 18, 8, 12)), WHITE)
        cell.shape(box(22, 34, 42, 40), (90, 62, 30, 255))
    elif name.startswith("icon_bodyarmor_"):
        cell.gradient_square((90, 100, 80), (50, 56, 44))
        cell.shape(polygon([(32, 8), (54, 16), (50, 40), (32, 56), (14, 40), (10, 16)]), WHITE)
    elif name.startswith("icon_melee_"):
        cell.gradient_square((130, 90, 90), (70, 44, 44))
        cell.shape(thick_line(14, 50, 50, 14, 8 if "bat" in name else 5), WHITE)
    elif name.startswith("icon_material_"):
        cell.gradient_square((110, 110, 120), (60, 60, 70))
        cell.shape(ring(32, 32, 8, 20), WHITE)
    elif name.startswith("icon_monsterpart_"):
        cell.gradient_square((140, 60, 60), (70, 20, 30))
        cell.shape(union(disc(26, 34, 14), disc(40, 28, 12)), (230, 200, 190, 255))
    elif name.startswith("icon_sellableloot_"):
        cell.gradient_square((170, 140, 60), (100, 80, 30))
        cell.shape(box(18, 18, 46, 46), WHITE)
        cell.shape(box(24, 24, 40, 40), (100, 80, 30, 255))
    elif name == "icon_supply_aidkit":
        cell.gradient_square((220, 60, 60), (150, 30, 30))
        cell.shape(union(box(26, 12, 38, 52), box(12, 26, 52, 38)), WHITE)
    elif name == "icon_looterdrone":
        cell.gradient_square((70, 90, 120), (36, 46, 66))
        cell.shape(union(box(16, 28, 48, 36), disc(14, 24, 7), disc(50, 24, 7), disc(32, 40, 8)), WHITE)
    elif name.startswith("rank_"):
        order = ["recruit", "scout", "stalker", "veteran", "legend"]
        level = next((i for i, r in enumerate(order) if name.endswith(r)), 0)
        cell.gradient_square((90, 80, 130), (44, 36, 70))
        for i in range(level + 1):
            y = 46 - i * 8
            cell.shape(polygon([(14, y), (32, y - 8), (50, y), (50, y + 4), (32, y - 4), (14, y + 4)]),
                       (255, 210, 80, 255))
    elif name == "weight":
        cell.shape(polygon([(16, 20), (48, 20), (56, 58), (8, 58)]), WHITE)
        cell.shape(ring(32, 14, 5, 9), WHITE)
    elif name == "charge":
        cell.shape(polygon([(36, 4), (14, 36), (30, 36), (26, 60), (50, 26), (34, 26)]), (255, 220, 60, 255))
    elif name == "checkmark":
        cell.shape(union(thick_line(12, 34, 26, 48, 9), thick_line(26, 48, 54, 16, 9)), (90, 220, 100, 255))
    elif name == "lock":
        cell.shape(box(14, 28, 50, 58), WHITE)
        cell.shape(ring(32, 28, 10, 16), WHITE)
        cell.shape(box(14, 28, 50, 30), WHITE)
    elif name == "radiation":
        cell.shape(disc(32, 32, 28), (255, 210, 40, 255))
        for k in range(3):
            a0 = math.radians(90 + k * 120 - 30)
            a1 = math.radians(90 + k * 120 + 30)
            cell.shape(polygon([(32, 32), (32 + 24 * math.cos(a0), 32 - 24 * math.sin(a0)),
                                (32 + 24 * math.cos(a1), 32 - 24 * math.sin(a1))]), DARK)
        cell.shape(disc(32, 32, 6), (255, 210, 40, 255))
        cell.shape(disc(32, 32, 4), DARK)
    else:  # the default sprite: a grey tile with a ring
        cell.gradient_square((120, 120, 120), (80, 80, 80))
        cell.shape(ring(32, 32, 10, 16), WHITE)


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    chunk = lambda tag, data: struct.pack(">I", len(data)) + tag + data + struct.pack(
        ">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


def main():
    names = icon_names() + REWARDS + INLINE + HUD + ["default"]
    rows_of_cells = (len(names) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * CELL, rows_of_cells * CELL
    image = [[(0, 0, 0, 0)] * width for _ in range(height)]
    sheet = []
    for index, name in enumerate(names):
        cell = Cell()
        draw_icon(cell, name)
        column, row = index % COLUMNS, index // COLUMNS
        for y in range(CELL):
            image[row * CELL + y][column * CELL:(column + 1) * CELL] = cell.pixels[y]
        # Sheet rects count from the bottom of the texture.
        sheet.append({"name": name, "rect": [column * CELL, height - (row + 1) * CELL, CELL, CELL]})
    out = DATA / "Sprites"
    out.mkdir(exist_ok=True)
    write_png(out / "Icons.png", width, height, image)
    (out / "Icons.json").write_text(json.dumps({"sprites": sheet}, indent=1) + "\n", encoding="utf-8")
    print(f"{len(names)} sprites in {out / 'Icons.png'} ({width}x{height})")


if __name__ == "__main__":
    main()

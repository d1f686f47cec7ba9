#!/usr/bin/env python3
"""Writes the map scenes data/Scenes/<SceneName>.json for every row of data/Definitions/Maps.json.

Each map is a floor, walls, raised platforms reached by ramps, spawn points, danger zones, loot and monster
placements (each with the mob kinds of the map, their weights and loot, and what the mob does without a target: a
patrol route, wandering bounds or wandering anywhere), the bots' navigation graph over the stashes, extraction-zone placements, bushes, stash placements with their crates, the managers of loot containers, units' storages and bags and the raid's end (extraction manager, extermination countdown), all boxes (no downloaded assets).

Run from anywhere: python3 tools/make_maps.py

With the argument "layouts" it writes no scene: it draws each shipped map scene's layout picture, its drawn boxes
seen from above in the framing of the scene's map camera, into the atlas data/Sprites/MapLayouts.png with its sheet
(sprites "map_layout_<scene name in lower case>"): python3 tools/make_maps.py layouts
"""
import json
import math
import pathlib
import sys

from make_sprites import write_png

DATA = pathlib.Path(__file__).resolve().parent.parent / "data"
TERRAIN = 3
WALL_HEIGHT = 3.0
WALL_THICKNESS = 0.5
RAMP_ANGLE = 20.0
RAMP_THICKNESS = 0.4
COLORS = {"wall": "#8C8C88FF", "platform": "#9C7A54FF", "zone": "#22E070FF", "danger": "#8A2A22FF", "bush": "#2F5A26FF",
          "crate": "#E0A030FF", "militaryCrate": "#4F6B8FFF", "post": "#3A3F44FF", "lamp": "#8CF2A6FF",
          "cap": "#C2402EFF", "rubbish": "#8A8F96FF"}
STASH_KINDS = [("Lootable_Box", "crate"), ("Lootable_MilitaryCrate", "militaryCrate")]
BUSH_LAYER = 8
LAMP_AT = 2.3  # the zone lamp's x and z offset from the zone's centre, beside its 4 m pad
LAYOUT_PIXELS = 512
LAYOUT_BACKGROUND = (20, 26, 30, 255)


def obj(name, position, components=(), children=(), layer=0, euler=(0, 0, 0)):
    entry = {"name": name, "layer": layer,
             "transform": {"position": [round(v, 4) for v in position], "euler": list(euler), "scale": [1, 1, 1]}}
    if components:
        entry["components"] = list(components)
    if children:
        entry["children"] = list(children)
    return entry


def renderer(mesh, color):
    return [{"type": "MeshFilter", "mesh": mesh},
            {"type": "MeshRenderer", "materials": [{"shader": "Zarnok/SimpleLit", "color": color}]}]


def box(name, center, size, layer=0, euler=(0, 0, 0), color=None):
    """A drawn solid box: a unit cube scaled to size, its collider the cube."""
    entry = obj(name, center, [{"type": "BoxCollider", "size": [1, 1, 1]}] + renderer("Cube", color or COLORS["wall"]),
                layer=layer, euler=euler)
    entry["transform"]["scale"] = [round(v, 4) for v in size]
    return entry


def zone_view():
    """The zone's lamp on a post beside one corner, under a cap hinged at its front edge that swings open."""
    post = box("Post", (LAMP_AT, 0.7, LAMP_AT), (0.25, 1.4, 0.25), color=COLORS["post"])
    lamp = box("Lamp", (LAMP_AT, 1.575, LAMP_AT), (0.5, 0.35, 0.5), color=COLORS["lamp"])
    lid = box("Lid", (0, 0.05, 0.3), (0.65, 0.1, 0.65), color=COLORS["cap"])
    for part in (post, lamp, lid):
        part["components"] = part["components"][1:]  # drawn only: no collider
    cap = obj("Cap", (LAMP_AT, 1.75, LAMP_AT - 0.325), children=[lid])
    return obj("View", (0, 0, 0), [{"type": "ExtractionZoneView", "lightRenderer": {"ref": "Lamp", "component": "MeshRenderer"},
                                    "cap": {"ref": "Cap"}}], [post, lamp, cap])


def walls(size):
    half = size / 2
    return [box("North", (0, WALL_HEIGHT / 2, half), (size, WALL_HEIGHT, WALL_THICKNESS)),
            box("South", (0, WALL_HEIGHT / 2, -half), (size, WALL_HEIGHT, WALL_THICKNESS)),
            box("East", (half, WALL_HEIGHT / 2, 0), (WALL_THICKNESS, WALL_HEIGHT, size)),
            box("West", (-half, WALL_HEIGHT / 2, 0), (WALL_THICKNESS, WALL_HEIGHT, size))]


def raised(name, x, z0, height, width, depth):
    """A platform of the given top height whose ramp starts at (x, z0) and rises towards +z."""
    theta = math.radians(RAMP_ANGLE)
    length = height / math.sin(theta)
    run = length * math.cos(theta)
    ramp_center = (x, height / 2 - math.cos(theta) * RAMP_THICKNESS / 2, z0 + run / 2 + math.sin(theta) * RAMP_THICKNESS / 2)
    color = COLORS["platform"]
    return [box(name + "Ramp", ramp_center, (3.0, RAMP_THICKNESS, round(length, 4)), euler=(-RAMP_ANGLE, 0, 0), color=color),
            box(name, (x, height / 2, z0 + run + depth / 2), (width, height, depth), color=color)], (x, height, z0 + run + depth / 2)


def placements(prefix, kind, points, extra=None):
    return [obj(f"{prefix}_{index}", point,
                [dict({"type": kind, "id": identifier, "weight": weight}, **(extra or {}))])
            for index, (identifier, weight, point) in enumerate(points)]


def give_idle(mob, idle):
    """What the mob of a placement does without a target: ("patrol", local points), ("circle", radius),
    ("rectangle", (x size, z size)) or ("anywhere",)."""
    genref = mob["components"][0]
    kind = idle[0]
    if kind == "patrol":
        points = [obj(f"Point_{index}", (x, 0, z)) for index, (x, z) in enumerate(idle[1])]
        route = obj("Route", (0, 0, 0), [{"type": "PatrolRoute", "points": [{"ref": point["name"]} for point in points]}],
                    points)
        mob["children"] = mob.get("children", []) + [route]
        genref.update({"idleBehaviour": 3, "patrolRoute": {"ref": "Route", "component": "PatrolRoute"},
                       "patrolStartingIndex": 0})
    elif kind in ("circle", "rectangle"):
        shape = {"shape": 1, "circleRadius": idle[1]} if kind == "circle" else {"shape": 0, "rectangleSize": list(idle[1])}
        mob["children"] = mob.get("children", []) + [obj("Bounds", (0, 0, 0), [dict({"type": "WanderingBounds"}, **shape)])]
        genref.update({"idleBehaviour": 2, "wanderingBounds": [{"ref": "Bounds", "component": "WanderingBounds"}]})
    else:
        genref["idleBehaviour"] = 1


def group(name, range_, children):
    refs = [{"ref": child["name"]} for child in children]
    return obj(name, (0, 0, 0), [{"type": "GenrefGroup", "typeName": name, "range": list(range_), "genrefs": refs}],
               children)


def scene(spec):
    size = spec["size"]
    statics = [obj("Sun", (0, 10, 0), [{"type": "Light", "intensity": 1.1}], euler=(55, 30, 0)),
               box("Floor", (0, -0.5, 0), (size, 1.0, size), layer=TERRAIN, color=spec["floor"])] + walls(size)
    statics += [box(f"Wall_{index}", (x, WALL_HEIGHT / 2, z), (w, WALL_HEIGHT, d))
                for index, (x, z, w, d) in enumerate(spec["walls"])]
    tops = []
    for index, (x, z0, height, width, depth) in enumerate(spec["platforms"]):
        boxes, top = raised(f"Platform_{index}", x, z0, height, width, depth)
        statics += boxes
        tops.append(top)

    zones = []
    for index, (key, point) in enumerate(spec["extractions"]):
        point = tops[point] if isinstance(point, int) else point
        zone = obj(f"Extraction_{index}", point,
                   [{"type": "ExtractionZoneGenref", "id": 100 + index, "weight": 1, "nameLocalizationKey": key,
                     "shape": {"ref": "Shape"}, "view": {"ref": "View", "component": "ExtractionZoneView"}}],
                   [obj("Shape", (0, 1.5, 0), [{"type": "BoxCollider", "isTrigger": True, "size": [4, 3, 4]},
                                               {"type": "ColliderTriggerEvents"}]),
                    obj("Marker", (0, 0.03, 0), renderer("Cube", COLORS["zone"])), zone_view()])
        zone["children"][1]["transform"]["scale"] = [4, 0.06, 4]
        zones.append(zone)
    extraction_group = group("ExtractionZones", spec["extractionRange"], zones)

    spawns = []
    for index, (x, z, exits) in enumerate(spec["spawns"]):
        refs = [{"ref": f"/ExtractionZones/Extraction_{exit}", "component": "ExtractionZoneGenref"} for exit in exits]
        spawns.append(obj(f"Spawn_{index}", (x, 0, z), [{"type": "UnitSpawnPoint", "AvailableExtractionPoints": refs}]))

    stashes = []
    for index, (x, z) in enumerate(spec["loot"]):
        kind, color = STASH_KINDS[index % len(STASH_KINDS)]
        body = obj("Box", (0, 0.35, 0), renderer("Cube", COLORS[color]))
        body["transform"]["scale"] = [0.9, 0.7, 0.6]
        crate = obj("Crate", (0, 0, 0), [{"type": "LootableIndicator", "radius": 0.8}], [body])
        stashes.append(obj(f"Stash_{index}", (x, 0, z),
                           [{"type": "StashGenref", "id": index, "weight": 1 + index % 3, "lootableDefId": kind,
                             "visuals": {"ref": "Crate"}}], [crate]))
    loot = group("Loot", spec["lootRange"], stashes)
    configs = [{"UnitId": unit, "Weight": weight, "lootChance": chance, "lootableDefId": lootable}
               for unit, weight, chance, lootable in spec["mobs"]]
    mobs = placements("Monster", "NPCGenref",
                      [(50 + index, 1, (x, 0, z)) for index, (x, z) in enumerate(spec["monsters"])],
                      {"NpcGenConfigs": configs})
    for mob, idle in zip(mobs, spec.get("idle", [])):
        give_idle(mob, idle)
    monsters = group("Monsters", spec["monsterRange"], mobs)

    dangers = []
    for index, (x, z, radius) in enumerate(spec["dangers"]):
        volumes = [obj(name, (0, 1.5, 0), [{"type": "BoxCollider", "isTrigger": True, "size": [size, 3, size]},
                                            {"type": "ColliderTriggerEvents"}])
                   for name, size in (("Interior", 2 * radius), ("Exterior", 2 * radius + 2))]
        marker = obj("Marker", (0, 0.02, 0), renderer("Cube", COLORS["danger"]))
        marker["transform"]["scale"] = [2 * radius, 0.04, 2 * radius]
        dangers.append(obj(f"DangerZone_{index}", (x, 0, z),
                           [{"type": "DangerZone", "interiorTrigger": {"ref": "Interior"}, "exteriorTrigger": {"ref": "Exterior"}}],
                           volumes + [marker]))

    bushes = []
    for index, (x, z, width, depth) in enumerate(spec["bushes"]):
        leaves = obj("Leaves", (0, 0, 0), renderer("Cube", COLORS["bush"]))
        leaves["transform"]["scale"] = [width, 1.2, depth]
        bushes.append(obj(f"Bush_{index}", (x, 0.6, z),
                          [{"type": "BoxCollider", "isTrigger": True, "size": [width, 1.2, depth]}, {"type": "Bush"},
                           {"type": "BushAnimation", "renderers": [{"ref": "Leaves", "component": "MeshRenderer"}]}],
                          [leaves], layer=BUSH_LAYER))

    # Bots explore the map from stash to stash: one node per stash placement, joined in a ring.
    stash_points = [{"ref": f"/Loot/{stash['name']}"} for stash in stashes]
    graph = obj("NavigationGraph", (0, 0, 0), [{
        "type": "NavigationGraph",
        "nodes": [{"point": point, "sphereRadius": 4} for point in stash_points],
        "connections": [{"pointA": point, "pointB": stash_points[(index + 1) % len(stash_points)]}
                        for index, point in enumerate(stash_points)],
    }])
    manager = obj("MapManager", (0, 0, 0), [{
        "type": "MapManager",
        "mapCamera": {"ref": "MapCamera"},
        "spawns": [{"ref": f"/SpawnPoints/{spawn['name']}", "component": "UnitSpawnPoint"} for spawn in spawns],
        "dangerZones": [{"ref": f"/DangerZones/{zone['name']}", "component": "DangerZone"} for zone in dangers],
        "lootGroups": [{"ref": "/Loot", "component": "GenrefGroup"}],
        "monsterGroups": [{"ref": "/Monsters", "component": "GenrefGroup"}],
        "extractionZonesGroups": [{"ref": "/ExtractionZones", "component": "GenrefGroup"}],
        "exterminationTime": spec["exterminationTime"],
    }, {"type": "MapNavMesh"}], [
        obj("MapCamera", (0, size, 0), [{"type": "Camera", "orthographic": True, "orthographicSize": size / 2}],
            euler=(90, 0, 0)),
    ])
    environment = []
    if spec.get("traps"):
        traps = []
        for index, (x, z, noise_type) in enumerate(spec["traps"]):
            rubbish = obj("Rubbish", (0, 0.08, 0), renderer("Cube", COLORS["rubbish"]), euler=(0, 20, 0))
            rubbish["transform"]["scale"] = [0.5, 0.16, 0.3]
            traps.append(obj(f"Trash_{index}", (x, 0, z),
                             [{"type": "TrashGenref", "id": 100 + index, "weight": 1, "noiseType": noise_type,
                               "triggerRadius": 0.8}], [rubbish]))
        environment = [obj("Environment", (0, 0, 0),
                           [{"type": "EnvironmentManager",
                             "noiseTrapGroups": [{"ref": "NoiseTraps", "component": "GenrefGroup"}]}],
                           [group("NoiseTraps", spec["trapRange"], traps)])]
    containers = obj("LootContainers", (0, 0, 0), [{"type": "LootContainersManager"}, {"type": "StashManager"},
                                                   {"type": "PlayerStorages"}, {"type": "BagsManager"}])
    return {"objects": [manager, raid_end(spec.get("fakeExtermination", False)), containers,
                        obj("Level", (0, 0, 0), children=statics), obj("SpawnPoints", (0, 0, 0), children=spawns),
                        obj("DangerZones", (0, 0, 0), children=dangers), obj("Bushes", (0, 0, 0), children=bushes),
                        loot, monsters, extraction_group] + environment + [graph]}


def footprints(objects, offset=(0.0, 0.0, 0.0)):
    """(top height, x0, z0, x1, z1, colour) of every drawn cube under objects, seen from above; a pitched box
    covers its tilted depth and a yawed one is taken as unturned."""
    found = []
    for entry in objects:
        transform = entry["transform"]
        position = [o + p for o, p in zip(offset, transform["position"])]
        materials = [c for c in entry.get("components", []) if c["type"] == "MeshRenderer"]
        if materials:
            sx, sy, sz = transform["scale"]
            pitch = math.radians(transform["euler"][0])
            depth = abs(sz * math.cos(pitch)) + abs(sy * math.sin(pitch))
            top = position[1] + abs(sy * math.cos(pitch)) / 2 + abs(sz * math.sin(pitch)) / 2
            color = materials[0]["materials"][0]["color"]
            found.append((top, position[0] - sx / 2, position[2] - depth / 2, position[0] + sx / 2,
                          position[2] + depth / 2, color))
        found += footprints(entry.get("children", []), position)
    return found


def map_camera_view(map_scene):
    """(x, z, half side) of the square the top-down map camera of the scene's map manager frames."""
    manager = next(entry for entry in map_scene["objects"] if entry["name"] == "MapManager")
    camera = next(entry for entry in manager["children"] if entry["name"] == "MapCamera")
    position = camera["transform"]["position"]
    return position[0], position[2], camera["components"][0]["orthographicSize"]


def layout(map_scene):
    """The layout picture's rows (RGBA, from the top): the scene's boxes from above, lower ones first, on the
    backdrop, over the square of the map camera's height seen from its centre (screen up is world +z)."""
    cx, cz, half = map_camera_view(map_scene)
    scale = LAYOUT_PIXELS / (2 * half)
    rows = [[LAYOUT_BACKGROUND] * LAYOUT_PIXELS for _ in range(LAYOUT_PIXELS)]
    for _, x0, z0, x1, z1, color in sorted(footprints(map_scene["objects"]), key=lambda found: found[0]):
        rgba = tuple(int(color[i:i + 2], 16) for i in (1, 3, 5)) + (255,)
        columns = range(max(0, round((x0 - cx + half) * scale)), min(LAYOUT_PIXELS, round((x1 - cx + half) * scale)))
        for row in range(max(0, round((cz + half - z1) * scale)), min(LAYOUT_PIXELS, round((cz + half - z0) * scale))):
            for column in columns:
                rows[row][column] = rgba
    return rows


def write_layouts(names):
    """The layouts of the shipped scenes of names, in sheet order."""
    width = LAYOUT_PIXELS * len(names)
    image = [[] for _ in range(LAYOUT_PIXELS)]
    sheet = []
    for index, name in enumerate(names):
        map_scene = json.loads((DATA / "Scenes" / f"{name}.json").read_text())
        for row, pixels in zip(image, layout(map_scene)):
            row += pixels
        sheet.append({"name": f"map_layout_{name.lower()}",
                      "rect": [index * LAYOUT_PIXELS, 0, LAYOUT_PIXELS, LAYOUT_PIXELS]})
    write_png(DATA / "Sprites" / "MapLayouts.png", width, LAYOUT_PIXELS, image)
    (DATA / "Sprites" / "MapLayouts.json").write_text(json.dumps({"sprites": sheet}, indent=1) + "\n",
                                                      encoding="utf-8")
    print("Sprites/MapLayouts.png")


def stage(span, key, color, play_out):
    return {"span": list(span), "textKey": key, "color": color, "fontSize": 64, "scalePeriod": 1.0, "maxScale": 1.2,
            "playIn": True, "resetColor": True, "playOut": play_out}


def curve(*points):
    return [{"time": time, "value": value} for time, value in points]


def raid_end(fake):
    """The way out of the raid and its end: the extraction manager and the extermination countdown."""
    return obj("RaidEnd", (0, 0, 0), [{"type": "ExtractionManager"}, {
        "type": "ExterminationManager",
        "warningSettings": stage((60, 120), "Gameplay/ExterminationWarning", "#FFD24AFF", True),
        "dangerSettings": stage((30, 60), "Gameplay/ExterminationDanger", "#FF8A30FF", True),
        "fatalSettings": stage((0, 30), "Gameplay/ExterminationFatal", "#FF3B30FF", False),
        "cancelSettings": stage((0, 30), "Gameplay/ExterminationCancel", "#7FD1FFFF", False),
        "startTimeLeft_Prepare": 8, "duration_Prepare": 7,
        "camShakeAmplitudeCurve_Prepare": curve((0, 0), (1, 1)), "cameShakeMaxAmplitude_Prepare": 0.3,
        "cameraShakeFrequencyCurve_Prepare": curve((0, 0.5), (1, 1)), "camShakeMaxFrequency_Prepare": 12,
        "postExposureCurve_Prepare": curve((0, 0), (1, 1)), "postExposureMin_Prepare": 0, "postExposureMax_Prepare": 1,
        "startTimeLeft_Explosion": 1, "duration_Explosion": 2,
        "camShakeAmplitudeCurve_Explosion": curve((0, 1), (1, 0)), "cameShakeMaxAmplitude_Explosion": 1,
        "cameraShakeFrequencyCurve_Explosion": curve((0, 1), (1, 0.5)), "camShakeMaxFrequency_Explosion": 20,
        "postExposureCurve_Explosion": curve((0, 1), (1, 1)), "postExposureMin_Explosion": 1,
        "postExposureMax_Explosion": 4, "fader_Explosion": curve((0, 0), (0.5, 1), (1, 1)),
        "duration_CancelExplosion": 1.5, "camShakeAmplitudeCurve_CancelExplosion": curve((0, 1), (1, 0)),
        "cameraShakeFrequencyCurve_CancelExplosion": curve((0, 1), (1, 0)),
        "postExposureCurve_CancelExplosion": curve((0, 1), (1, 0)),
        "isFake": fake,
    }])


def ring(count, radius, exits, phase=0.0):
    """count spawn points on a circle, the first at phase degrees from +x."""
    angles = [math.radians(phase) + 2 * math.pi * i / count for i in range(count)]
    return [(round(radius * math.cos(a), 2), round(radius * math.sin(a), 2), exits) for a in angles]


MAPS = {
    "Tutorial": {
        "size": 40, "exterminationTime": 600, "floor": "#6E7F5AFF", "fakeExtermination": True,
        "walls": [(0, 6, 16, 0.5), (-8, -6, 0.5, 10)],
        "platforms": [(10, 4, 1.5, 8, 6)],
        "extractions": [("map_tutorial_exit", 0)],
        "extractionRange": (1, 1),
        "spawns": ring(6, 12, [0]),
        "loot": [(-14, 14), (14, -14), (-4, -12)], "lootRange": (3, 3),
        "monsters": [(0, 14), (-14, 0)], "monsterRange": (1, 2),
        "mobs": [("Unit_Zombie", 1, 0.5, "Lootable_Box")],
        "dangers": [(-12, 12, 3)],
        "bushes": [(-12, -2, 3, 2)],
    },
    "Outskirts": {
        "size": 80, "exterminationTime": 300, "floor": "#6B7A4CFF",
        "walls": [(-15, 10, 20, 0.5), (15, -10, 20, 0.5), (0, 25, 0.5, 20), (-25, -20, 0.5, 16), (25, 20, 0.5, 16)],
        "platforms": [(-20, 20, 2.0, 10, 8), (22, -32, 1.5, 10, 6)],
        "extractions": [("map_outskirts_exit_hill", 0), ("map_outskirts_exit_road", (30, 0, 30)),
                        ("map_outskirts_exit_farm", 1), ("map_outskirts_exit_river", (-32, 0, -32))],
        "extractionRange": (2, 3),
        "spawns": ring(8, 18, [0, 1, 2, 3], phase=22.5),
        "loot": [(-30, 5), (30, -5), (5, 30), (-5, -30), (10, 10), (-10, -10), (0, 0), (20, 25)], "lootRange": (4, 6),
        "monsters": [(-25, 30), (25, -25), (0, -20), (-30, -5), (30, 10)], "monsterRange": (2, 4),
        "idle": [("patrol", [(0, 0), (25, -30)]), ("anywhere",), ("anywhere",), ("anywhere",),
                 ("patrol", [(0, 0), (-30, -10)])],
        "mobs": [("Unit_Zombie", 3, 0.5, "Lootable_Box"), ("Unit_Bandit", 1, 0.8, "Lootable_MilitaryCrate")],
        "dangers": [(0, -30, 4), (-30, 20, 3)],
        "bushes": [(-8, 12, 4, 2), (12, -16, 3, 3), (32, -18, 2, 5)],
        # Noise traps: rubbish of glass (8), cans (16) or plastic (32) that a step sets off.
        "traps": [(-10, -10, 8), (12, -8, 16), (-6, 14, 32), (8, 12, 8), (0, -15, 16), (-15, 3, 32)],
        "trapRange": (3, 4),
    },
    "Factory": {
        "size": 60, "exterminationTime": 360, "floor": "#5E5E62FF",
        "walls": [(-10, 0, 0.5, 30), (10, 0, 0.5, 30), (0, 18, 20, 0.5), (0, -18, 20, 0.5), (-20, 10, 12, 0.5),
                  (20, -10, 12, 0.5)],
        "platforms": [(0, -5, 2.5, 8, 8), (-22, -24, 1.5, 8, 6)],
        "extractions": [("map_factory_exit_roof", 0), ("map_factory_exit_gate", (24, 0, 24)),
                        ("map_factory_exit_yard", 1)],
        "extractionRange": (1, 2),
        "spawns": ring(8, 22, [0, 1, 2]),
        "loot": [(-15, 15), (15, -15), (0, 0), (-25, 0), (25, 0), (5, 22)], "lootRange": (3, 5),
        "monsters": [(-15, -15), (15, 15), (0, 24), (0, -24)], "monsterRange": (2, 3),
        "idle": [("patrol", [(0, 0), (0, 6)]), ("circle", 4), ("anywhere",), ("rectangle", (8, 3))],
        "mobs": [("Unit_Mutant", 1, 0.8, "Lootable_MilitaryCrate"), ("Unit_Bandit", 2, 0.8, "Lootable_MilitaryCrate")],
        "dangers": [(15, 5, 3), (-15, -5, 3)],
        "bushes": [(-5, 10, 3, 2), (24, 8, 2, 4)],
    },
}


def main():
    rows = json.loads((DATA / "Definitions" / "Maps.json").read_text())
    names = list(dict.fromkeys(row["SceneName"] for row in rows))
    if sys.argv[1:] == ["layouts"]:
        write_layouts(names)
        return
    for name in names:
        text = json.dumps(scene(MAPS[name]), indent="\t") + "\n"
        (DATA / "Scenes" / f"{name}.json").write_text(text)
        print(f"Scenes/{name}.json")


if __name__ == "__main__":
    main()

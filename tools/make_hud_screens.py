#!/usr/bin/env python3
"""Writes the raid HUD's screen templates into data/Screens/: flat shapes and atlas glyphs, laid out on the
1920x1080 reference canvas.

ControlsOverlay: the movement stick (a joystick that jumps to the finger), the shooting stick (aim and fire), the
melee, reload and squat buttons, the ammunition read-out, the map button (the map shows while it is held), the
settings button, the aid-kit button with its healing bar and the slot that buys one more, and the damage
indication (the side of a hit, low health).
HUDMarkersOverlay: the world markers' display with one widget pool per marker kind; the widget templates go to
data/Prefabs/HUDMarkers/ (dark plates and outlines keep them readable over the olive floor).
ObjectivesOverlay: on the upper left the extermination timer and the extraction zones' list, at the top centre the
time left to extract, the danger-zone sign and the extraction hint (clear of the map and settings buttons).
GameplayNotificationsOverlay: the column of error messages below the top centre (idle messages wait outside it); its
message template goes to data/Prefabs/UI/.
MapOverlay: the map's layout picture over the screen's height, its name, the hero's and the extraction zones' map
markers (their widget templates in data/Prefabs/UI/) and the button that closes it.
SummaryOverlay: the raid's end on a panel over the dimmed view: the outcome between two bars of its colour, who
killed the hero with what, the raid's statistics and the leave button. SpectatorOverlay: an empty screen.
Run from anywhere: python3 tools/make_hud_screens.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCREENS = ROOT / "data" / "Screens"
MARKERS = ROOT / "data" / "Prefabs" / "HUDMarkers"
PREFABS = ROOT / "data" / "Prefabs" / "UI"
# The map action's gamepad control, which the map screen's close button presses.
MAP_CONTROL = "<Gamepad>/dpad/up"

WHITE = "#FFFFFFFF"


def rect(anchor, position, size, pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(position),
            "sizeDelta": list(size), "pivot": list(pivot)}


def stretched():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0],
            "pivot": [0.5, 0.5]}


def node(name, layout, components=(), children=(), active=True):
    made = {"name": name, "rect": layout, "components": list(components), "children": list(children)}
    if not active:
        made["active"] = False
    return made


def ref(path, component=None):
    reference = {"ref": path}
    if component:
        reference["component"] = component
    return reference


def sprite(name, color, raycast=False):
    """An image drawn with the atlas sprite of that name, tinted."""
    return [{"type": "Image", "color": color, "raycastTarget": raycast},
            {"type": "SpriteImageLoader", "spriteName": name}]


def glyph(name, size, color=WHITE, position=(0, 0)):
    return node("Icon", rect((0.5, 0.5), position, (size, size)), sprite(name, color))


def text(size, color, alignment):
    return {"type": "Text", "fontSize": size, "alignment": alignment, "color": color, "raycastTarget": False}


def button(name, position, control, icon, extra=(), children=()):
    """A round on-screen button on the lower right that presses a gamepad control."""
    return node(name, rect((1, 0), position, (132, 132)),
                sprite("hud_disc", "#10182080", raycast=True) +
                [{"type": "OnScreenButton", "controlPath": control}] + list(extra),
                [node("Ring", stretched(), sprite("hud_ring", "#FFFFFF90"))] + list(children) +
                ([glyph(icon, 76)] if icon else []))


def move_stick():
    # The touch area covers the lower left; the base jumps to the finger and drifts after it.
    return node("MoveStick", rect((0, 0), (330, 300), (600, 560)),
                [{"type": "VoidGraphic", "raycastTarget": True},
                 {"type": "TagTeamJoystick", "controlPath": "<Gamepad>/leftStick", "maxOffsetRadius": 110,
                  "deathZone": 0.1, "joystickContainer": ref("Base"), "handleRoot": ref("Base/Handle"),
                  "moveContainer": True, "disableJoystickWhenInactive": False,
                  "canvasGroup": ref("Base", "CanvasGroup"), "disabledAlpha": 0.55, "overdraftSpeed": 1.0,
                  "animate": True, "bg": ref("Base/BG"), "bgMaxSize": 300,
                  "bgExpandAnimateTime": 0.15, "bgCollapseAnimateTime": 0.2}],
                [node("Base", rect((0.5, 0.5), (0, 0), (220, 220)), [{"type": "CanvasGroup", "alpha": 0.55}],
                      [node("BG", rect((0.5, 0.5), (0, 0), (220, 220)), sprite("hud_disc", "#FFFFFF30")),
                       node("Ring", stretched(), sprite("hud_ring", "#FFFFFFC0")),
                       node("Handle", rect((0.5, 0.5), (0, 0), (96, 96)), sprite("hud_disc", "#FFFFFFE0"))])])


def shoot_stick():
    # Touching it pulls the trigger, dragging aims; a short touch fires at the focused target.
    return node("ShootStick", rect((1, 0), (-320, 300), (420, 420)),
                [{"type": "VoidGraphic", "raycastTarget": True},
                 {"type": "DynamicJoystick", "handleRange": 110},
                 {"type": "OnScreenStick", "controlPath": "<Gamepad>/rightStick",
                  "source": ref("", "DynamicJoystick"), "deadZone": 0.25, "retainInitialPosition": True,
                  "backgroundTransform": ref("Background")},
                 {"type": "OnScreenButton", "controlPath": "<Gamepad>/rightShoulder"},
                 {"type": "OnScreenStickDisplay", "source": ref("", "OnScreenStick"),
                  "controlHandle": True, "pivotTransform": ref("Background"),
                  "handleTransform": ref("Background/Handle"), "backgroundTransform": ref("Background"),
                  "viewCanvas": ref("Background", "CanvasGroup"), "fadeDuration": 0.3, "alphaSpan": [0.5, 1.0],
                  "sizeSpan": [150, 200]}],
                [node("Background", rect((0.5, 0.5), (0, 0), (150, 150)), [{"type": "CanvasGroup", "alpha": 0.5}],
                      [node("Disc", stretched(), sprite("hud_disc", "#D23C28E6")),
                       node("Ring", stretched(), sprite("hud_ring", "#FFFFFFE0")),
                       glyph("hud_fire", 72),
                       node("Handle", rect((0.5, 0.5), (0, 0), (56, 56)), sprite("hud_disc", "#FFFFFFD0"))])])


def reloading():
    # The ammunition read-out is the reload button too.
    return node("Reloading", rect((1, 0), (-320, 585), (340, 110)),
                [{"type": "Image", "color": "#0000004D", "raycastTarget": True},
                 {"type": "OnScreenButton", "controlPath": "<Gamepad>/buttonWest"},
                 {"type": "ControlsReloadingWidget", "backImage": ref("", "Image"),
                  "iconImage": ref("Icon", "Image"), "frameImage": ref("Frame", "Image"),
                  "magazineBar": ref("MagazineBar", "ImageBar"), "reloadBar": ref("ReloadBar", "ImageBar"),
                  "magazineAmmoText": ref("Magazine", "Text"), "totalAmmoText": ref("Total", "Text"),
                  "totalAmmoGraphics": [ref("Total", "Text"), ref("TotalIcon", "Image")]}],
                [node("Frame", rect((0, 0.5), (3, 0), (6, 110)),
                      [{"type": "Image", "color": "#808080FF", "raycastTarget": False}]),
                 node("Icon", rect((0, 0.5), (52, 4), (64, 64)), sprite("hud_ammo", WHITE)),
                 node("Magazine", rect((0, 0.5), (150, 12), (110, 64)), [text(52, WHITE, 5)]),
                 node("TotalIcon", rect((0, 0.5), (226, 12), (40, 40)), sprite("hud_ammo", WHITE)),
                 node("Total", rect((0, 0.5), (288, 12), (80, 50)), [text(34, WHITE, 3)]),
                 bar("MagazineBar", (196, 18), "#F2C14EFF"),
                 bar("ReloadBar", (196, 18), "#5BC0EBFF", active=False)])


def bar(name, position, color, active=True, size=(300, 10), anchor=(0, 0)):
    """A horizontal bar filled from the left."""
    return node(name, rect(anchor, position, size),
                [{"type": "Image", "color": "#00000080", "raycastTarget": False},
                 {"type": "ImageBar", "foregroundImage": ref("Fill", "Image")}],
                [node("Fill", stretched(), [{"type": "Image", "color": color, "raycastTarget": False,
                                            "imageType": 3, "fillMethod": 0, "fillOrigin": 0, "fillAmount": 1.0}])],
                active)


def squat_button():
    return button("SquatButton", (-110, 560), "<Gamepad>/buttonEast", None,
                  [{"type": "SquatWidget", "squattingState": ref("Squatting"), "standState": ref("Standing")}],
                  [node("Standing", rect((0.5, 0.5), (0, 0), (80, 80)), sprite("hud_stand", WHITE)),
                   node("Squatting", rect((0.5, 0.5), (0, 0), (80, 80)), sprite("hud_squat", "#8CE08CFF"),
                        active=False)])


def supply_button():
    """The aid kit: a tap uses one; the count of kits owned and, while one works, its progress."""
    return button("SupplyButton", (-800, 150), "<Gamepad>/buttonNorth", "hud_aidkit",
                  [{"type": "CanvasGroup", "alpha": 0},
                   {"type": "SupplyWidget", "_countText": ref("Count", "Text"),
                    "_progressBar": ref("ProgressBar", "ImageBar"), "_CanvasGroup": ref("", "CanvasGroup")}],
                  [node("Count", rect((1, 0), (-14, 22), (60, 44), (1, 0)), [text(36, WHITE, 5)]),
                   bar("ProgressBar", (0, -14), "#5FC46AFF", False, (110, 10), (0.5, 0))])


def supply_slot():
    """Above the aid kit: the kits owned of the most one may hold; a tap offers to buy one more."""
    return node("SupplySlot", rect((1, 0), (-800, 262), (112, 48)),
                [{"type": "Image", "color": PLATE, "raycastTarget": True}, {"type": "NewButton"},
                 {"type": "SupplySlot", "_button": ref("", "NewButton"), "_countText": ref("Count", "Text")}],
                [node("Count", stretched(), [text(30, WHITE, 4)])])


def healing_progress():
    """A healing bar over the controls, shown only while an aid kit works."""
    return node("HealingProgress", rect((0.5, 0), (0, 330), (360, 18)),
                [{"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
                 {"type": "HealingProgressWidget", "_CanvasGroup": ref("", "CanvasGroup"),
                  "_progressBar": ref("Bar", "ImageBar")}],
                [bar("Bar", (0, 0), "#5FC46AFF", True, (360, 18), (0.5, 0.5))])


def settings_button():
    return node("Settings", rect((1, 1), (-80, -80), (104, 104)),
                sprite("hud_disc", "#10182099", raycast=True) + [{"type": "Button"}],
                [glyph("hud_settings", 72)])


def map_button(name, color, behaviour):
    """The round map button on the upper right, left of the settings button."""
    return node(name, rect((1, 1), (-200, -80), (104, 104)), sprite("hud_disc", color, raycast=True) + [behaviour],
                [glyph("hud_map", 68)])


DAMAGE_RED = "#E0302800"  # alpha 0: the widget fades its images in


def damage_indication():
    """A red tint over the screen for low health and a red bar on each edge and corner for the side of a hit: screen
    up is world +z."""
    sides = [((0, 1), (0.5, 1), (0, 0), (640, 26), (0.5, 1)), ((1, 1), (1, 1), (0, 0), (150, 150), (1, 1)),
             ((1, 0), (1, 0.5), (0, 0), (26, 420), (1, 0.5)), ((1, -1), (1, 0), (0, 0), (150, 150), (1, 0)),
             ((0, -1), (0.5, 0), (0, 0), (640, 26), (0.5, 0)), ((-1, -1), (0, 0), (0, 0), (150, 150), (0, 0)),
             ((-1, 0), (0, 0.5), (0, 0), (26, 420), (0, 0.5)), ((-1, 1), (0, 1), (0, 0), (150, 150), (0, 1))]
    segments = [node("Segment%d" % index, rect(anchor, position, size, pivot),
                     [{"type": "Image", "color": DAMAGE_RED, "raycastTarget": False}])
                for index, (_, anchor, position, size, pivot) in enumerate(sides)]
    configs = [{"axis": list(axis), "span": 22.5, "image": ref("Segment%d" % index, "Image")}
               for index, (axis, *_) in enumerate(sides)]
    low_health = [{"healthPercentageSpan": [0.15, 0.35], "fromAlpha": 0.1, "toAlpha": 0.25, "blinkRate": 1,
                   "soundVolume": 0.6},
                  {"healthPercentageSpan": [0, 0.15], "fromAlpha": 0.2, "toAlpha": 0.4, "blinkRate": 2,
                   "soundVolume": 1}]
    return node("DamageIndication", stretched(),
                [{"type": "DamageIndicationWidget", "commonImage": ref("Common", "Image"),
                  "commonConfigs": low_health, "segmentsConfigs": configs}],
                [node("Common", stretched(), [{"type": "Image", "color": DAMAGE_RED, "raycastTarget": False}])]
                + segments)


def controls_overlay():
    return {"objects": [node("ControlsOverlay", stretched(),
                             [{"type": "ControlsOverlay", "settingsButton": ref("Settings", "Button")}],
                             [damage_indication(), move_stick(), shoot_stick(),
                              button("MeleeButton", (-610, 150), "<Gamepad>/buttonSouth", "hud_melee"),
                              squat_button(), reloading(), supply_button(), supply_slot(), healing_progress(),
                              map_button("MapButton", "#10182099",
                                         {"type": "MapShowButton", "overlay": ref("../Map", "MapOverlay")}),
                              settings_button(), map_panel("Map", active=False)])]}


def pool(kind, template):
    return {"type": kind, "capacity": 8, "container": ref(""), "objectTemplate": {"res": template}}


def map_panel(name, children=(), active=True):
    """The map's name and layout picture over the screen's height with the hero's and the extraction zones' markers.

    The map camera frames a square of the map from above, screen up along world +z, over the screen's height: the
    layout picture is that square (the canvas is always 1080 high) and the markers share the screen's rect.
    """
    markers = node("Markers", stretched(),
                   [{"type": "MapMarkersDisplay", "displayTransform": ref(""),
                     "extractionWidgetPool": ref("Pools", "ExtractionMapMarkerWidgetPool"),
                     "heroesWidgetPool": ref("Pools", "HeroMapMarkerWidgetPool")}],
                   [node("Pools", rect((0, 0), (0, 0), (0, 0)),
                         [pool("HeroMapMarkerWidgetPool", "Prefabs/UI/HeroMapMarker"),
                          pool("ExtractionMapMarkerWidgetPool", "Prefabs/UI/ExtractionMapMarker")])])
    return node(name, stretched(),
                [{"type": "Image", "color": "#0A0E10F0", "raycastTarget": True},
                 {"type": "MapOverlay", "nameText": ref("Name", "Text"), "layoutImage": ref("Layout", "Image")}],
                [node("Layout", rect((0.5, 0.5), (0, 0), (1080, 1080)),
                      [{"type": "Image", "color": WHITE, "raycastTarget": False}]),
                 markers,
                 node("Name", rect((0, 1), (40, -40), (520, 70), pivot=(0, 1)), [text(48, WHITE, 0)])] + list(children),
                active=active)


def map_overlay():
    """The map screen the map action switches with the controls; its button presses the map action again."""
    close = map_button("CloseButton", "#2F6FB0E6", {"type": "OnScreenButton", "controlPath": MAP_CONTROL})
    return {"objects": [map_panel("MapOverlay", [close])]}


def hero_map_marker():
    return {"objects": [node("HeroMapMarker", rect((0, 0), (0, 0), (64, 64)),
                             [{"type": "HeroMapMarkerWidget", "facingPivot": ref("Facing")}],
                             [node("Facing", stretched(), [], [node("Arrow", stretched(), sprite("hud_arrow", WHITE))]),
                              node("Dot", rect((0.5, 0.5), (0, 0), (22, 22)), sprite("hud_disc", "#3C9BFFFF"))])]}


def extraction_map_marker():
    return {"objects": [node("ExtractionMapMarker", rect((0, 0), (0, 0), (240, 40)),
                             [{"type": "ExtractionMapMarkerWidget", "nameText": ref("Name", "Text")}],
                             [node("Ring", rect((0.5, 0.5), (0, 0), (44, 44)), sprite("hud_ring", "#FFD24AFF")),
                              node("Name", rect((0.5, 0.5), (0, -44), (240, 40)), [text(28, WHITE, 4)])])]}


def write(path, document):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(document, indent=1) + "\n", encoding="utf-8")
    print("wrote", path.relative_to(ROOT))


PLATE = "#101820B0"


def label(name, position, size, font, color, alignment=4):
    return node(name, rect((0.5, 0.5), position, size), [text(font, color, alignment) | {"richText": False}])


def gradient(first, second):
    return {"mode": "Blend", "colorKeys": [{"color": first, "time": 0}, {"color": second, "time": 1}],
            "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 1, "time": 1}]}


def curve(*points):
    return [{"time": t, "value": v, "inTangent": 0, "outTangent": 0} for t, v in points]


def compass_arrow(color):
    """An arrow on a pivot at the widget's centre, pointing up before the pivot turns it toward the target."""
    return node("ArrowPivot", rect((0.5, 0.5), (0, 0), (0, 0)), [],
                [node("Arrow", rect((0.5, 0.5), (0, 46), (28, 28)), sprite("hud_arrow", color))], active=False)


def local_hero_widget():
    return node("LocalHeroMarker", rect((0, 0), (0, 0), (180, 64), (0.5, 0)),
                [{"type": "LocalHeroHUDMarkerWidget", "nameLabel": ref("Name", "Text"),
                  "healthBar": ref("HealthBar", "ImageBar"), "armorBar": ref("ArmorBar", "ImageBar"),
                  "magazineBar": ref("MagazineBar", "ImageBar")}],
                [node("Plate", rect((0.5, 0), (0, 22), (132, 34)),
                      [{"type": "Image", "color": PLATE, "raycastTarget": False}]),
                 label("Name", (0, 20), (180, 28), 22, WHITE),
                 bar("HealthBar", (0, 28), "#5FC46AFF", size=(120, 8), anchor=(0.5, 0)),
                 bar("ArmorBar", (0, 18), "#5BC0EBFF", size=(120, 6), anchor=(0.5, 0)),
                 bar("MagazineBar", (0, 10), "#F2C14EFF", size=(120, 4), anchor=(0.5, 0))])


def other_hero_widget():
    return node("OtherHeroMarker", rect((0, 0), (0, 0), (180, 32), (0.5, 0)),
                [{"type": "OtherHeroHUDMarkerWidget", "nameLabel": ref("Name", "Text")}],
                [node("Plate", rect((0.5, 0.5), (0, 0), (132, 28)),
                      [{"type": "Image", "color": PLATE, "raycastTarget": False}]),
                 label("Name", (0, 0), (180, 28), 20, "#FFB4A0FF")])


def mob_widget():
    return node("MobMarker", rect((0, 0), (0, 0), (100, 12), (0.5, 0)),
                [{"type": "CanvasGroup", "alpha": 0},
                 {"type": "MobHUDMarkerWidget", "graphicsGroup": ref("", "CanvasGroup"),
                  "healthBar": ref("HealthBar", "ImageBar")}],
                [bar("HealthBar", (0, 6), "#E05A4AFF", size=(96, 8), anchor=(0.5, 0))])


def attention_widget():
    return node("AttentionMarker", rect((0, 0), (0, 0), (48, 56), (0.5, 0)),
                [{"type": "CanvasGroup", "alpha": 1},
                 {"type": "AttentionMarkerWidget", "icon": ref("Icon", "Text"), "canvasGroup": ref("", "CanvasGroup"),
                  "red": "#F04030FF", "yellow": "#FFD23CFF", "animationDuration": 0.25,
                  "scaleAnimationCurve": curve((0, 1.6), (1, 1)), "alphaAnimationCurve": curve((0, 0), (1, 1))}],
                [node("Back", rect((0.5, 0.5), (0, 0), (48, 48)), sprite("hud_disc", PLATE)),
                 label("Icon", (0, 0), (48, 56), 44, "#FFD23CFF")])


def noise_widget():
    return node("NoiseMarker", rect((0, 0), (0, 0), (72, 72)),
                [{"type": "CanvasGroup", "alpha": 1},
                 {"type": "NoiseHUDMarkerWidget", "iconImage": ref("Icon", "Image"),
                  "wavesImage": ref("Waves", "Image"), "arrowPivot": ref("ArrowPivot"),
                  "graphics": [ref("Icon", "Image"), ref("Waves", "Image"), ref("ArrowPivot/Arrow", "Image")],
                  "canvasGroup": ref("", "CanvasGroup"), "scaleAnimation": curve((0, 0.4), (0.3, 1.15), (1, 1)),
                  "alphaAnimation": curve((0, 1), (1, 0))}],
                [node("Back", rect((0.5, 0.5), (0, 0), (52, 52)), sprite("hud_disc", PLATE)),
                 node("Waves", rect((0.5, 0.5), (0, 0), (64, 64)), sprite("hud_ring", WHITE)),
                 node("Icon", rect((0.5, 0.5), (0, 0), (40, 40)), sprite("hud_noise", WHITE)),
                 compass_arrow(WHITE)])


def extraction_widget():
    return node("ExtractionMarker", rect((0, 0), (0, 0), (64, 64), (0.5, 0.1)),
                [{"type": "ExtractionMarkerWidget", "pinPivot": ref("ArrowPivot"),
                  "graphics": [ref("Pin", "Image"), ref("ArrowPivot/Arrow", "Image")],
                  "compassDirectionObjects": [ref("ArrowPivot")], "activeColor": "#5FE08CFF",
                  "contestedByEnemyColor": gradient("#E05A4AFF", "#FFB0A0FF"),
                  "contestedByPlayerColor": gradient("#5FE08CFF", "#E8FFF0FF"), "contestedBlinkDuration": 0.5}],
                [node("Outline", rect((0.5, 0.5), (0, 0), (64, 64)), sprite("hud_pin", "#101820E0")),
                 node("Pin", rect((0.5, 0.5), (0, 0), (56, 56)), sprite("hud_pin", "#5FE08CFF")),
                 compass_arrow("#5FE08CFF")])


def objective_widget():
    return node("ObjectiveMarker", rect((0, 0), (0, 0), (64, 64), (0.5, 0.1)),
                [{"type": "ObjectiveMarkerWidget", "pinPivot": ref("ArrowPivot"), "hintText": ref("Hint", "Text")}],
                [node("Pin", rect((0.5, 0.5), (0, 0), (56, 56)), sprite("hud_pin", "#F2C14EFF")),
                 label("Hint", (0, 48), (320, 30), 22, WHITE),
                 compass_arrow("#F2C14EFF")])


def floating_text_widget():
    """The text on a pivot that rises and scales, inside a pivot that shakes; the designs pick the material."""
    return node("FloatingTextMarker", rect((0, 0), (0, 0), (200, 40)),
                [{"type": "FloatingTextHUDMarkerWidget", "transformPivot": ref("TransformPivot"),
                  "shakePivot": ref("TransformPivot/ShakePivot"),
                  "textField": ref("TransformPivot/ShakePivot/Text", "Text"),
                  "usualMaterial": "FloatingTextUsual", "outlineMaterial": "FloatingTextOutline"}],
                [node("TransformPivot", rect((0.5, 0.5), (0, 0), (200, 40)), [],
                      [node("ShakePivot", rect((0.5, 0.5), (0, 0), (200, 40)), [],
                            [label("Text", (0, 0), (200, 40), 26, WHITE)])])])


MARKER_WIDGETS = {
    "floatingTextsWidgetsPool": ("FloatingText", floating_text_widget),
    "localHeroesWidgetsPool": ("LocalHero", local_hero_widget),
    "otherHeroesWidgetsPool": ("OtherHero", other_hero_widget),
    "mobsWidgetsPool": ("Mob", mob_widget),
    "noiseWidgetsPool": ("Noise", noise_widget),
    "extractionWidgetsPool": ("Extraction", extraction_widget),
    "attentionWidgetsPool": ("Attention", attention_widget),
    "objectivesWidgetsPool": ("Objective", objective_widget),
}


def hud_markers_overlay():
    pools = [node(name + "Pool", rect((0, 0), (0, 0), (0, 0)),
                  [pool("HUDMarkerWidgetPool", "Prefabs/HUDMarkers/" + name)])
             for name, _ in MARKER_WIDGETS.values()]
    # Edge markers keep clear of the screen's border and, at the top, of the map and settings buttons.
    display = {"type": "HUDMarkersDisplay", "displayTransform": ref("Display"),
               "compassPadding": {"left": 60, "right": 60, "top": 140, "bottom": 60}}
    display.update({field: ref("Pools/" + name + "Pool", "HUDMarkerWidgetPool")
                    for field, (name, _) in MARKER_WIDGETS.items()})
    return {"objects": [node("HUDMarkersOverlay", stretched(),
                             [{"type": "CanvasGroup", "alpha": 1, "interactable": False, "blocksRaycasts": False},
                              {"type": "HUDMarkersOverlay"}, display],
                             [node("Display", stretched()), node("Pools", stretched(), [], pools, active=False)])]}



ZONE_ITEMS = 4


def localized(name, layout, key, font, color, alignment=4):
    return node(name, layout, [text(font, color, alignment) | {"richText": False},
                               {"type": "RichTextLocalizer", "key": key}])


def zone_item(index):
    return node("Zone%d" % index, rect((0, 1), (0, -index * 46), (380, 42), pivot=(0, 1)),
                [{"type": "Image", "color": PLATE, "raycastTarget": False},
                 {"type": "ExtractionZoneItem", "nameLabel": ref("Name", "Text"),
                  "warningIcon": ref("Warning", "Image"), "warningOffSprite": "hud_pin",
                  "warningOnSprite": "hud_warning"}],
                [node("Warning", rect((0, 0.5), (24, 0), (30, 30)), sprite("hud_pin", "#FFD24AFF")),
                 node("Name", rect((0, 0.5), (50, 0), (320, 42), pivot=(0, 0.5)),
                      [text(26, WHITE, 3) | {"richText": False}])])


def objectives_overlay():
    timer = node("ExterminationTimer", rect((0, 1), (30, -30), (220, 76), pivot=(0, 1)),
                 [{"type": "Image", "color": PLATE, "raycastTarget": False},
                  {"type": "ExterminationTimerWidget", "valueText": ref("Value", "Text")}],
                 [node("Value", stretched(), [text(52, WHITE, 4) | {"richText": False}])])
    zones = node("ExtractionZones", rect((0, 1), (30, -120), (380, ZONE_ITEMS * 46), pivot=(0, 1)),
                 [{"type": "ExtractionZoneWidget",
                   "items": [ref("Zone%d" % i, "ExtractionZoneItem") for i in range(ZONE_ITEMS)]}],
                 [zone_item(i) for i in range(ZONE_ITEMS)])
    fade = {"enabled": True, "targetType": 0, "targetCanvasGroup": ref("", "CanvasGroup"),
            "canvasAlphaIn": 1, "canvasAlphaOut": 0}
    extracting = node("ExtractionTimer", rect((0.5, 1), (0, -30), (360, 116), pivot=(0.5, 1)),
                      [{"type": "Image", "color": PLATE, "raycastTarget": False},
                       {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
                       {"type": "WidgetAnimator", "fadeModule": fade, "duration": 0.3}],
                      [localized("Caption", rect((0.5, 1), (0, -22), (360, 36)), "Objectives/Extracting", 26,
                                 "#5FE08CFF"),
                       node("Value", rect((0.5, 0), (0, 36), (360, 64)),
                            [text(54, WHITE, 4) | {"richText": False},
                             {"type": "ValueLabel", "label": ref("", "Text"), "valueFormat": "0.0"}])])
    danger = node("DangerZone", rect((0.5, 1), (0, -160), (420, 56), pivot=(0.5, 1)),
                  [{"type": "Image", "color": "#5A1010C0", "raycastTarget": False}],
                  [node("Icon", rect((0, 0.5), (34, 0), (40, 40)), sprite("hud_warning", "#FF5A4AFF")),
                   localized("Label", rect((0.5, 0.5), (24, 0), (340, 56)), "Objectives/DangerZone", 30,
                             "#FF5A4AFF")],
                  active=False)
    hint = node("ExtractionHint", rect((0.5, 1), (0, -230), (900, 64), pivot=(0.5, 1)),
                [{"type": "Image", "color": PLATE, "raycastTarget": False},
                 {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False}],
                [localized("Label", stretched(), "Objectives/ExtractionHint", 30, WHITE)], active=False)
    overlay = {"type": "ObjectivesOverlay", "extractionTimerAnimator": ref("ExtractionTimer", "WidgetAnimator"),
               "extractionTimerLabel": ref("ExtractionTimer/Value", "ValueLabel"),
               "dangerZoneObject": ref("DangerZone"), "extractionHintCanvas": ref("ExtractionHint", "CanvasGroup")}
    return {"objects": [node("ObjectivesOverlay", stretched(),
                             [{"type": "CanvasGroup", "alpha": 1, "interactable": False, "blocksRaycasts": False},
                              overlay],
                             [timer, zones, extracting, danger, hint])]}


def notification_message():
    return {"objects": [node("NotificationMessage", rect((0.5, 1), (0, 0), (900, 52)),
                             [{"type": "Image", "color": "#00000000", "raycastTarget": False},
                              {"type": "LayoutElement", "preferredHeight": 52},
                              {"type": "NotificationMessageWidget", "label": ref("Text", "Text")}],
                             [node("Text", stretched(), [text(32, "#FF6A5AFF", 4) | {"richText": False}])])]}


def notifications_overlay():
    column = node("ErrorMessages", rect((0.5, 1), (0, -310), (900, 3 * 56), pivot=(0.5, 1)),
                  [{"type": "VerticalLayoutGroup", "spacing": 4, "childAlignment": 1,
                    "childControlWidth": True, "childControlHeight": True,
                    "childForceExpandWidth": True, "childForceExpandHeight": False},
                   {"type": "NotificationMessageWidgetPool", "capacity": 4, "container": ref("../IdleMessages"),
                    "disablePooled": True, "objectTemplate": {"res": "Prefabs/UI/NotificationMessage"}}])
    return {"objects": [node("GameplayNotificationsOverlay", stretched(),
                             [{"type": "CanvasGroup", "alpha": 1, "interactable": False, "blocksRaycasts": False},
                              {"type": "GameplayNotificationsOverlay", "errorMessagesLimit": 3,
                               "errorMessagesPool": ref("ErrorMessages", "NotificationMessageWidgetPool")}],
                             [column, node("IdleMessages", rect((0.5, 1), (0, 0), (0, 0)), active=False)])]}


SUMMARY_PANEL = "#101820F0"
SUMMARY_LABEL = "#A9B6C2FF"
SUMMARY_STATISTICS = [("Time", "EndGame/RaidTime", "timeText"), ("Monsters", "EndGame/KilledMonsters", "killedMonstersText"),
                      ("Players", "EndGame/KilledPlayers", "killedPlayersText"), ("Chests", "EndGame/OpenedChests", "chestsText"),
                      ("DamageDealt", "EndGame/DamageDealt", "damageDealtText"),
                      ("DamageReceived", "EndGame/DamageReceived", "damageReceivedText")]


def localized_at(name, position, size, font, color, key, alignment=4):
    """A localised text centred at position, as the summary's labels."""
    return node(name, rect((0.5, 0.5), position, size),
                [text(font, color, alignment), {"type": "LocalizeText", "_key": key}])


def summary_row(name, y, key, value_name="Value", rich=False):
    """A line of the summary: its localised label on the left, its value on the right."""
    return node(name, rect((0.5, 0.5), (0, y), (720, 48)), [],
                [localized_at("Label", (-170, 0), (380, 48), 32, SUMMARY_LABEL, key, alignment=3),
                 node(value_name, rect((0.5, 0.5), (190, 0), (340, 48)),
                      [text(32, WHITE, 5) | {"richText": rich}])])


def summary_overlay():
    statistics = [summary_row(name, -10 - 52 * row, key) for row, (name, key, _) in enumerate(SUMMARY_STATISTICS)]
    fields = {field: ref("Panel/Statistics/" + name + "/Value", "Text") for name, _, field in SUMMARY_STATISTICS}
    leave = node("LeaveButton", rect((0.5, 0), (0, 70), (360, 96)),
                 [{"type": "Image", "color": "#2F6FB0FF", "raycastTarget": True}, {"type": "Button"},
                  {"type": "LeaveButton", "button": ref("", "Button")}],
                 [localized_at("Label", (0, 0), (360, 96), 40, WHITE, "EndGame/Leave")])
    panel = node("Panel", rect((0.5, 0.5), (0, 0), (900, 860)),
                 [{"type": "Image", "color": SUMMARY_PANEL, "raycastTarget": True}],
                 [node("ResultBarLeft", rect((0.5, 1), (-370, -90), (90, 12)), [{"type": "Image", "color": WHITE}]),
                  node("ResultBarRight", rect((0.5, 1), (370, -90), (90, 12)), [{"type": "Image", "color": WHITE}]),
                  node("Result", rect((0.5, 1), (0, -90), (620, 100)), [text(72, WHITE, 4) | {"richText": False}]),
                  node("Killer", rect((0.5, 1), (0, -210), (720, 110)), [],
                       [summary_row("KilledBy", 28, "EndGame/KilledBy", "Name", rich=True),
                        summary_row("Weapon", -28, "EndGame/Weapon")]),
                  node("Statistics", rect((0.5, 0.5), (0, 70), (720, 320)), [], statistics),
                  leave])
    overlay = {"type": "SummaryOverlay", "resultText": ref("Panel/Result", "Text"),
               "resultSprites": [ref("Panel/ResultBarLeft", "Image"), ref("Panel/ResultBarRight", "Image")],
               "killerInfoObject": ref("Panel/Killer"), "killerNameText": ref("Panel/Killer/KilledBy/Name", "Text"),
               "usedWeaponObject": ref("Panel/Killer/Weapon"),
               "usedWeaponText": ref("Panel/Killer/Weapon/Value", "Text"),
               "extractedColor": "#5FC46AFF", "extractedColor2": "#5FC46AFF",
               "killedColor": "#E0463AFF", "killedColor2": "#E0463AFF"} | fields
    return {"objects": [node("SummaryOverlay", stretched(),
                             [{"type": "Image", "color": "#05080AC8", "raycastTarget": True}, overlay], [panel])]}


def spectator_overlay():
    return {"objects": [node("SpectatorOverlay", stretched(), [{"type": "SpectatorOverlay"}])]}


def main():
    write(SCREENS / "ControlsOverlay.json", controls_overlay())
    write(SCREENS / "MapOverlay.json", map_overlay())
    write(PREFABS / "HeroMapMarker.json", hero_map_marker())
    write(PREFABS / "ExtractionMapMarker.json", extraction_map_marker())
    write(SCREENS / "HUDMarkersOverlay.json", hud_markers_overlay())
    write(SCREENS / "ObjectivesOverlay.json", objectives_overlay())
    write(SCREENS / "GameplayNotificationsOverlay.json", notifications_overlay())
    write(PREFABS / "NotificationMessage.json", notification_message())
    write(SCREENS / "SummaryOverlay.json", summary_overlay())
    write(SCREENS / "SpectatorOverlay.json", spectator_overlay())
    for name, make in MARKER_WIDGETS.values():
        write(MARKERS / (name + ".json"), {"objects": [make()]})
    # The floating texts' pool copies its entries from this.
    write(MARKERS / "FloatingTextEntry.json",
          {"objects": [{"name": "FloatingText", "components": [{"type": "FloatingTextHUDMarkerEntry"}]}]})


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes content/scenes/City.json, the default town, from the layout below.

Run from the repository root after changing the layout or a template under content/prefabs/:

    python3 scripts/town/make_city.py            # writes content/scenes/City.json
    python3 scripts/town/make_city.py --check    # exits 1 when the committed file is stale
    python3 scripts/town/make_city.py --size 10 --out /tmp/City.json   # a town ten times the size

The town runs north along one main street: the wood area first (nearest the camera), then the
rock area and the metal area, each with its factory on a side street. Every plot and factory has
a waypoint of its own in front of it (a truck's walk ends on the waypoint nearest its target).
Only the Python standard library is used.
"""

import argparse
import copy
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
OUT = os.path.join(CONTENT, "scenes", "City.json")

# Areas along the street (z grows away from the camera). Plots stand on both sides at x = +-PLOT_X.
AREAS = [
    # name, FactoryType, rows (z of each pair of plots), factory (x, z), colours of the houses
    ("Wood", [6, 12, 18, 24, 30], (-11, -2), [(0.78, 0.52, 0.32), (0.70, 0.42, 0.26), (0.86, 0.64, 0.40)]),
    ("Rock", [42, 48, 54, 60], (16, 36), [(0.66, 0.66, 0.62), (0.56, 0.56, 0.54), (0.74, 0.72, 0.66)]),
    ("Metal", [78, 84, 90], (-16, 72), [(0.46, 0.56, 0.70), (0.38, 0.48, 0.62), (0.56, 0.64, 0.76)]),
]
PLOT_X = 9.0
DRIVE_X = 4.5
STREET_STEP = 6
STREET_START, STREET_END = -6, 96
# Trucks each factory starts with and keeps in its pool (one per star and the tutorial's truck).
STARTING_TRUCKS = 1
SPARE_TRUCKS = 6
TRUCK_SPEED = 5.0

FOG = {"Rock": (32, 66), "Metal": (66, 98)}  # z range each fog covers
# Where each area's unlock tooltip stands: beside its factory, at the near edge of its fog.
UNLOCK_ANCHORS = {"Rock": (13, 4, 36), "Metal": (-13, 4, 70)}
# The start view: every panel of the wood area, open or folded, between the quests and the shop
# button of a portrait screen, and the rock area's tooltip right of the quests.
CAMERA = {"position": [0, 70, -40], "pitch": 47, "fov": 40}
# How high the tutorial's camera flights end, nearer than the start view (a plot's open panel
# still clears the quests).
TUTORIAL_CAMERA_HEIGHT = 40
# The UI's reference resolution (every canvas scaler's), a portrait phone screen.
REFERENCE = (1080, 1920)
# The rig (the camera's own position) stays where the camera still looks at the town: the start
# view looks at the ground about 65 units ahead of the rig, so the metal area (z 78 to 90) is
# seen from z 20 to 30.
CAMERA_BOUNDS = {"lower": [-18, -50], "upper": [18, 30]}
# The one name of each factory, as the tutorial, the quests and the panels say it.
FACTORY_NAMES = {"Wood": "Sawmill", "Rock": "Quarry", "Metal": "Metal works"}
FACTORY_COLOURS = {"Wood": (0.55, 0.36, 0.20), "Rock": (0.45, 0.45, 0.48), "Metal": (0.30, 0.36, 0.46)}
CARGO_COLOURS = {"Wood": (0.62, 0.42, 0.22), "Rock": (0.60, 0.60, 0.60), "Metal": (0.72, 0.78, 0.86)}
TRUCK_COLOURS = {"Wood": (0.92, 0.70, 0.22), "Rock": (0.90, 0.45, 0.20), "Metal": (0.30, 0.62, 0.85)}


def obj(name, components=None, children=None, position=None, rotation=None, scale=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    t = {}
    if position is not None:
        t["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def shape(kind, size, colour, center=None, pickable=None):
    c = {"type": "MeshShape", "shape": kind, "size": size, "color": list(colour) + [1] if len(colour) == 3 else list(colour)}
    if center is not None:
        c["center"] = center
    if pickable is not None:
        c["pickable"] = pickable
    return c


BOX, CYLINDER, SPHERE, PLANE = 0, 1, 2, 3


# ---------------------------------------------------------------------------------------------
# Roads


class Roads:
    def __init__(self):
        self.nodes = {}  # name -> (x, z)
        self.edges = {}  # name -> [names]

    def add(self, name, x, z):
        self.nodes[name] = (x, z)
        self.edges.setdefault(name, [])
        return name

    def link(self, a, b):
        if b not in self.edges[a]:
            self.edges[a].append(b)
        if a not in self.edges[b]:
            self.edges[b].append(a)


def street_node(z):
    return "S%03d" % (z - STREET_START)


def build_roads(plots, factories):
    roads = Roads()
    previous = None
    for z in range(STREET_START, STREET_END + 1, STREET_STEP):
        name = roads.add(street_node(z), 0, z)
        if previous:
            roads.link(previous, name)
        previous = name
    for plot in plots:
        z = plot["z"]
        drive = roads.add(plot["name"] + "Drive", math.copysign(DRIVE_X, plot["x"]), z)
        roads.link(drive, street_node(nearest_street_z(z)))
        plot["node"] = drive
    for factory in factories:
        x, z = factory["x"], factory["z"]
        # A side street from the main street to the factory's gate, one waypoint every 6 units.
        side = math.copysign(1, x)
        previous = street_node(nearest_street_z(z))
        steps = int(abs(x) // 6)
        for i in range(1, steps + 1):
            gx = side * min(6 * i, abs(x) - 4)
            name = roads.add("%sLane%d" % (factory["area"], i), gx, z)
            roads.link(previous, name)
            previous = name
        factory["node"] = previous
    return roads


def nearest_street_z(z):
    k = round((z - STREET_START) / STREET_STEP)
    return STREET_START + STREET_STEP * k


def road_components(roads):
    nodes = []
    for name, (x, z) in roads.nodes.items():
        neighbours = ["Town/Roads/" + n for n in roads.edges[name]]
        nodes.append(obj(name, [{"type": "GraphNode", "_neighbors": neighbours}], position=[x, 0, z]))
    return nodes


def street_visuals(roads):
    """One flat strip per road edge, drawn under the trucks."""
    strips = []
    done = set()
    for a, targets in roads.edges.items():
        for b in targets:
            key = tuple(sorted((a, b)))
            if key in done:
                continue
            done.add(key)
            (ax, az), (bx, bz) = roads.nodes[a], roads.nodes[b]
            length = math.hypot(bx - ax, bz - az)
            angle = math.degrees(math.atan2(bx - ax, bz - az))
            width = 3.0 if a.startswith("S") and b.startswith("S") else 2.0
            strips.append(
                obj("%s-%s" % key, [shape(PLANE, [width, 1, length + width * 0.5], (0.42, 0.42, 0.45), pickable=False)],
                    position=[(ax + bx) / 2, 0.02, (az + bz) / 2], rotation=[0, round(angle, 2), 0]))
    return strips


# ---------------------------------------------------------------------------------------------
# Plots


def house_stages(path, colour, variant):
    stages = []
    for level in range(1, 5):
        height = 1.2 + 1.1 * level
        width = 3.0 if variant == 0 else 2.6
        parts = [shape(BOX, [width, height, width], colour, center=[0, height / 2, 0])]
        children = [obj("Roof", [shape(BOX if variant else CYLINDER, [width + 0.3, 0.5, width + 0.3], (0.55, 0.22, 0.18),
                                       center=[0, 0, 0])], position=[0, height + 0.25, 0])]
        if level >= 3:
            children.append(obj("Annex", [shape(BOX, [1.4, height * 0.6, 1.4], colour, center=[0, height * 0.3, 0])],
                                position=[1.6 if variant == 0 else -1.5, 0, 1.2]))
        stages.append(obj("L%d" % level, parts, children, active=False))
    return stages


def plot_object(plot):
    name = plot["name"]
    path = "Town/Plots/" + name
    colours = plot["colours"]
    ruins = obj("Ruins", [{"type": "Building", "_stages": [path + "/Ruins/R1", path + "/Ruins/R2"]}], [
        obj("R1", [shape(BOX, [2.6, 0.6, 1.2], (0.45, 0.38, 0.30), center=[0, 0.3, 0])], active=False),
        obj("R2", [shape(BOX, [1.2, 0.9, 2.4], (0.40, 0.36, 0.32), center=[0, 0.45, 0])], active=False),
    ])
    site = obj("Site", [shape(PLANE, [3.4, 1, 3.4], (0.80, 0.68, 0.36), pickable=False)], [
        obj("Pole%d" % i, [shape(CYLINDER, [0.2, 2.4, 0.2], (0.95, 0.80, 0.20), center=[0, 1.2, 0])],
            position=[dx, 0, dz]) for i, (dx, dz) in enumerate([(-1.5, -1.5), (1.5, -1.5), (-1.5, 1.5), (1.5, 1.5)])
    ], active=False)
    houses = []
    for variant in range(2):
        hname = "House%d" % (variant + 1)
        houses.append(obj(hname, [{"type": "Building", "_stages": ["%s/%s/L%d" % (path, hname, l) for l in range(1, 5)]}],
                          house_stages(path + "/" + hname, colours[variant], variant)))
    marker = obj("Marker", [{"type": "Billboard"}, shape(SPHERE, [0.5, 0.5, 0.5], (1.0, 1.0, 1.0), pickable=False)],
                 position=[0, 0.3, -1.9])
    pad = obj("Pad", [shape(PLANE, [4.4, 1, 4.4], (0.52, 0.66, 0.38), pickable=False)], position=[0, 0.01, 0])
    components = [
        {"type": "Animator"},
        {
            "type": "ConstructionObject",
            "Type": plot["area"],
            "_state": "NotBuilt",
            "_level": 0,
            "_broken": path + "/Ruins",
            "_notBuilt": path + "/Site",
            "_built": path + "/House1",
            "_buildings": [path + "/House1", path + "/House2"],
            "_animator": path,
            "_constructionId": plot["id"],
        },
    ]
    return obj(name, components, [pad, ruins, site] + houses + [marker], position=[plot["x"], 0, plot["z"]])


def plan_plots():
    plots = []
    n = 0
    for area, rows, _factory, colours in AREAS:
        for z in rows:
            for side in (-1, 1):
                n += 1
                plots.append({"name": "Plot%02d" % n, "id": n, "area": area, "x": side * PLOT_X, "z": z,
                              "colours": colours[(n % 3):] + colours[:(n % 3)]})
    return plots


# ---------------------------------------------------------------------------------------------
# Factories and trucks


def truck_object(factory_path, name, area, position, available):
    path = factory_path + "/" + name
    cargo = []
    for kind in ("Wood", "Rock", "Metal"):
        cargo.append(obj(kind, [shape(BOX, [1.0, 0.5, 1.2], CARGO_COLOURS[kind], center=[0, 0, 0], pickable=False)],
                         position=[0, 1.05, -0.3], active=False))
    fx = [obj(kind + "Fx", [{"type": "UiParticleEffect", "duration": 0.6}]) for kind in ("Wood", "Rock", "Metal")]
    cab = obj("Cab", [shape(BOX, [1.1, 0.9, 0.7], TRUCK_COLOURS[area], center=[0, 0.45, 0], pickable=False)],
              position=[0, 0.35, 0.75])
    components = [
        {"type": "LineRenderer", "startWidth": 0.2, "endWidth": 0.2, "color": [0, 1, 1, 1]},
        {"type": "PathMover", "_moveSpeed": TRUCK_SPEED, "_routeLine": path},
        {"type": "Animator"},
        shape(BOX, [1.2, 0.5, 2.2], (0.25, 0.25, 0.28), center=[0, 0.5, 0], pickable=False),
        {
            "type": "Truck",
            "_pathMover": path,
            "_animator": path,
            "_woodAnim": path + "/WoodFx",
            "_rockAnim": path + "/RockFx",
            "_metalAnim": path + "/MetalFx",
            "_woodResources": path + "/Wood",
            "_rockResources": path + "/Rock",
            "_metalResources": path + "/Metal",
            "_available": available,
        },
    ]
    return obj(name, components, [cab] + cargo + fx, position=position, active=available)


def factory_object(factory):
    area = factory["area"]
    name = area + "Factory"
    path = "Town/Factories/" + name
    side = math.copysign(1, factory["x"])
    trucks, spares = [], []
    children = [
        obj("Hall", [shape(BOX, [6, 3.5, 5], FACTORY_COLOURS[area], center=[0, 1.75, 0], pickable=False)],
            position=[side * 3, 0, 0]),
        obj("Chimney", [shape(CYLINDER, [1, 6, 1], (0.35, 0.30, 0.28), center=[0, 3, 0], pickable=False)],
            position=[side * 5, 0, 2]),
        obj("Yard", [shape(PLANE, [10, 1, 9], (0.58, 0.55, 0.46), pickable=False)], position=[side * 2, 0.015, 0]),
        obj("Spot", position=[-side * 0.5, 0, -2.5]),
    ]
    # What a factory panel shows at 1 to 5 stars: sheds fill the back of the yard, away from the plots.
    for n in range(1, 6):
        height = 1.2 + 0.5 * n
        children.append(obj("Stage%d" % n, [shape(BOX, [2.2, height, 2.2], FACTORY_COLOURS[area], center=[0, height / 2, 0],
                                                   pickable=False)],
                            position=[side * (1.0 + 2.4 * ((n - 1) % 3)), 0, -4.2 - 2.6 * ((n - 1) // 3)], active=False))
    # Positions are the trucks' own (children of the factory, which stands at the gate).
    for i in range(STARTING_TRUCKS):
        tname = "Truck%d" % (i + 1)
        children.append(truck_object(path, tname, area, [-side * 0.5, 0, 2.5], True))
        trucks.append(path + "/" + tname)
    # Spares stay switched off, unseen, until the factory takes one (it then stands on the Spot).
    for i in range(SPARE_TRUCKS):
        sname = "Spare%d" % (i + 1)
        children.append(truck_object(path, sname, area, [-side * 0.5, 0, -2.5], False))
        spares.append(path + "/" + sname)
    components = [
        {"type": "LineRenderer", "startWidth": 0.2, "endWidth": 0.2},
        {
            "type": "Factory",
            "FactoryType": area,
            "_trucks": trucks,
            "_truckPool": spares,
            "_routeLine": path,
            "_truckSpeed": 1.0,
            "_carPlacement": path + "/Spot",
        },
        # The tap target that opens the factory's panel.
        shape(BOX, [7, 4, 7], (0, 0, 0, 0), center=factory_tap_centre(factory), pickable=True),
    ]
    if FACTORY_VIEW:
        components.append({"type": "FactoryView", "_factoryUI": "WorldCanvas/FactoryPanels/%sPanel" % area})
    return obj(name, components, children, position=[factory["gate_x"], 0, factory["z"]])


def factory_tap_centre(factory):
    """The centre of the factory's tap target, relative to the factory."""
    return [math.copysign(2, factory["x"]), 2, 0]


def plan_factories():
    factories = []
    for area, _rows, (x, z), _colours in AREAS:
        factories.append({"area": area, "x": x, "z": z})
    return factories


# ---------------------------------------------------------------------------------------------
# Templates (content/prefabs/<Name>.json): one top-level object each; references inside start with
# the root's name and are rewritten to the copy's path.


def load_template(name):
    path = os.path.join(CONTENT, "prefabs", name + ".json")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    objects = data.get("objects", [])
    if len(objects) != 1:
        sys.exit("%s: a template holds exactly one top-level object" % path)
    return objects[0]


def rewrite_refs(value, old_root, new_root):
    if isinstance(value, str):
        if value == old_root or value.startswith(old_root + "/"):
            return new_root + value[len(old_root):]
        return value
    if isinstance(value, list):
        return [rewrite_refs(v, old_root, new_root) for v in value]
    if isinstance(value, dict):
        return {k: (v if k in ("type", "component", "method", "name") else rewrite_refs(v, old_root, new_root))
                for k, v in value.items()}
    return value


def stamp(template, copy_name, parent_path, fields, position=None, texts=None):
    """A copy of a template named copy_name under parent_path; fields = {component type: {field: value}},
    texts = {path below the copy: the label's text}."""
    root = template["name"]
    o = copy.deepcopy(template)
    o = rewrite_refs_object(o, root, parent_path + "/" + copy_name)
    o["name"] = copy_name
    for component in o.get("components", []):
        for key, value in fields.get(component["type"], {}).items():
            component[key] = value
    missing = set(fields) - {c["type"] for c in o.get("components", [])}
    if missing:
        sys.exit("template %s has no component %s on its root" % (root, ", ".join(sorted(missing))))
    if position is not None:
        o.setdefault("transform", {})["position"] = position
    for path, value in (texts or {}).items():
        label_object = o
        for name in path.split("/"):
            label_object = next((c for c in label_object.get("children", []) if c["name"] == name), None)
            if label_object is None:
                sys.exit("template %s has no %s" % (root, path))
        label_text = next((c for c in label_object.get("components", []) if c["type"] == "Text"), None)
        if label_text is None:
            sys.exit("template %s: %s has no Text" % (root, path))
        label_text["text"] = value
    return o


def rewrite_refs_object(o, old_root, new_root):
    o = dict(o)
    if "components" in o:
        o["components"] = [rewrite_refs(c, old_root, new_root) for c in o["components"]]
    if "children" in o:
        o["children"] = [rewrite_refs_object(c, old_root, new_root) for c in o["children"]]
    return o


FACTORY_VIEW = False  # set in main() once the factory panel template exists


def world_canvas(plots, factories):
    children = []
    site = load_template("ConstructionSite")
    panel = load_template("FactoryPanel")
    tooltip = load_template("UnlockAreaTooltip")
    canvas_ref = {"ref": "WorldCanvas", "component": "Canvas"}
    if site:
        children.append(obj("Sites", None, [
            stamp(site, plot["name"] + "Site", "WorldCanvas/Sites",
                  {"ConstructionSite": {"_target": "Town/Plots/" + plot["name"], "_canvas": canvas_ref}})
            for plot in plots
        ]))
    if panel:
        children.append(obj("FactoryPanels", None, [
            stamp(panel, f["area"] + "Panel", "WorldCanvas/FactoryPanels",
                  {"FactoryUI": {"Type": f["area"],
                                 "_target": {"ref": "Town/Factories/%sFactory" % f["area"], "component": "Factory"},
                                 "_canvas": canvas_ref,
                                 "_stages": ["Town/Factories/%sFactory/Stage%d" % (f["area"], n) for n in range(1, 6)]}},
                  texts={"Root/Active/Title": FACTORY_NAMES[f["area"]],
                         "Root/Inactive/ShowButton/Label": FACTORY_NAMES[f["area"]]})
            for f in factories
        ]))
    if tooltip:
        children.append(obj("Unlock", None, [
            stamp(tooltip, area + "Tooltip", "WorldCanvas/Unlock",
                  {"UnlockAreaTooltip": {"_type": area, "_target": "Town/Fog/%sFog/Anchor" % area,
                                         "_fogObject": "Town/Fog/%sFog" % area, "_canvas": canvas_ref,
                                         "_reward": {"ref": "HUD/Areas/%sReward" % area, "component": "CanvasGroup"}}})
            for area in ("Rock", "Metal")
        ]))
    return obj("WorldCanvas", [{"type": "Canvas", "sortingOrder": 0},
                               {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920],
                                "matchWidthOrHeight": 0.5}], children)


# ---------------------------------------------------------------------------------------------
# Screen-space UI


def rect(anchor, size, pos, pivot=None):
    r = {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "sizeDelta": size, "anchoredPosition": pos}
    if pivot is not None:
        r["pivot"] = pivot
    return r


def span(anchor_min, anchor_max, size, pos, pivot):
    return {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "sizeDelta": size,
            "anchoredPosition": pos, "pivot": pivot}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}


def text(value, size=40, colour=(1, 1, 1), alignment=4):
    return {"type": "Text", "text": value, "fontSize": size, "color": list(colour) + [1], "alignment": alignment,
            "raycastTarget": False}


def image(colour, **extra):
    c = {"type": "Image", "color": list(colour)}
    c.update(extra)
    return c


def label(name, value, anchor, size, pos, font=40, colour=(1, 1, 1), alignment=4, pivot=None):
    return obj(name, [rect(anchor, size, pos, pivot), text(value, font, colour, alignment)])


def button(name, caption, anchor, size, pos, calls, colour=(0.95, 0.62, 0.20, 1), font=38, pivot=None, extra=None,
           active=True):
    components = [rect(anchor, size, pos, pivot), image(colour), {"type": "Button", "onClick": calls},
                  {"type": "ButtonClickScaler"}]
    if extra:
        components += extra
    return obj(name, components,
               [obj("Label", [stretch(), text(caption, font, (0.12, 0.14, 0.20))])], active=active)


def call(target, component, method):
    return {"target": target, "component": component, "method": method}


def quest_slot(name, y):
    # The count is wide enough for the longest target's "1000000 / 1000000" on one line.
    return obj(name, [rect([0, 1], [640, 120], [20, y], [0, 1]), image((0.12, 0.16, 0.24, 0.9), raycastTarget=False)], [
        obj("Text", [rect([0, 1], [610, 54], [16, -8], [0, 1]), text("", 30, (1, 1, 1), 3)]),
        obj("BarBack", [rect([0, 0], [310, 26], [16, 18], [0, 0]), image((0.05, 0.06, 0.08, 1), raycastTarget=False)]),
        obj("Bar", [rect([0, 0], [310, 26], [16, 18], [0, 0]),
                    image((0.35, 0.80, 0.42, 1), imageType=1, fillAmount=0, raycastTarget=False)]),
        obj("Count", [rect([1, 0], [290, 40], [-14, 12], [1, 0]), text("", 26, (1, 1, 1), 5)]),
    ])


SHOP = "Popups/Shop"


def shop_popup(upgrade_icons):
    """The upgrades shop: a popup of its own, over everything like the others."""
    t = SHOP + "/Panel/Templates/ItemTemplate"
    item = obj("ItemTemplate", [
        rect([0.5, 1], [860, 200], [0, -150], [0.5, 1]),
        image((0.16, 0.22, 0.32, 1)),
        {"type": "UpgradeItem", "_upgradeButton": {"ref": t + "/Buy", "component": "Button"},
         "_title": t + "/Title", "_description": t + "/Description", "_price": t + "/Buy/Price", "_icon": t + "/Icon",
         "_icons": upgrade_icons},
    ], [
        obj("Icon", [rect([0, 0.5], [120, 120], [30, 0], [0, 0.5]), image((1, 1, 1, 1), raycastTarget=False)]),
        label("Title", "", [0, 1], [460, 64], [170, -20], 40, (1, 0.86, 0.45), 3, [0, 1]),
        label("Description", "", [0, 0], [460, 90], [170, 20], 28, (0.9, 0.92, 0.96), 3, [0, 0]),
        obj("Buy", [rect([1, 0.5], [200, 110], [-24, 0], [1, 0.5]), image((0.35, 0.80, 0.42, 1)), {"type": "Button"},
                    {"type": "ButtonClickScaler"}],
            [label("Price", "", [0.5, 0.5], [190, 100], [0, 0], 40, (0.10, 0.14, 0.12))]),
    ])
    return obj("Shop", [
        stretch(),
        {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False, "interactable": False},
        image((0, 0, 0, 0.55)),
        {"type": "Popup", "_uiGroup": {"ref": SHOP, "component": "CanvasGroup"}},
    ], [
        # Tall enough for the one line on top and the hint under it.
        obj("Panel", [rect([0.5, 0.5], [940, 620], [0, 0]), image((0.08, 0.10, 0.16, 0.96))], [
            label("Title", "Upgrades", [0.5, 1], [600, 90], [0, -30], 56, (1, 0.86, 0.45), 4, [0.5, 1]),
            label("Hint", "The cheapest upgrade left is on top", [0.5, 0], [800, 60], [0, 150], 30, (0.8, 0.84, 0.9), 4,
                  [0.5, 0]),
            obj("List", [rect([0.5, 1], [900, 360], [0, 0], [0.5, 1])]),
            # The line the shop copies into the list; never seen itself.
            obj("Templates", [rect([0.5, 1], [900, 360], [0, 0], [0.5, 1]),
                              {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False, "interactable": False}], [item]),
            button("Close", "Close", [0.5, 0], [300, 100], [0, 30], [call(SHOP, "Popup", "Hide")], pivot=[0.5, 0]),
        ]),
    ])


def hud():
    q = "HUD/Quests"
    quests = obj("Quests", [
        rect([0, 1], [680, 390], [20, -150], [0, 1]),
        {
            "type": "QuestsController",
            "_firstQuestBar": q + "/Quest1/Bar",
            "_secondQuestBar": q + "/Quest2/Bar",
            "_chaptersProgress": q + "/ChapterBar",
            "_chaptersText": q + "/ChapterTitle",
            "_quest1Root": q + "/Quest1",
            "_quest2Root": q + "/Quest2",
            "_quest1text": q + "/Quest1/Text",
            "_quest2text": q + "/Quest2/Text",
            "_quest1ProgressText": q + "/Quest1/Count",
            "_quest2ProgressText": q + "/Quest2/Count",
            "_milestone1Progress": q + "/Milestone1",
            "_milestone2Progress": q + "/Milestone2",
            "_milestone3Progress": q + "/Milestone3",
        },
    ], [
        obj("Back", [rect([0, 1], [680, 120], [0, 0], [0, 1]), image((0.10, 0.13, 0.20, 0.9), raycastTarget=False)]),
        label("ChapterTitle", "Chapter 1/3", [0, 1], [360, 56], [20, -6], 38, (1, 0.86, 0.45), 3, [0, 1]),
        label("Milestone1", "", [1, 1], [260, 56], [-20, -6], 34, (1, 1, 1), 5, [1, 1]),
        label("Milestone2", "", [1, 1], [260, 56], [-20, -6], 34, (1, 1, 1), 5, [1, 1]),
        label("Milestone3", "", [1, 1], [260, 56], [-20, -6], 34, (1, 1, 1), 5, [1, 1]),
        obj("ChapterBarBack", [rect([0, 1], [640, 22], [20, -80], [0, 1]), image((0.05, 0.06, 0.08, 1), raycastTarget=False)]),
        obj("ChapterBar", [rect([0, 1], [640, 22], [20, -80], [0, 1]),
                           image((1, 0.78, 0.25, 1), imageType=1, fillAmount=0, raycastTarget=False)]),
        quest_slot("Quest1", -130),
        quest_slot("Quest2", -260),
    ])
    u = "HUD/Upgrades"
    upgrades = obj("Upgrades", [
        rect([0, 0], [260, 120], [30, 40], [0, 0]),
        {"type": "UpgradesController", "_upgrades": SHOP + "/Panel/List", "_upgradeItemTemplate": SHOP + "/Panel/Templates/ItemTemplate",
         "_availableIcon": u + "/ShopButton/Mark"},
    ], [
        obj("ShopButton", [stretch(), image((0.95, 0.62, 0.20, 1)),
                           {"type": "Button", "onClick": [call(SHOP, "Popup", "Show")]}, {"type": "ButtonClickScaler"}], [
            obj("Label", [stretch(), text("Upgrades", 38, (0.12, 0.14, 0.20))]),
            obj("Mark", [rect([1, 1], [44, 44], [0, 0], [0.5, 0.5]), image((0.90, 0.16, 0.14, 1), raycastTarget=False)], [
                obj("Bang", [stretch(), text("!", 34, (1, 1, 1))])], active=False),
        ]),
    ])
    top = obj("TopBar", [span([0, 1], [1, 1], [0, 130], [0, 0], [0.5, 1]), image((0.10, 0.13, 0.20, 0.85), raycastTarget=False)])
    counters = [
        obj("Coins", [rect([0, 1], [300, 90], [20, -20], [0, 1]), image((0.20, 0.16, 0.08, 0.9), raycastTarget=False)], [
            obj("Icon", [rect([0, 0.5], [60, 60], [14, 0], [0, 0.5]), image((1, 0.80, 0.20, 1), raycastTarget=False)]),
            label("Value", "0", [0, 0.5], [200, 80], [90, 0], 44, (1, 0.9, 0.6), 3, [0, 0.5]),
        ]),
        obj("Population", [rect([0, 1], [300, 90], [340, -20], [0, 1]), image((0.10, 0.18, 0.12, 0.9), raycastTarget=False)], [
            obj("Icon", [rect([0, 0.5], [60, 60], [14, 0], [0, 0.5]), image((0.45, 0.85, 0.50, 1), raycastTarget=False)]),
            label("Value", "0", [0, 0.5], [200, 80], [90, 0], 44, (0.8, 1, 0.8), 3, [0, 0.5]),
        ]),
        obj("Trucks", [rect([0, 1], [220, 90], [660, -20], [0, 1]), image((0.12, 0.14, 0.22, 0.9), raycastTarget=False)], [
            obj("Icon", [rect([0, 0.5], [60, 40], [14, 0], [0, 0.5]), image((0.92, 0.70, 0.22, 1), raycastTarget=False)]),
            label("Value", "0/0", [0, 0.5], [130, 80], [84, 0], 40, (1, 1, 1), 3, [0, 0.5]),
        ]),
    ]
    options = button("OptionsButton", "||", [1, 1], [110, 110], [-20, -10], [call("Popups/OptionsPopup", "OptionsPopup", "Show")],
                     colour=(0.80, 0.84, 0.90, 1), font=44, pivot=[1, 1])
    # Right of the quests, under the area badges: the tutorial's panels take the bottom right.
    plots_done = obj("AreaDone", [rect([1, 1], [340, 110], [-20, -310], [1, 1])], [
        button("NextButton", "Area completed!", [0.5, 0.5], [340, 110], [0, 0],
               [call("Popups/AreaCompletedPopup", "AreaCompletedPopup", "Show")], colour=(0.35, 0.80, 0.42, 1), font=36,
               active=False),
    ])
    # Each area's badge under the top bar: hidden until the area's tooltip unlocks it.
    areas = obj("Areas", [rect([1, 1], [1, 1], [0, 0], [1, 1])], [
        obj(area + "Reward", [rect([1, 1], [220, 70], [-20, -140 - 80 * i], [1, 1]),
                              {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False, "interactable": False},
                              image(list(FACTORY_COLOURS[area]) + [0.95], raycastTarget=False)], [
            obj("Label", [stretch(), text(label_text, 30, (1, 1, 1))])])
        for i, (area, label_text) in enumerate([("Rock", "Quarry open"), ("Metal", "Metal works open")])
    ])
    components = [{"type": "Canvas", "sortingOrder": 10},
                  {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
                  {"type": "EconomyCountersView", "_coins": "HUD/Coins/Value", "_population": "HUD/Population/Value"}]
    return obj("HUD", components, [top] + counters + [options, quests, upgrades, areas, plots_done])


def toggle(name, y, controller):
    path = "Popups/OptionsPopup/Panel/" + name
    return obj(name, [rect([0.5, 1], [700, 120], [0, y], [0.5, 1]), {"type": "Toggle", "isOn": True}, controller], [
        label("Caption", name, [0, 0.5], [380, 100], [20, 0], 44, (1, 1, 1), 3, [0, 0.5]),
        # The knob's on and off positions are measured from the track's pivot: its middle.
        obj("Track", [rect([1, 0.5], [180, 80], [-110, 0], [0.5, 0.5]), image((0.35, 0.80, 0.42, 1)),
                      {"type": "ToggleView", "_background": path + "/Track", "_onColor": [0.35, 0.80, 0.42, 1],
                       "_offColor": [0.55, 0.55, 0.58, 1], "_toggle": path + "/Track/Knob", "_onPosition": [45, 0],
                       "_offPosition": [-45, 0]}], [
            obj("Knob", [rect([0.5, 0.5], [70, 70], [45, 0]), image((1, 1, 1, 1), raycastTarget=False)]),
        ]),
    ])


def popups(upgrade_icons):
    o = "Popups/OptionsPopup"
    panel_view = lambda n: o + "/Panel/" + n + "/Track"
    options = obj("OptionsPopup", [
        stretch(),
        {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False, "interactable": False},
        image((0, 0, 0, 0.55)),
        {"type": "OptionsPopup", "_uiGroup": {"ref": o, "component": "CanvasGroup"},
         "_musicToggle": o + "/Panel/Music", "_soundsToggle": o + "/Panel/Sounds", "_hapticToggle": o + "/Panel/Vibration"},
    ], [
        obj("Panel", [rect([0.5, 0.5], [820, 760], [0, 0]), image((0.10, 0.13, 0.20, 1))], [
            label("Title", "Options", [0.5, 1], [600, 100], [0, -30], 60, (1, 0.86, 0.45), 4, [0.5, 1]),
            toggle("Music", -160, {"type": "AudioToggleController", "_toggleView": panel_view("Music"),
                                   "_mixerGroup": "Music", "_mixerParameter": "MusicVolume"}),
            toggle("Sounds", -300, {"type": "AudioToggleController", "_toggleView": panel_view("Sounds"),
                                    "_mixerGroup": "Sounds", "_mixerParameter": "SoundsVolume"}),
            toggle("Vibration", -440, {"type": "VibrationToggleController", "_toggleView": panel_view("Vibration")}),
            button("Close", "Close", [0.5, 0], [300, 110], [0, 40], [call(o, "OptionsPopup", "Hide")], pivot=[0.5, 0]),
        ]),
    ])
    a = "Popups/AreaCompletedPopup"
    area = obj("AreaCompletedPopup", [
        stretch(),
        {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False, "interactable": False},
        image((0, 0, 0, 0.6)),
        {"type": "AreaCompletedPopup", "_uiGroup": {"ref": a, "component": "CanvasGroup"}},
    ], [
        obj("Panel", [rect([0.5, 0.5], [860, 640], [0, 0]), image((0.10, 0.13, 0.20, 1))], [
            label("Title", "Area completed!", [0.5, 1], [760, 110], [0, -40], 64, (1, 0.86, 0.45), 4, [0.5, 1]),
            label("Body", "Every plot of the metal area stands.\nMove on to the next location?", [0.5, 0.5], [760, 200],
                  [0, 20], 38, (1, 1, 1)),
            button("Next", "Next location", [0.5, 0], [400, 120], [-210, 50], [call(a, "AreaCompletedPopup", "LoadNextScene")],
                   colour=(0.35, 0.80, 0.42, 1), pivot=[0.5, 0]),
            button("Later", "Later", [0.5, 0], [300, 120], [230, 50], [call(a, "AreaCompletedPopup", "Hide")], pivot=[0.5, 0]),
        ]),
    ])
    # Over the tutorial (its steps and hand): a shown popup takes every tap, its dimmed backdrop
    # stops them reaching anything behind it.
    return obj("Popups", [{"type": "Canvas", "sortingOrder": 30},
                          {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920],
                           "matchWidthOrHeight": 0.5}], [options, area, shop_popup(upgrade_icons)])


# ---------------------------------------------------------------------------------------------


def level_object(plots, factories, roads, tutorial):
    installer = {
        "type": "LevelInstaller",
        "_graphManager": "Level",
        "_constructionsManager": "Level",
        "_factory": "Town/Factories/WoodFactory",
        "_touchCameraController": "CameraRig",
        "_levelManager": "Level",
        "_questsController": "HUD/Quests",
        "_upgradesController": "HUD/Upgrades",
    }
    if tutorial:
        installer["_tutorials"] = tutorial
    level_manager = {"type": "LevelManager"}
    if FACTORY_VIEW:
        for area in ("Wood", "Rock", "Metal"):
            level_manager["_%sFactory" % area.lower()] = "WorldCanvas/FactoryPanels/%sPanel" % area
    return obj("Level", [
        {"type": "SceneContext", "AssetInstallers": ["config/LevelConfigsInstaller"],
         "Installers": [{"ref": "Level", "component": "LevelInstaller"}]},
        installer,
        level_manager,
        {"type": "ConstructionsManager", "_objects": ["Town/Plots/" + p["name"] for p in plots],
         "_woodFactory": "Town/Factories/WoodFactory", "_metalFactory": "Town/Factories/MetalFactory",
         "_rockFactory": "Town/Factories/RockFactory", "_trucks": "HUD/Trucks/Value"},
        {"type": "GraphManager", "_nodes": ["Town/Roads/" + n for n in roads.nodes]},
        {"type": "AudioSource", "volume": 0.6, "loop": False, "outputAudioMixerGroup": "Music"},
        {"type": "SoundManager", "_initialPoolSize": 6, "_mixerGroup": "Sounds", "_canGrowPool": True},
        {"type": "MusicManager", "_fadeDuration": 1.5, "_volume": 0.6, "_soundOutput": "Level"},
        {"type": "VibrationManager"},
    ])


def town_object(plots, factories, roads):
    fog = []
    for area, (z0, z1) in FOG.items():
        centre = (z0 + z1) / 2
        ax, ay, az = UNLOCK_ANCHORS[area]
        fog.append(obj(area + "Fog", [shape(BOX, [44, 7, z1 - z0], (0.86, 0.88, 0.92, 0.88), center=[0, 3.5, 0], pickable=False)],
                       [obj("Anchor", position=[ax, ay, az - centre])], position=[0, 0, centre]))
    ground = obj("Ground", [shape(PLANE, [140, 1, 170], (0.40, 0.62, 0.32), pickable=False)], position=[0, 0, 40])
    water = obj("Quay", [shape(PLANE, [140, 1, 30], (0.25, 0.45, 0.70), pickable=False)], position=[0, -0.02, -30])
    return obj("Town", None, [
        ground,
        water,
        obj("Streets", None, street_visuals(roads)),
        obj("Roads", None, road_components(roads)),
        obj("Plots", None, [plot_object(p) for p in plots]),
        obj("Factories", None, [factory_object(f) for f in factories]),
        obj("Fog", None, fog),
    ])


def camera_object():
    return obj("CameraRig", [
        {"type": "TouchCameraController", "_minZoom": 25, "_maxZoom": 55, "_lowerBounds": CAMERA_BOUNDS["lower"],
         "_upperBounds": CAMERA_BOUNDS["upper"]},
    ], [
        obj("MainCamera", [{"type": "Camera", "main": True, "fieldOfView": CAMERA["fov"], "nearClipPlane": 0.5,
                            "farClipPlane": 400, "backgroundColor": [0.62, 0.78, 0.92, 1]}],
            rotation=[CAMERA["pitch"], 0, 0]),
    ], position=CAMERA["position"])


def camera_view_offset():
    """The camera rig's position relative to the ground point it looks at, at the tutorial's height."""
    height = TUTORIAL_CAMERA_HEIGHT
    return [0, height, round(-height / math.tan(math.radians(CAMERA["pitch"])), 3)]


def reference_screen_point(rig, point):
    """Where the start camera's lens, moved to `rig`, shows a world point, in reference units (origin
    bottom-left). The field of view is vertical, so the height share of the screen is the same at any
    aspect, and a point straight ahead stays in the middle column."""
    pitch = math.radians(CAMERA["pitch"])
    dx, dy, dz = (point[i] - rig[i] for i in range(3))
    depth = -dy * math.sin(pitch) + dz * math.cos(pitch)
    up = dy * math.cos(pitch) + dz * math.sin(pitch)
    half = math.tan(math.radians(CAMERA["fov"]) / 2)
    width, height = REFERENCE
    x = (dx / (depth * half * width / height) + 1) / 2 * width
    y = (up / (depth * half) + 1) / 2 * height
    return [round(x, 1), round(y, 1), 0]


def tutorial_object(factories):
    """The tutorial template's copy and the list of its steps, in order (none until it exists)."""
    template = load_template("Tutorial")
    if not template:
        return None, []
    copy_ = rewrite_refs_object(template, template["name"], "Tutorial")
    copy_["name"] = "Tutorial"
    offset = camera_view_offset()
    wood = next(f for f in factories if f["area"] == "Wood")
    tap = factory_tap_centre(wood)
    tap_point = [wood["gate_x"] + tap[0], tap[1], wood["z"] + tap[2]]
    factory_view = [tap_point[i] + offset[i] for i in range(3)]
    # The hand points at the first plot's panel over the plot the camera flew to (the second step's
    # truck goes there too), and then at the factory the camera flew to.
    site = load_template("ConstructionSite")
    lift = next(c for c in site["components"] if c["type"] == "ConstructionSite")["_iconOffset"] if site else [0, 0, 0]
    at_site = reference_screen_point(offset, lift)
    at_factory = reference_screen_point(factory_view, tap_point)
    # The camera's targets and the hand's positions depend on the town's layout, so they are worked
    # out here.
    fields = {"FirstConstruction": ("NewConstructionTutorialStep", {"_cameraOffset": offset, "_handPosition": at_site}),
              "FirstTruck": ("ButtonTutorialStep", {"_handPosition": at_site}),
              "FirstFactoryUpgrade": ("UpgradeFactoryTutorialStep", {"Position": factory_view, "_handPosition": at_factory})}
    steps = []
    for child in copy_.get("children", []):
        if child["name"] == "Steps":
            for step in child.get("children", []):
                steps.append("Tutorial/Steps/" + step["name"])
                if step["name"] in fields:
                    kind, values = fields.pop(step["name"])
                    component = next((c for c in step.get("components", []) if c["type"] == kind), None)
                    if component is None:
                        sys.exit("the tutorial step %s has no %s" % (step["name"], kind))
                    component.update(values)
    if fields:
        sys.exit("the tutorial template has no step %s" % ", ".join(sorted(fields)))
    return copy_, steps


def upgrade_icons():
    colours = {"TrucksCapacity": (0.92, 0.70, 0.22), "TrucksSpeed": (0.30, 0.62, 0.85), "MoreConstructions": (0.45, 0.85, 0.50),
               "FactoryProfitWood": (0.62, 0.42, 0.22), "FactoryProfitRock": (0.60, 0.60, 0.60),
               "FactoryProfitMetal": (0.72, 0.78, 0.86)}
    return [{"Sprite": "upgrade_" + t, "Type": t} for t in colours]


def build():
    global FACTORY_VIEW
    FACTORY_VIEW = load_template("FactoryPanel") is not None
    plots = plan_plots()
    factories = plan_factories()
    for f in factories:
        f["gate_x"] = math.copysign(abs(f["x"]) - 4, f["x"])
    roads = build_roads(plots, factories)
    tutorial, steps = tutorial_object(factories)
    objects = [
        level_object(plots, factories, roads, ["%s" % s for s in steps]),
        camera_object(),
        town_object(plots, factories, roads),
        world_canvas(plots, factories),
        hud(),
        popups(upgrade_icons()),
    ]
    if tutorial:
        objects.append(tutorial)
    # The button that opens the area-completed popup watches the metal area's plots.
    hud_object = objects[4]
    for child in hud_object["children"]:
        if child["name"] == "AreaDone":
            child["components"].append({"type": "AreaCompletedButton",
                                        "_constructions": ["Town/Plots/" + p["name"] for p in plots if p["area"] == AREAS[-1][0]],
                                        "_button": "HUD/AreaDone/NextButton"})
    return {"objects": objects}


def render(scene):
    return json.dumps(scene, indent=1, ensure_ascii=False) + "\n"


def grow_town(size):
    """Makes the town `size` times as big, for benchmarks: each area gets `size` times its rows of
    plots (further along the street, the later areas, their factories and fog moved on) and each
    factory `size` times its starting trucks."""
    global AREAS, FOG, STREET_END, STARTING_TRUCKS
    if size == 1:
        return
    grown, fog, shift = [], {}, 0
    for area, rows, (x, z), colours in AREAS:
        step = rows[1] - rows[0] if len(rows) > 1 else STREET_STEP
        added = len(rows) * (size - 1)
        more = [rows[-1] + step * (i + 1) for i in range(added)]
        grown.append((area, [r + shift for r in rows + more], (x, z + shift), colours))
        if area in FOG:
            z0, z1 = FOG[area]
            fog[area] = (z0 + shift, z1 + shift + step * added)
        shift += step * added
    AREAS, FOG = grown, fog
    STREET_END += shift
    STARTING_TRUCKS *= size


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="exit 1 when the committed City.json differs")
    parser.add_argument("--out", default=OUT)
    parser.add_argument("--size", type=int, default=1, help="times as many plots and trucks (default 1)")
    args = parser.parse_args()
    if args.size < 1:
        parser.error("--size must be at least 1")
    grow_town(args.size)
    text_ = render(build())
    if args.check:
        with open(args.out, encoding="utf-8") as f:
            if f.read() != text_:
                print("%s is stale: run scripts/town/make_city.py" % args.out)
                return 1
        return 0
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text_)
    return 0


if __name__ == "__main__":
    sys.exit(main())

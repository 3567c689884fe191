#!/usr/bin/env python3
"""Writes PanelTown.json, the world panels' fixture town, from the panel templates in
content/prefabs: three factories with their panels, plots with their construction panels and the
two unlock tooltips, a camera rig and a canvas; and bench/panels/PlotPanels.json, two dozen plots
with their construction panels for the pointer benchmark, with the same container set-up. Run it again after changing a template."""

import copy
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
PREFABS = HERE.parents[2] / "content" / "prefabs"


def template(name):
    objects = json.loads((PREFABS / f"{name}.json").read_text())["objects"]
    assert len(objects) == 1, name
    return objects[0]


def rewrite(value, old, new):
    """Points every reference inside a copy at the copy."""
    if isinstance(value, str):
        if value == old or value.startswith(old + "/"):
            return new + value[len(old):]
        return value
    if isinstance(value, list):
        return [rewrite(v, old, new) for v in value]
    if isinstance(value, dict):
        return {k: (v if k in ("type", "name", "text") else rewrite(v, old, new)) for k, v in value.items()}
    return value


def instance(name, parent_path, copy_name, fields):
    root = copy.deepcopy(template(name))
    old = root["name"]
    root = rewrite(root, old, f"{parent_path}/{copy_name}")
    root["name"] = copy_name
    for component in root["components"]:
        if component["type"] in fields:
            component.update(fields[component["type"]])
    return root


def rect():
    return {"type": "RectTransform", "sizeDelta": [0, 0]}


FACTORIES = [("WoodFactory", "Wood", 4), ("RockFactory", "Rock", 10), ("MetalFactory", "Metal", 16)]
PLOTS = [("PlotA", 6), ("PlotB", 10), ("PlotC", 14)]
AREAS = [("Rock", 4), ("Metal", 16)]


def factory(name, kind, x):
    path = f"Town/Factories/{name}"
    trucks = [{"name": "Truck1", "components": [{"type": "Truck"}]}]
    spares = [{"name": f"Spare{i}", "active": False, "components": [{"type": "Truck"}]} for i in (1, 2, 3)]
    stages = [{"name": f"Stage{i}", "active": False} for i in range(1, 6)]
    return {
        "name": name,
        "transform": {"position": [x, 0, 12]},
        "components": [
            {"type": "MeshShape", "shape": 0, "size": [3, 2, 3], "center": [0, 1, 0]},
            {"type": "Factory", "FactoryType": kind,
             "_trucks": [{"ref": f"{path}/Truck1", "component": "Truck"}],
             "_truckPool": [{"ref": f"{path}/Spare{i}", "component": "Truck"} for i in (1, 2, 3)],
             "_carPlacement": {"ref": path, "component": "Transform"}},
            {"type": "FactoryView", "_factoryUI": {"ref": f"WorldCanvas/FactoryPanels/{kind}Panel", "component": "FactoryUI"}},
        ],
        "children": trucks + spares + [{"name": "Stages", "children": stages}],
    }


def plot(name, x, kind, z=2):
    return {"name": name, "transform": {"position": [x, 0, z]},
            "components": [{"type": "MeshShape", "shape": 0, "size": [2, 1, 2], "center": [0, 0.5, 0]},
                           {"type": "ConstructionObject", "Type": kind}]}


def context():
    """The container's set-up (the stand-in installer with the configuration a test or benchmark
    chose), the level, the sounds and the vibration, as the level scene has them."""
    return [
        {"name": "Context", "components": [
            {"type": "SceneContext", "Installers": [{"ref": "Context", "component": "PanelsInstaller"}]},
            {"type": "PanelsInstaller", "_levelManager": {"ref": "Level", "component": "LevelManager"},
             "_constructionsManager": {"ref": "Town", "component": "ConstructionsManager"},
             "_soundManager": {"ref": "Sounds", "component": "SoundManager"}}]},
        {"name": "Level", "components": [{"type": "LevelManager"}]},
        {"name": "Sounds", "components": [{"type": "SoundManager"}]},
        {"name": "Vibration", "components": [{"type": "VibrationManager"}]},
    ]


def town():
    sites = [instance("ConstructionSite", "WorldCanvas/Sites", f"{name}Site", {"ConstructionSite": {
        "_canvas": {"ref": "WorldCanvas", "component": "Canvas"},
        "_target": {"ref": f"Town/Plots/{name}", "component": "ConstructionObject"},
    }}) for name, _ in PLOTS]
    tooltips = [instance("UnlockAreaTooltip", "WorldCanvas/Unlock", f"{kind}Tooltip", {"UnlockAreaTooltip": {
        "_type": kind,
        "_target": {"ref": f"Town/Areas/{kind}Area", "component": "Transform"},
        "_canvas": {"ref": "WorldCanvas", "component": "Canvas"},
        "_reward": {"ref": f"WorldCanvas/Rewards/{kind}Reward", "component": "CanvasGroup"},
        "_fogObject": f"Town/Fog/{kind}Fog",
    }}) for kind in ("Rock", "Metal")]
    rewards = [{"name": f"{kind}Reward", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 80], "anchoredPosition": [0, -700]},
        {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False}]} for kind in ("Rock", "Metal")]
    panels = []
    for name, kind, _ in FACTORIES:
        path = f"Town/Factories/{name}"
        panels.append(instance("FactoryPanel", "WorldCanvas/FactoryPanels", f"{kind}Panel", {"FactoryUI": {
            "Type": kind,
            "_stages": [f"{path}/Stages/Stage{i}" for i in range(1, 6)],
            "_canvas": {"ref": "WorldCanvas", "component": "Canvas"},
            "_target": {"ref": path, "component": "Factory"},
        }}))
    objects = context() + [
        {"name": "Ground", "components": [{"type": "MeshShape", "shape": 3, "size": [100, 0, 100]}]},
        {"name": "CameraRig", "transform": {"position": [10, 22, -8]},
         "components": [{"type": "TouchCameraController"}],
         "children": [{"name": "MainCamera", "transform": {"rotation": [55, 0, 0]},
                       "components": [{"type": "Camera", "main": True, "fieldOfView": 60}]}]},
        {"name": "Town", "components": [{"type": "ConstructionsManager"}], "children": [
            {"name": "Factories", "children": [factory(*f) for f in FACTORIES]},
            {"name": "Plots", "children": [plot(name, x, "Wood") for name, x in PLOTS]},
            {"name": "Areas", "children": [{"name": f"{kind}Area", "transform": {"position": [x, 0, 20]}}
                                           for kind, x in AREAS]},
            {"name": "Fog", "children": [{"name": f"{kind}Fog", "transform": {"position": [x, 0, 20]}, "components": [
                {"type": "MeshShape", "shape": 3, "size": [6, 0, 6], "pickable": False}]} for kind, x in AREAS]},
        ]},
        {"name": "WorldCanvas", "components": [{"type": "Canvas", "renderMode": 0}], "children": [
            {"name": "Sites", "components": [rect()], "children": sites},
            {"name": "FactoryPanels", "components": [rect()], "children": panels},
            {"name": "Unlock", "components": [rect()], "children": tooltips},
            {"name": "Rewards", "components": [rect()], "children": rewards},
        ]},
    ]
    return {"objects": objects}


def dump(value, indent=0):
    """Compact where it reads well: an object per line once it is short enough."""
    text = json.dumps(value)
    if len(text) + indent <= 110 or not isinstance(value, (dict, list)):
        return text
    pad = " " * (indent + 2)
    if isinstance(value, list):
        return "[\n" + ",\n".join(pad + dump(v, indent + 2) for v in value) + "\n" + " " * indent + "]"
    return "{\n" + ",\n".join(pad + json.dumps(k) + ": " + dump(v, indent + 2) for k, v in value.items()) + "\n" + " " * indent + "}"


def plot_panels(count=24):
    names = [f"Plot{i:02d}" for i in range(1, count + 1)]
    plots = [plot(name, 4 + 2.4 * (i % 6), "Wood", 4 * (i // 6)) for i, name in enumerate(names)]
    sites = [instance("ConstructionSite", "WorldCanvas/Sites", f"{name}Site", {"ConstructionSite": {
        "_canvas": {"ref": "WorldCanvas", "component": "Canvas"},
        "_target": {"ref": f"Town/Plots/{name}", "component": "ConstructionObject"},
    }}) for name in names]
    return {"objects": context() + [
        {"name": "Ground", "components": [{"type": "MeshShape", "shape": 3, "size": [100, 0, 100]}]},
        {"name": "MainCamera", "transform": {"position": [10, 22, -8], "rotation": [55, 0, 0]},
         "components": [{"type": "Camera", "main": True, "fieldOfView": 60}]},
        {"name": "Town", "components": [{"type": "ConstructionsManager"}],
         "children": [{"name": "Plots", "children": plots}]},
        {"name": "WorldCanvas", "components": [{"type": "Canvas", "renderMode": 0}], "children": [
            {"name": "Sites", "components": [rect()], "children": sites}]},
    ]}


if __name__ == "__main__":
    (HERE / "PanelTown.json").write_text(dump(town()) + "\n")
    bench = HERE.parents[2] / "bench" / "panels"
    bench.mkdir(exist_ok=True)
    (bench / "PlotPanels.json").write_text(dump(plot_panels()) + "\n")

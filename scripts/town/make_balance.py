#!/usr/bin/env python3
"""Writes the level's balance under content/config/ from the tables below.

    python3 scripts/town/make_balance.py           # rewrites the configuration files
    python3 scripts/town/make_balance.py --check   # exits 1 when a committed file is stale

content/README.md ("Balance") explains the numbers and the measured pace. Only the Python
standard library is used; LevelConfigsInstaller.json is not written here.
"""

import argparse
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONFIG = os.path.join(ROOT, "content", "config")

LADDER_LEVELS = 100
# Per factory: income of level 1, income growth per level, price of level 2, price growth per level.
LADDERS = {
    "WoodConfig": (2, 1.05, 12, 1.095),
    "RockConfig": (4, 1.05, 60, 1.095),
    "MetalConfig": (8, 1.05, 300, 1.095),
}

# (area, level): (wood, rock, metal, population reward)
NEW_BUILDINGS = {
    ("Wood", 1): (5, 0, 0, 5), ("Wood", 2): (10, 0, 0, 8), ("Wood", 3): (20, 0, 0, 12), ("Wood", 4): (35, 0, 0, 18),
    ("Rock", 1): (10, 10, 0, 10), ("Rock", 2): (15, 15, 0, 15), ("Rock", 3): (25, 25, 0, 22), ("Rock", 4): (40, 40, 0, 32),
    ("Metal", 1): (15, 15, 10, 18), ("Metal", 2): (25, 25, 15, 26), ("Metal", 3): (35, 35, 25, 38),
    ("Metal", 4): (50, 50, 40, 55),
}
REPAIRING = {
    ("Wood", 1): (5, 0, 0, 2), ("Wood", 2): (8, 0, 0, 3), ("Wood", 3): (12, 0, 0, 5), ("Wood", 4): (15, 0, 0, 7),
    ("Rock", 1): (5, 5, 0, 3), ("Rock", 2): (8, 8, 0, 5), ("Rock", 3): (12, 12, 0, 8), ("Rock", 4): (15, 15, 0, 11),
    ("Metal", 1): (5, 5, 5, 5), ("Metal", 2): (8, 8, 5, 8), ("Metal", 3): (12, 12, 8, 12), ("Metal", 4): (15, 15, 10, 16),
}

UNLOCK_ROCK = 250
UNLOCK_METAL = 1250

TRUCKS = {"Capacity": 5, "Speed": 5.0}

# The shop shows its lines stacked in one place, the last one on top: listed dearest first, the
# cheapest upgrade left is the one the player sees.
UPGRADES = [
    # index, name, description, price, value, type
    (10, "Metal bonus", "Metal pays half as much again per unit", 120000, 0.5, "FactoryProfitMetal"),
    (9, "Huge trucks", "Every truck carries 5 more units", 60000, 5, "TrucksCapacity"),
    (8, "Express roads", "Trucks drive half again as fast", 30000, 0.5, "TrucksSpeed"),
    (7, "Stone bonus", "Rock pays half as much again per unit", 15000, 0.5, "FactoryProfitRock"),
    (6, "Third crew", "One more construction at a time", 8000, 1, "MoreConstructions"),
    (5, "Large trucks", "Every truck carries 3 more units", 3000, 3, "TrucksCapacity"),
    (4, "Timber bonus", "Wood pays half as much again per unit", 1200, 0.5, "FactoryProfitWood"),
    (3, "Better roads", "Trucks drive a quarter faster", 500, 0.25, "TrucksSpeed"),
    (2, "Second crew", "One more construction at a time", 200, 1, "MoreConstructions"),
    (1, "Bigger trucks", "Every truck carries 2 more units", 60, 2, "TrucksCapacity"),
]

# Chapter by chapter, milestone by milestone: (text, type, target, coins).
CHAPTERS = [
    [  # the wood area
        [("Build your first house", "CompleteBuilding", 1, 20),
         ("Raise the sawmill to level 3", "UpgradeFactoryWood", 3, 30),
         ("Earn 100 coins", "EarnMoney", 100, 30)],
        [("Build 4 more houses", "CompleteBuilding", 4, 50),
         ("Raise the sawmill to level 10", "UpgradeFactoryWood", 10, 80),
         ("Buy bigger trucks", "IncreaseTrucksCapacity", 1, 60)],
        [("Build or improve 6 buildings", "CompleteBuilding", 6, 120),
         ("Earn 1500 coins", "EarnMoney", 1500, 150),
         ("Unlock the quarry", "UnlockFactory", 2, 200)],
    ],
    [  # the rock area
        [("Raise the quarry to level 5", "UpgradeFactoryRock", 5, 300),
         ("Build or improve 8 buildings", "CompleteBuilding", 8, 300),
         ("Hire a second crew", "AddConstruction", 1, 250),
         ("Earn 5000 coins", "EarnMoney", 5000, 300)],
        [("Raise the sawmill to level 25", "UpgradeFactoryWood", 25, 600),
         ("Build better roads", "IncreaseTrucksSpeed", 1, 500),
         ("Raise the quarry to level 15", "UpgradeFactoryRock", 15, 600),
         ("Build or improve 10 buildings", "CompleteBuilding", 10, 600)],
        [("Buy large trucks", "IncreaseTrucksCapacity", 1, 1000),
         ("Raise the quarry to level 25", "UpgradeFactoryRock", 25, 1200),
         ("Earn 25K coins", "EarnMoney", 25000, 1500),
         ("Unlock the metal works", "UnlockFactory", 3, 2000)],
    ],
    [  # the metal area
        [("Raise the metal works to level 5", "UpgradeFactoryMetal", 5, 3000),
         ("Build or improve 10 buildings", "CompleteBuilding", 10, 3000),
         ("Hire a third crew", "AddConstruction", 1, 3000),
         ("Raise the sawmill to level 50", "UpgradeFactoryWood", 50, 4000)],
        [("Raise the metal works to level 25", "UpgradeFactoryMetal", 25, 6000),
         ("Build express roads", "IncreaseTrucksSpeed", 1, 6000),
         ("Earn 200K coins", "EarnMoney", 200000, 8000),
         ("Build or improve 12 buildings", "CompleteBuilding", 12, 8000)],
        [("Buy huge trucks", "IncreaseTrucksCapacity", 1, 12000),
         ("Raise the quarry to level 50", "UpgradeFactoryRock", 50, 12000),
         ("Raise the metal works to level 50", "UpgradeFactoryMetal", 50, 15000),
         ("Earn 1M coins", "EarnMoney", 1000000, 20000)],
    ],
]
# (chapter, milestone): coins, or None for a modernisation (one more building level).
MILESTONES = {
    (1, 1): 100, (1, 2): None, (1, 3): 500,
    (2, 1): None, (2, 2): 1500, (2, 3): 3000,
    (3, 1): None, (3, 2): 10000, (3, 3): 25000,
}


def ladder(income1, income_growth, price2, price_growth):
    rows = []
    for level in range(1, LADDER_LEVELS + 1):
        income = round(income1 * income_growth ** (level - 1))
        price = 0 if level == 1 else round(price2 * price_growth ** (level - 2))
        rows.append({"Level": level, "Price": price, "Income": income})
    return {"Upgrade": rows}


def spawn_rows(table):
    rows = []
    for area in ("Wood", "Rock", "Metal"):
        for level in range(1, 5):
            wood, rock, metal, reward = table[(area, level)]
            rows.append({"AreaUnlocked": area, "BuildingLevel": level,
                         "WoodMin": wood, "WoodMax": round(wood * 1.5),
                         "RocksMin": rock, "RocksMax": round(rock * 1.5),
                         "MetalMin": metal, "MetalMax": round(metal * 1.5),
                         "Reward": reward})
    return {"Entries": rows}


def quests():
    rows = []
    index = 0
    for chapter, milestones in enumerate(CHAPTERS, start=1):
        for milestone in milestones:
            for text, kind, value, reward in milestone:
                index += 1
                rows.append({"Chapter": chapter, "Quest": text, "Value": value, "Reward": reward, "Type": kind,
                             "Index": index})
    return {"Quests": rows}


def milestones():
    rows = []
    for (chapter, milestone), reward in sorted(MILESTONES.items()):
        rows.append({"Chapter": chapter, "Milestone": milestone, "Reward": reward or 0,
                     "IsModernization": reward is None})
    return {"Milestones": rows}


def files():
    return {
        "FactoryUpgradesConfig.json": {name: ladder(*LADDERS[name]) for name in ("WoodConfig", "MetalConfig", "RockConfig")},
        "BuildingsData.json": {"NewBuildings": spawn_rows(NEW_BUILDINGS), "Repairing": spawn_rows(REPAIRING)},
        "FactoriesUnlockData.json": {"UnlockRock": UNLOCK_ROCK, "UnlockMetal": UNLOCK_METAL},
        "TrucksData.json": TRUCKS,
        "UpgradesData.json": {"Upgrades": [
            {"Name": n, "Description": d, "Price": p, "Value": v, "Type": t, "Index": i}
            for i, n, d, p, v, t in UPGRADES]},
        "QuestsData.json": quests(),
        "MilestonesData.json": milestones(),
        "ConstructionsData.json": {"Constructions": [
            {"TrucksAmount": 1, "ConstructionsCount": 10}, {"TrucksAmount": 1, "ConstructionsCount": 8},
            {"TrucksAmount": 1, "ConstructionsCount": 6}]},
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    stale = []
    for name, data in files().items():
        path = os.path.join(CONFIG, name)
        text = json.dumps(data, indent=2) + "\n"
        if args.check:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    stale.append(name)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("stale: %s (run scripts/town/make_balance.py)" % ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

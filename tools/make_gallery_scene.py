#!/usr/bin/env python3
"""Writes assets/scenes/Gallery.json and the materials it names: the eight species side by side,
each walking on the spot, on the ground of the four environments with their plants and rocks
behind, under the forest sky. Run it after tools/import_art.py changes a model."""
import argparse
import json
import os

from gltf_tree import model_tree, clip_names

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")

# name, x, z: two rows facing +X (side on to the camera)
ANIMALS = [("Stag", -7.5, 0.0), ("Deer", -2.5, 0.0), ("Wolf", 2.5, 0.0), ("Lion", 7.5, 0.0),
           ("Bear", -8.25, 6.0), ("Zebra", -2.75, 6.0), ("Rhinoceros", 2.75, 6.0), ("Hippo", 8.25, 6.0)]
ENVIRONMENTS = ["Forest", "Desert", "Mountain", "Snow"]
# environment: [(model, x offset in its strip, z)]
SETS = {
    "Forest": [("ForestFir", -2.0, 24.0), ("ForestPine", 2.5, 30.0), ("ForestBush", 1.5, 15.0),
               ("ForestRock", -1.5, 16.5)],
    "Desert": [("DesertPalm", 0.5, 25.0), ("DesertBush", -2.0, 15.5), ("DesertRock", 2.0, 16.0)],
    "Mountain": [("MountainPine", -1.0, 28.0), ("MountainBush", 2.5, 15.0), ("MountainRock", -1.0, 17.5)],
    "Snow": [("SnowFir", 1.5, 24.0), ("SnowPine", -2.5, 31.0), ("SnowRock", 0.0, 17.0)],
}
STRIP = 9.0  # metres of ground per environment
OUTER = 150.0  # how far the outer strips run on to the sides
DEPTH = 260.0  # metres of ground from the camera onwards
TILE = 3.0  # metres of ground per repeat of a ground texture


def side(i):
    return "Wide" if i in (0, len(ENVIRONMENTS) - 1) else ""


def materials():
    out = {}
    for i, env in enumerate(ENVIRONMENTS):
        width = STRIP + (OUTER if side(i) else 0)
        out["Ground%s%s" % (env, side(i))] = {"shader": "Standard", "mainTexture": "Ground%sLow" % env,
                                             "mainTextureScale": [width / TILE, DEPTH / TILE]}
        out["Sky" + env] = {"shader": "Skybox/Cubemap", "textures": [{"name": "_Tex", "cubemap": env}]}
        # For rolling terrain: low ground, higher ground, cliffs on steep slopes, tops (where the
        # environment has a fourth texture).
        layers = [{"name": "_GroundMid", "texture": "Ground%sMid" % env},
                  {"name": "_GroundSteep", "texture": "Ground%sSteep" % env}]
        if env in ("Forest", "Mountain"):
            layers.append({"name": "_GroundHigh", "texture": "Ground%sHigh" % env})
        out["Ground%sTerrain" % env] = {
            "shader": "Standard", "mainTexture": "Ground%sLow" % env, "mainTextureScale": [80, 80],
            "textures": layers,
            "floats": [{"name": "_MidHeight", "value": 12}, {"name": "_HighHeight", "value": 21},
                       {"name": "_HeightBand", "value": 2.5}, {"name": "_Steepness", "value": 0.3}]}
    return out


def animal(name, x, z):
    def mesh(node):
        return {"name": node["name"], "components": [
            {"type": "SkinnedMeshRenderer", "sharedMesh": name, "materials": [name]}]}
    tree = model_tree(name, mesh)
    tree["position"] = [x, 0, z]
    tree["rotation"] = [0, 90, 0]
    tree["components"] = [{"type": "Animation", "clip": name + ".Walk",
                           "clips": ["%s.%s" % (name, c) for c in clip_names(name)],
                           "playAutomatically": True}]
    return tree


def scenery(model, x, z):
    return {"name": model, "position": [x, 0, z], "rotation": [0, (x * 37 + z * 11) % 360, 0],
            "components": [{"type": "MeshFilter", "mesh": model},
                           {"type": "MeshRenderer", "materials": [model]}]}


def scene():
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.4, -10.5], "rotation": [7, 0, 0],
         "components": [{"type": "Camera", "clearFlags": "Skybox", "fieldOfView": 60, "farClipPlane": 400},
                        {"type": "AudioListener"}]},
        {"name": "Sun", "rotation": [45, -30, 0],
         "components": [{"type": "Light", "lightType": "Directional", "color": [1, 0.96, 0.88, 1],
                         "intensity": 1.0}]},
        {"name": "Environment", "components": [
            {"type": "RenderSettingsData", "ambientLight": [0.5, 0.52, 0.56, 1], "skybox": "SkyForest",
             "fog": True, "fogMode": "ExponentialSquared", "fogColor": [0.72, 0.76, 0.8, 1],
             "fogDensity": 0.008}]},
    ]
    for i, env in enumerate(ENVIRONMENTS):
        cx = (i - 1.5) * STRIP
        # The outer strips run on to the sides so the ground reaches the horizon everywhere.
        lo, hi = (cx - STRIP / 2, cx + STRIP / 2)
        lo, hi = (lo - OUTER if i == 0 else lo), (hi + OUTER if i == len(ENVIRONMENTS) - 1 else hi)
        objects.append({"name": env + "Ground", "position": [(lo + hi) / 2, 0, DEPTH / 2 - 20],
                        "scale": [(hi - lo) / 10, 1, DEPTH / 10],
                        "components": [{"type": "MeshFilter", "mesh": "Plane"},
                                       {"type": "MeshRenderer", "materials": ["Ground%s%s" % (env, side(i))]}]})
        objects.append({"name": env + "Set", "children": [scenery(m, cx + dx, z) for m, dx, z in SETS[env]]})
    objects.append({"name": "Animals", "children": [animal(*a) for a in ANIMALS]})
    return {"objects": objects}


def write(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    args = argparse.ArgumentParser(description="Writes the Gallery scene and its materials into a data folder.")
    args.add_argument("--out", default=ASSETS, help="the data folder to write into (default: assets/)")
    out = args.parse_args().out
    for sub in ("materials", "scenes"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    for name, m in materials().items():
        write(os.path.join(out, "materials", name + ".json"), m)
    write(os.path.join(out, "scenes", "Gallery.json"), scene())
    print("wrote the Gallery scene and", len(materials()), "materials")

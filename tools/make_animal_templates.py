#!/usr/bin/env python3
"""Writes assets/prefabs/<Animal>.json: the animal templates of the hunting scene, built from
primitives. Child 0 ("Body") carries the skinned mesh whose material the infrared view swaps; the
organs "Lungs", "Brain" and "Heart" (tagged so) each have their marker as child 0."""
import argparse
import json
import os

# name: (body length, body height, body width, leg length, coat material, size scale)
ANIMALS = {
    "Stag": (1.7, 0.9, 0.5, 0.9, "AnimalCoat", 1.0),
    "Deer": (1.4, 0.75, 0.42, 0.8, "AnimalCoat", 0.9),
    "Bear": (1.9, 1.1, 0.9, 0.6, "BearCoat", 1.1),
    "Hippo": (3.0, 1.3, 1.4, 0.5, "BearCoat", 1.2),
    "Lion": (1.9, 0.9, 0.6, 0.7, "AnimalCoat", 1.0),
    "Rhinoceros": (3.2, 1.5, 1.2, 0.7, "BearCoat", 1.2),
    "Zebra": (2.0, 1.0, 0.55, 0.9, "AnimalCoat", 1.0),
    "Wolf": (1.3, 0.6, 0.35, 0.6, "BearCoat", 0.9),
}


def mesh(name, primitive, material, pos, scale, skinned=False):
    if skinned:
        components = [{"type": "SkinnedMeshRenderer", "sharedMesh": primitive, "materials": [material]},
                      {"type": "BoxCollider"}]
    else:
        components = [{"type": "MeshFilter", "mesh": primitive}, {"type": "MeshRenderer", "materials": [material]}]
    return {"name": name, "position": pos, "scale": scale, "components": components}


def organ(tag, pos, size):
    return {"name": tag, "tag": tag, "position": pos, "children": [
        dict(mesh("Marker", "Sphere", "OrganMarker", [0, 0, 0], [size, size, size]), active=False, layer=8)]}


def animal(name, length, height, width, leg, coat, k):
    top = leg + height
    parts = [
        mesh("Body", "Box", coat, [0, leg + height / 2, 0], [width, height, length], skinned=True),
        mesh("Head", "Box", coat, [0, top + 0.15, length / 2 + 0.25], [width * 0.6, height * 0.55, 0.5]),
    ]
    for i, (x, z) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)]):
        parts.append(mesh("Leg%d" % i, "Cylinder", coat, [x * width * 0.35, leg / 2, z * length * 0.38],
                          [0.14, leg / 2, 0.14]))
    parts += [
        organ("Lungs", [0, leg + height * 0.55, length * 0.15], 0.28),
        organ("Heart", [0, leg + height * 0.4, length * 0.28], 0.2),
        organ("Brain", [0, top + 0.2, length / 2 + 0.3], 0.14),
    ]
    return {"objects": [{"name": name, "scale": [k, k, k], "children": parts}]}


here = os.path.dirname(os.path.abspath(__file__))
args = argparse.ArgumentParser(description="Writes the animal templates into a data folder's prefabs/.")
args.add_argument("--out", default=os.path.join(here, "..", "assets"),
                  help="the data folder to write into (default: the repository's assets/)")
folder = os.path.join(args.parse_args().out, "prefabs")
os.makedirs(folder, exist_ok=True)
for name, shape in ANIMALS.items():
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump(animal(name, *shape), f, indent=1)
        f.write("\n")
print("wrote", len(ANIMALS), "templates")

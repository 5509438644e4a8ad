#!/usr/bin/env python3
"""Writes assets/prefabs/<Animal>.json: the animal templates of the hunting scene, from the imported
models (assets/models/<Animal>.glb, see tools/import_art.py). Child 0 ("Body") carries the skinned
mesh whose material the infrared view swaps, and the body's box collider; the model's bones follow
as ordinary child objects, and the hit zones ride on them, laid out by tools/animal_zones.py:
"Head" and "Brain" on the head bone, "Heart" and "Lungs" on the chest bone. Every zone is tagged
with its name and carries its hit receiver; each organ has its marker as child 0. The root plays
the model's idle clip, holds all its clips (named "<Animal>.<Clip>") and the animal's hit points.
Beside each animal: <Animal>Dead.json, its dead body, and BloodHit.json, the blood of a strike."""
import argparse
import json
import os

import animal_zones
from gltf_tree import clip_names, find, mesh_bounds, model_tree

def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def qrot(q, v):
    x, y, z, _ = qmul(qmul(q, (v[0], v[1], v[2], 0.0)), (-q[0], -q[1], -q[2], q[3]))
    return (x, y, z)


def world_poses(tree):
    """name -> (position, rotation) of every object of the tree at rest, in the model's space."""
    out = {}

    def walk(o, p, q):
        t = o.get("position", [0, 0, 0])
        r = o.get("rotation", [0, 0, 0, 1])
        wt = qrot(q, t)
        wp = (wt[0] + p[0], wt[1] + p[1], wt[2] + p[2])
        wq = qmul(q, r)
        out[o["name"]] = (wp, wq)
        for c in o.get("children", []):
            walk(c, wp, wq)

    walk(tree, (0, 0, 0), (0, 0, 0, 1))
    return out


def r4(v):
    return [round(x, 4) + 0.0 for x in v]


def local_to(bone_pose, target):
    """A model-space point in a bone's own space."""
    (bp, bq) = bone_pose
    d = (target[0] - bp[0], target[1] - bp[1], target[2] - bp[2])
    return r4(qrot((-bq[0], -bq[1], -bq[2], bq[3]), d))


def receiver(zone, name):
    """The hit receiver of one zone: damage goes to the DamageManager on the root (found when the
    receiver is created), with blood and the flesh sound at the hit point."""
    return {"type": "Hit_" + zone, "RootObject": name, "DecayFX": "BloodHit", "Sounds": ["hit_flesh"]}


def zone_object(tag, name, bone_pose, center, collider, marker_size=None):
    """A zone on a bone, tagged with its name, turned so that it lines up with the model's axes at
    rest; an organ has its marker as child 0."""
    out = {"name": tag, "tag": tag, "position": local_to(bone_pose, center),
           "rotation": r4(qinv(bone_pose[1])), "components": [collider, receiver(tag, name)]}
    if marker_size:
        s = round(marker_size, 4)
        out["children"] = [{"name": "Marker", "active": False, "layer": 8, "scale": [s, s, s],
                            "components": [{"type": "MeshFilter", "mesh": "Sphere"},
                                           {"type": "MeshRenderer", "materials": ["OrganMarker"]}]}]
    return out


def box(size):
    return {"type": "BoxCollider", "size": r4(size)}


def qinv(q):
    return (-q[0], -q[1], -q[2], q[3])


def animal(name):
    zones = animal_zones.layout(name)
    head_bone, chest_bone = zones["head_bone"], zones["chest_bone"]
    lo, hi = mesh_bounds(name)
    k = (hi[2] - lo[2]) / 2.0  # the animal's size: zones and markers scale with it
    poses = world_poses(model_tree(name, lambda node: {"name": "Body"}))
    box_center, box_size = animal_zones.torso_box(lo, hi, poses[head_bone][0][2], k, zones)

    def body(node):
        # The torso's box.
        return {"name": "Body", "tag": "Body", "components": [
            {"type": "SkinnedMeshRenderer", "sharedMesh": name, "materials": [name]},
            {"type": "BoxCollider", "center": r4(box_center), "size": r4(box_size)},
            receiver("Body", name)]}

    tree = model_tree(name, body)
    head, chest = find(tree, head_bone), find(tree, chest_bone)
    skull, radius, brain_at, brain_size = animal_zones.head_zones(poses[head_bone][0], k, zones)
    flank = zones["flank"] * k
    heart_at, heart_size = animal_zones.torso_zone(box_center, box_size, zones["heart"], flank)
    lungs_at, lungs_size = animal_zones.torso_zone(box_center, box_size, zones["lungs"], flank)
    head.setdefault("children", [])[:0] = [
        zone_object("Head", name, poses[head_bone], skull,
                    {"type": "SphereCollider", "radius": round(radius, 4)}),
        zone_object("Brain", name, poses[head_bone], brain_at, box(brain_size), min(brain_size)),
    ]
    chest.setdefault("children", [])[:0] = [
        zone_object("Lungs", name, poses[chest_bone], lungs_at, box(lungs_size), min(lungs_size[1:])),
        zone_object("Heart", name, poses[chest_bone], heart_at, box(heart_size), min(heart_size[1:])),
    ]
    # Body first: the infrared view swaps the material of child 0.
    kids = tree["children"]
    kids.sort(key=lambda c: 0 if c["name"] == "Body" else 1)
    tree["components"] = [{"type": "Animation", "clip": name + ".Idle",
                           "clips": ["%s.%s" % (name, c) for c in clip_names(name)],
                           "playAutomatically": True},
                          {"type": "DamageManager", "deadbody": [name + "Dead"] * 3}]
    return {"objects": [tree]}


def dead_body(name):
    """The dead animal: the same objects by name (so a copy can be posed like the live one) with
    no zones, playing its death clip, which holds its last pose."""
    tree = model_tree(name, lambda node: {"name": "Body", "components": [
        {"type": "SkinnedMeshRenderer", "sharedMesh": name, "materials": [name]}]})
    tree["name"] = name + "Dead"
    tree["components"] = [{"type": "Animation", "clip": name + ".Death", "clips": [name + ".Death"],
                           "playAutomatically": True}]
    return {"objects": [tree]}


# Blood where a bullet strikes an animal: a short burst of dark red drops.
BLOOD = {"objects": [{"name": "BloodHit", "components": [
    {"type": "ParticleSystem", "loop": False, "duration": 0.5, "emissionRate": 0,
     "bursts": [{"time": 0, "count": 40}], "startLifetime": 0.8, "startSpeed": 2.5, "startSize": 0.07,
     "startColor": [0.45, 0.02, 0.02, 1], "colorOverLifetime": True, "endColor": [0.3, 0, 0, 0],
     "gravityModifier": 1, "shape": "Cone", "shapeAngle": 35, "shapeRadius": 0.03, "maxParticles": 60}]}]}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = argparse.ArgumentParser(description="Writes the animal templates into a data folder's prefabs/.")
    args.add_argument("--out", default=os.path.join(here, "..", "assets"),
                      help="the data folder to write into (default: the repository's assets/)")
    folder = os.path.join(args.parse_args().out, "prefabs")
    os.makedirs(folder, exist_ok=True)
    files = {"BloodHit": BLOOD}
    for name in animal_zones.SPECIES:
        files[name] = animal(name)
        files[name + "Dead"] = dead_body(name)
    for file, data in files.items():
        with open(os.path.join(folder, file + ".json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
    print("wrote", len(files), "templates")


if __name__ == "__main__":
    main()

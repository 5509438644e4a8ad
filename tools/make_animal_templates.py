#!/usr/bin/env python3
"""Writes assets/prefabs/<Animal>.json: the animal templates of the hunting scene, from the imported
models (assets/models/<Animal>.glb, see tools/import_art.py). Child 0 ("Body") carries the skinned
mesh whose material the infrared view swaps, and the body's box collider; the model's bones follow
as ordinary child objects, and the zones ride on them: "Head" (a sphere collider) and "Brain" on
the head bone, "Heart" and "Lungs" on the chest bone. Each organ (tagged with its name) has its
marker as child 0 and a sphere collider reaching the animal's surface where the organ lies. The
root plays the model's idle clip and holds all its clips (named "<Animal>.<Clip>")."""
import argparse
import json
import os

from gltf_tree import clip_names, find, mesh_bounds, model_tree

# name: (head bone, chest bone)
ANIMALS = {
    "Stag": ("head", "spine1"),
    "Deer": ("head", "spine1"),
    "Bear": ("Ursidae_Head", "Ursidae_Spine_3"),
    "Hippo": ("Hippopotamidae_Head", "Hippopotamidae_Spine_2"),
    "Lion": ("Bone06", "Bone04"),
    "Rhinoceros": ("head", "spine2"),
    "Zebra": ("head", "front_belly"),
    "Wolf": ("Head", "Bone_001"),
}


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


def organ(tag, position, size):
    return {"name": tag, "tag": tag, "position": position,
            "components": [{"type": "SphereCollider", "radius": round(size / 2, 4)}],
            "children": [{"name": "Marker", "active": False, "layer": 8, "scale": [size, size, size],
                          "components": [{"type": "MeshFilter", "mesh": "Sphere"},
                                         {"type": "MeshRenderer", "materials": ["OrganMarker"]}]}]}


def animal(name, head_bone, chest_bone):
    lo, hi = mesh_bounds(name)
    height, length, width = hi[1] - lo[1], hi[2] - lo[2], hi[0] - lo[0]
    k = length / 2.0  # the animal's size: zones and markers scale with it

    def body(node):
        # The torso's box: the middle of the body's length and the upper part of its height.
        return {"name": "Body", "components": [
            {"type": "SkinnedMeshRenderer", "sharedMesh": name, "materials": [name]},
            {"type": "BoxCollider", "center": r4([0, height * 0.62, (lo[2] + hi[2]) / 2]),
             "size": r4([width * 0.7, height * 0.42, length * 0.62])}]}

    tree = model_tree(name, body)
    poses = world_poses(tree)
    head_pos, chest_pos = poses[head_bone][0], poses[chest_bone][0]
    head = find(tree, head_bone)
    chest = find(tree, chest_bone)
    brain_at = (head_pos[0], head_pos[1] + 0.03 * k, head_pos[2] + 0.08 * k)
    skull_at = (head_pos[0], head_pos[1], head_pos[2] + 0.1 * k)
    heart_at = (chest_pos[0], chest_pos[1] - 0.2 * k, chest_pos[2] + 0.04 * k)
    lungs_at = (chest_pos[0], chest_pos[1] - 0.08 * k, chest_pos[2] - 0.08 * k)
    head.setdefault("children", [])[:0] = [
        {"name": "Head", "position": local_to(poses[head_bone], skull_at),
         "components": [{"type": "SphereCollider", "radius": round(0.16 * k, 4)}]},
        organ("Brain", local_to(poses[head_bone], brain_at), round(0.1 * k, 4)),
    ]
    chest.setdefault("children", [])[:0] = [
        organ("Lungs", local_to(poses[chest_bone], lungs_at), round(0.26 * k, 4)),
        organ("Heart", local_to(poses[chest_bone], heart_at), round(0.16 * k, 4)),
    ]
    # Body first: the infrared view swaps the material of child 0.
    kids = tree["children"]
    kids.sort(key=lambda c: 0 if c["name"] == "Body" else 1)
    tree["components"] = [{"type": "Animation", "clip": name + ".Idle",
                           "clips": ["%s.%s" % (name, c) for c in clip_names(name)],
                           "playAutomatically": True}]
    return {"objects": [tree]}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = argparse.ArgumentParser(description="Writes the animal templates into a data folder's prefabs/.")
    args.add_argument("--out", default=os.path.join(here, "..", "assets"),
                      help="the data folder to write into (default: the repository's assets/)")
    folder = os.path.join(args.parse_args().out, "prefabs")
    os.makedirs(folder, exist_ok=True)
    for name, (head, chest) in ANIMALS.items():
        with open(os.path.join(folder, name + ".json"), "w") as f:
            json.dump(animal(name, head, chest), f, indent=1)
            f.write("\n")
    print("wrote", len(ANIMALS), "templates")


if __name__ == "__main__":
    main()

"""The node tree of a model under assets/models/<name>.glb as scene-file objects, in the engine's
space (x mirrored, the way the engine's glTF reader turns it), so templates and scenes can put
colliders and markers under a model's bones. Standard library only."""
import json
import os
import struct

MODELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "models")


def read_doc(name):
    with open(os.path.join(MODELS, name + ".glb"), "rb") as f:
        data = f.read()
    magic, version, total = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF" or version != 2 or total != len(data):
        raise ValueError("%s.glb: not a glTF 2.0 binary" % name)
    (length,) = struct.unpack_from("<I", data, 12)
    return json.loads(data[20:20 + length])


def r6(v):
    return [round(x, 6) + 0.0 for x in v]


def node_object(doc, index, mesh_object):
    n = doc["nodes"][index]
    obj = {"name": n.get("name", "Node%d" % index)}
    if "translation" in n:
        t = n["translation"]
        obj["position"] = r6([-t[0], t[1], t[2]])
    if "rotation" in n:
        q = n["rotation"]
        obj["rotation"] = r6([q[0], -q[1], -q[2], q[3]])
    if "mesh" in n:
        obj.update(mesh_object(n))
    kids = [node_object(doc, c, mesh_object) for c in n.get("children", [])]
    if kids:
        obj["children"] = kids
    return obj


def model_tree(name, mesh_object):
    """The model's root object (named after the model) with its node tree. mesh_object(node)
    returns the fields (name, components) of the object that draws the mesh."""
    doc = read_doc(name)
    root = doc["scenes"][doc.get("scene", 0)]["nodes"][0]
    tree = node_object(doc, root, mesh_object)
    tree["name"] = name
    return tree


def find(tree, name):
    """The object of that name in a tree, or None."""
    if tree.get("name") == name:
        return tree
    for c in tree.get("children", []):
        hit = find(c, name)
        if hit:
            return hit
    return None


def mesh_bounds(name):
    """(min, max) of the model's rest mesh in the engine's space."""
    doc = read_doc(name)
    acc = doc["accessors"][doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"]]
    lo, hi = acc["min"], acc["max"]
    return [-hi[0], lo[1], lo[2]], [-lo[0], hi[1], hi[2]]


def clip_names(name):
    return [a["name"] for a in read_doc(name).get("animations", [])]

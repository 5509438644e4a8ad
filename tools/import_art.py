#!/usr/bin/python3
"""Converts the art and sound the game uses from the Debian art package credited in
assets/ATTRIBUTION.md into standard files under assets/, and writes that file anew.

A maintainer's tool, run once by hand (never by set-up, the build or the tests):

    apt-get install <the art package> python3-pil      # or unpack the package anywhere
    tools/import_art.py [path/to/public.zip]

Models become glTF 2.0 binaries (assets/models/<Name>.glb: mesh, skin, one animation per clip,
the base-colour texture as PNG inside); skies six PNG faces (assets/skies/<Name>/); ground
textures PNG (assets/textures/); sounds stay Ogg Vorbis (assets/sounds/). Textures are decoded
with Pillow; everything else uses the standard library only, so the conversion functions can be
tested on a machine without Pillow.

Source formats (little-endian):
  PMD "PSMD" v4: u32 version, u32 data size, u32 vertex count, u32 uv-set count; per vertex
    position, normal (3 f32 each), uv sets (2 f32 each), 4 bone indices (u8, 255 none),
    4 weights (f32); u32 face count, faces 3 u16; u32 bone count, rest states translation (3 f32)
    + rotation (x, y, z, w f32), absolute in model space; u32 prop points: u32 name length, name,
    translation, rotation, u8 bone.
  PSA "PSSA" v1: u32 version, u32 data size, u32 name length, name, f32 frame length (ms),
    u32 bone count, u32 frame count, frames x bones of translation + rotation (model space).
The package's models face -Z; ours face +Z, stand on y = 0 and are sized in metres.
"""
import io
import json
import math
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET
import zipfile

DEFAULT_ZIP = "/usr/share/games/0ad/mods/public/public.zip"
# For the attribution the licence requires (and only there).
PACKAGE = "0ad-data"
LICENCE = "CC BY-SA 3.0"
HOLDER = "(c) Wildfire Games"
MAX_JOINTS = 64
# How the game plays each clip once it runs past its end (the engine's wrap modes).
WRAP = {"Death": "ClampForever", "Attack": "Once"}

# ---------------------------------------------------------------------------------------------
# Source formats


class FormatError(ValueError):
    pass


class Reader:
    def __init__(self, data, label):
        self.data, self.pos, self.label = data, 0, label

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise FormatError("%s: truncated at byte %d" % (self.label, self.pos))
        values = struct.unpack_from("<" + fmt, self.data, self.pos)
        self.pos += size
        return values

    def bytes(self, n):
        if self.pos + n > len(self.data):
            raise FormatError("%s: truncated at byte %d" % (self.label, self.pos))
        out = self.data[self.pos:self.pos + n]
        self.pos += n
        return out


def read_pmd(data, label="mesh"):
    """A PMD mesh as a dict of lists (positions, normals, uvs, joints, weights, faces, bones,
    props); bones and props as (translation, rotation) in model space."""
    r = Reader(data, label)
    if r.bytes(4) != b"PSMD":
        raise FormatError("%s: not a PMD mesh" % label)
    version, _size, nverts, nuv = r.take("4I")
    if version != 4:
        raise FormatError("%s: PMD version %d, expected 4" % (label, version))
    m = {"positions": [], "normals": [], "uvs": [], "joints": [], "weights": []}
    for _ in range(nverts):
        m["positions"].append(r.take("3f"))
        m["normals"].append(r.take("3f"))
        uv = r.take("%df" % (2 * nuv)) if nuv else (0.0, 0.0)
        m["uvs"].append(uv[:2])
        m["joints"].append(r.take("4B"))
        m["weights"].append(r.take("4f"))
    (nfaces,) = r.take("I")
    m["faces"] = [r.take("3H") for _ in range(nfaces)]
    for f in m["faces"]:
        if max(f) >= nverts:
            raise FormatError("%s: face index out of range" % label)
    (nbones,) = r.take("I")
    m["bones"] = []
    for _ in range(nbones):
        v = r.take("7f")
        m["bones"].append((v[:3], v[3:]))
    (nprops,) = r.take("I")
    m["props"] = {}
    for _ in range(nprops):
        (n,) = r.take("I")
        name = r.bytes(n).decode("utf-8", "replace")
        v = r.take("7fB")
        m["props"][name] = (v[:3], v[3:7], v[7])
    return m


def read_psa(data, label="clip"):
    """A PSA clip: name, frame length in seconds, frames[frame][bone] = (translation, rotation)."""
    r = Reader(data, label)
    if r.bytes(4) != b"PSSA":
        raise FormatError("%s: not a PSA clip" % label)
    version, _size, n = r.take("3I")
    if version != 1:
        raise FormatError("%s: PSA version %d, expected 1" % (label, version))
    name = r.bytes(n).decode("utf-8", "replace")
    (frame_ms,) = r.take("f")
    nbones, nframes = r.take("2I")
    frames = []
    for _ in range(nframes):
        pose = []
        for _ in range(nbones):
            v = r.take("7f")
            pose.append((v[:3], v[3:]))
        frames.append(pose)
    return {"name": name, "frame_seconds": frame_ms / 1000.0, "frames": frames}


def skeleton_bones(xml_text):
    """Bones of the first standard skeleton in a skeleton file, depth first, as (name, parent);
    the order in which the package's meshes list their bones."""
    root = ET.fromstring(xml_text)
    std = root.find("standard_skeleton")
    out = []

    def walk(el, parent):
        for b in el.findall("bone"):
            out.append((b.get("name"), parent))
            walk(b, len(out) - 1)

    walk(std, -1)
    return out


# ---------------------------------------------------------------------------------------------
# Rotations (x, y, z, w)


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def qinv(q):
    return (-q[0], -q[1], -q[2], q[3])


def qnorm(q):
    n = math.sqrt(sum(c * c for c in q)) or 1.0
    return tuple(c / n for c in q)


def qrot(q, v):
    x, y, z, _ = qmul(qmul(q, (v[0], v[1], v[2], 0.0)), qinv(q))
    return (x, y, z)


def qaxis(axis, degrees):
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def matrix(t, q):
    """Column-major 4x4 of a rotation then a translation."""
    x, y, z, w = q
    return [1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
            2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
            2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,
            t[0], t[1], t[2], 1]


def inverse_rigid(t, q):
    qi = qinv(q)
    ti = qrot(qi, t)
    return (-ti[0], -ti[1], -ti[2]), qi


class Placement:
    """The package's model space to ours: turned to face +Z, scaled to metres, lifted."""

    def __init__(self, scale=1.0, lift=0.0):
        self.scale, self.lift = scale, lift

    def point(self, p):
        return (-p[0] * self.scale, p[1] * self.scale + self.lift, -p[2] * self.scale)

    def direction(self, n):
        return (-n[0], n[1], -n[2])

    def rotation(self, q):
        return qnorm((-q[0], q[1], -q[2], q[3]))


def local_pose(pose, parents):
    """Model-space (t, q) per bone to parent-relative (t, q)."""
    out = []
    for i, (t, q) in enumerate(pose):
        p = parents[i]
        if p < 0:
            out.append((t, q))
            continue
        pt, pq = pose[p]
        pqi = qinv(pq)
        lt = qrot(pqi, (t[0] - pt[0], t[1] - pt[1], t[2] - pt[2]))
        out.append((lt, qnorm(qmul(pqi, q))))
    return out


# ---------------------------------------------------------------------------------------------
# glTF 2.0 binary


class GlbWriter:
    def __init__(self):
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "hunt import_art"},
                    "buffers": [], "bufferViews": [], "accessors": []}

    def view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        v = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            v["target"] = target
        self.bin += data
        self.doc["bufferViews"].append(v)
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, fmt, ctype, atype, rows, target=None, minmax=False, normalized=False):
        flat = [c for row in rows for c in (row if isinstance(row, (tuple, list)) else (row,))]
        data = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        a = {"bufferView": self.view(data, target), "componentType": ctype, "count": len(rows),
             "type": atype}
        if normalized:
            a["normalized"] = True
        if minmax:
            width = len(rows[0]) if isinstance(rows[0], (tuple, list)) else 1
            cols = [[r[i] if width > 1 else r for r in rows] for i in range(width)]
            a["min"] = [min(c) for c in cols]
            a["max"] = [max(c) for c in cols]
        self.doc["accessors"].append(a)
        return len(self.doc["accessors"]) - 1

    def image(self, png, name):
        self.doc.setdefault("images", []).append(
            {"bufferView": self.view(png), "mimeType": "image/png", "name": name})
        self.doc.setdefault("samplers", [{"magFilter": 9729, "minFilter": 9987}])
        self.doc.setdefault("textures", []).append({"sampler": 0, "source": len(self.doc["images"]) - 1})
        return len(self.doc["textures"]) - 1

    def bytes(self):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.doc["buffers"] = [{"byteLength": len(self.bin)}]
        text = json.dumps(self.doc, separators=(",", ":")).encode()
        while len(text) % 4:
            text += b" "
        total = 12 + 8 + len(text) + 8 + len(self.bin)
        return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") + text +
                struct.pack("<I4s", len(self.bin), b"BIN\x00") + bytes(self.bin))


def read_glb(data):
    """(document, binary chunk) of a .glb; for the tests and the template generator."""
    magic, version, total = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF" or version != 2 or total != len(data):
        raise FormatError("not a glTF 2.0 binary")
    jlen, jtype = struct.unpack_from("<I4s", data, 12)
    doc = json.loads(data[20:20 + jlen])
    blen, _ = struct.unpack_from("<I4s", data, 20 + jlen)
    return doc, data[28 + jlen:28 + jlen + blen]


def accessor_rows(doc, binary, index):
    a = doc["accessors"][index]
    v = doc["bufferViews"][a["bufferView"]]
    fmt = {5126: "f", 5123: "H", 5125: "I", 5121: "B"}[a["componentType"]]
    width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[a["type"]]
    flat = struct.unpack_from("<%d%s" % (a["count"] * width, fmt), binary, v.get("byteOffset", 0))
    if width == 1:
        return list(flat)
    return [tuple(flat[i:i + width]) for i in range(0, len(flat), width)]


def model_glb(name, mesh, place, bones=None, clips=(), texture_png=None, alpha_mask=False):
    """One model as .glb bytes. mesh: a read_pmd dict; bones: [(name, parent)] for a skinned
    model (None for a static one); clips: [(clip name, read_psa dict)]."""
    g = GlbWriter()
    positions = [place.point(p) for p in mesh["positions"]]
    normals = [place.direction(n) for n in mesh["normals"]]
    # The package winds front faces the other way round from glTF.
    indices = [i for a, b, c in mesh["faces"] for i in (a, c, b)]
    big = len(positions) > 65535
    attrs = {
        "POSITION": g.accessor("f", 5126, "VEC3", positions, 34962, minmax=True),
        "NORMAL": g.accessor("f", 5126, "VEC3", normals, 34962),
        "TEXCOORD_0": g.accessor("f", 5126, "VEC2", [tuple(uv) for uv in mesh["uvs"]], 34962),
    }
    nodes = []
    root = {"name": name, "children": []}
    nodes.append(root)
    skinned = bones is not None and len(mesh["bones"]) > 0
    if skinned:
        if len(bones) > MAX_JOINTS:
            raise FormatError("%s: %d bones, at most %d" % (name, len(bones), MAX_JOINTS))
        joints, weights = [], []
        for js, ws in zip(mesh["joints"], mesh["weights"]):
            pairs = [(j, w) for j, w in zip(js, ws) if j != 255 and w > 0]
            total = sum(w for _, w in pairs)
            if not pairs or total <= 0:
                pairs, total = [(0, 1.0)], 1.0
            pairs = (pairs + [(0, 0.0)] * 4)[:4]
            joints.append(tuple(j for j, _ in pairs))
            weights.append(tuple(w / total for _, w in pairs))
        attrs["JOINTS_0"] = g.accessor("B", 5121, "VEC4", joints, 34962)
        attrs["WEIGHTS_0"] = g.accessor("f", 5126, "VEC4", weights, 34962)
    prim = {"attributes": attrs,
            "indices": g.accessor("I" if big else "H", 5125 if big else 5123, "SCALAR", indices, 34963),
            "mode": 4}
    material = {"name": name, "pbrMetallicRoughness": {"metallicFactor": 0.0, "roughnessFactor": 1.0}}
    if texture_png:
        material["pbrMetallicRoughness"]["baseColorTexture"] = {"index": g.image(texture_png, name)}
    if alpha_mask:
        material["alphaMode"] = "MASK"
        material["alphaCutoff"] = 0.5
        material["doubleSided"] = True
    prim["material"] = 0
    g.doc["materials"] = [material]
    g.doc["meshes"] = [{"name": name, "primitives": [prim]}]
    mesh_node = {"name": name + "Mesh", "mesh": 0}
    nodes.append(mesh_node)
    root["children"].append(1)
    if skinned:
        parents = [p for _, p in bones]
        rest = [(place.point(t), place.rotation(q)) for t, q in mesh["bones"]]
        local = local_pose(rest, parents)
        first = len(nodes)
        for i, ((bname, parent), (t, q)) in enumerate(zip(bones, local)):
            nodes.append({"name": bname, "translation": list(t), "rotation": list(q)})
        for i, (_, parent) in enumerate(bones):
            if parent < 0:
                root["children"].append(first + i)
            else:
                nodes[first + parent].setdefault("children", []).append(first + i)
        ibm = [matrix(*inverse_rigid(t, q)) for t, q in rest]
        g.doc["skins"] = [{"name": name, "joints": list(range(first, first + len(bones))),
                           "skeleton": first, "inverseBindMatrices": g.accessor("f", 5126, "MAT4", ibm)}]
        mesh_node["skin"] = 0
        animations = []
        for clip_name, clip in clips:
            if len(clip["frames"][0]) != len(bones):
                raise FormatError("%s: clip %s has %d bones, the mesh %d" %
                                  (name, clip_name, len(clip["frames"][0]), len(bones)))
            times = [i * clip["frame_seconds"] for i in range(len(clip["frames"]))]
            tin = g.accessor("f", 5126, "SCALAR", times, minmax=True)
            poses = [local_pose([(place.point(t), place.rotation(q)) for t, q in f], parents)
                     for f in clip["frames"]]
            samplers, channels = [], []
            for b in range(len(bones)):
                for path, k in (("translation", 0), ("rotation", 1)):
                    rows = [p[b][k] for p in poses]
                    if k == 1:
                        # Keep neighbouring keys in the same hemisphere so slerp takes the short way.
                        fixed = [rows[0]]
                        for q in rows[1:]:
                            if sum(a * c for a, c in zip(q, fixed[-1])) < 0:
                                q = tuple(-c for c in q)
                            fixed.append(q)
                        rows = fixed
                    out = g.accessor("f", 5126, "VEC4" if k else "VEC3", rows)
                    samplers.append({"input": tin, "output": out, "interpolation": "LINEAR"})
                    channels.append({"sampler": len(samplers) - 1, "target": {"node": first + b, "path": path}})
            animations.append({"name": clip_name, "samplers": samplers, "channels": channels,
                               "extras": {"wrap": WRAP.get(clip_name, "Loop")}})
        if animations:
            g.doc["animations"] = animations
    g.doc["nodes"] = nodes
    g.doc["scenes"] = [{"nodes": [0]}]
    g.doc["scene"] = 0
    return g.bytes()


# ---------------------------------------------------------------------------------------------
# Editing meshes and clips before conversion


def bounds(points):
    return ([min(p[i] for p in points) for i in range(3)], [max(p[i] for p in points) for i in range(3)])


def attach_prop(mesh, prop_mesh, point):
    """Merges a rigid prop mesh into a skinned mesh at a prop point (relative to its bone)."""
    t, q, bone = point
    bt, bq = mesh["bones"][bone]
    wt = qrot(bq, t)
    wt = (wt[0] + bt[0], wt[1] + bt[1], wt[2] + bt[2])
    wq = qmul(bq, q)
    base = len(mesh["positions"])
    for p, n, uv in zip(prop_mesh["positions"], prop_mesh["normals"], prop_mesh["uvs"]):
        rp = qrot(wq, p)
        mesh["positions"].append((rp[0] + wt[0], rp[1] + wt[1], rp[2] + wt[2]))
        mesh["normals"].append(qrot(wq, n))
        mesh["uvs"].append(uv)
        mesh["joints"].append((bone, 255, 255, 255))
        mesh["weights"].append((1.0, 0.0, 0.0, 0.0))
    mesh["faces"] += [(a + base, b + base, c + base) for a, b, c in prop_mesh["faces"]]


def lunge_from_run(run, bones, forward_bone=0, reach=0.8, lift=0.15):
    """An attack made from a run clip: one stride with the body thrust forward and back."""
    frames = run["frames"]
    out = []
    n = len(frames)
    for i, pose in enumerate(frames):
        s = math.sin(math.pi * i / max(1, n - 1))
        # The package faces -Z: forward is -Z before placement.
        dz, dy = -reach * s, lift * s
        out.append([((t[0], t[1] + dy, t[2] + dz), q) for t, q in pose])
    return {"name": "lunge", "frame_seconds": run["frame_seconds"], "frames": out}


# ---------------------------------------------------------------------------------------------
# What the game takes from the package

ANIMALS = [
    # name, mesh, skeleton file, texture, height in metres, clips {ours: package file}
    ("Stag", "deer_mesh", "deer", "animal_deer_01.png", 1.9,
     {"Idle": "deer_idle_01", "Walk": "deer_walk_01", "Run": "deer_run_01", "Death": "deer_death_01"}),
    ("Deer", "deer_mesh", "deer", "animal_deer_02.png", 1.4,
     {"Idle": "deer_idle_01", "Walk": "deer_walk_01", "Run": "deer_run_01", "Death": "deer_death_02"}),
    ("Bear", "bear", "ursidae_armature", "animal_bear_brown.png", 1.45,
     {"Idle": "bear_idle_01", "Walk": "bear_walk", "Run": "bear_run", "Attack": "bear_attack_01",
      "Death": "bear_death_01"}),
    ("Lion", "animal_lion", None, "animal_lion.png", 1.25,
     {"Idle": "lion_idle_01", "Walk": "lion_walk", "Run": "lion_run", "Death": "lion_death"}),
    ("Wolf", "wolf", "wolf", "animal_wolf_grey.png", 0.9,
     {"Idle": "wolf_idle_01", "Walk": "wolf_walk", "Run": "wolf_run", "Attack": "wolf_attack_01",
      "Death": "wolf_death_01"}),
    ("Hippo", "fauna_hippopotamus", "hippopotamus_armature", "fauna_hippopotamus_01.png", 1.6,
     {"Idle": "hippopotamus_idle_01", "Walk": "hippopotamus_walk", "Run": "hippopotamus_trot",
      "Attack": "hippopotamus_attack", "Death": "hippopotamus_death"}),
    ("Rhinoceros", "rhino", "rhino", "animal_rhino.png", 1.8,
     {"Idle": "rhino_idle", "Walk": "rhino_walk", "Run": "rhino_run", "Attack": "rhino_attack",
      "Death": "rhino_death"}),
    ("Zebra", "zebra", "zebra", "animal_zebra.dds", 1.65,
     {"Idle": "zebra_idle", "Walk": "zebra_walk", "Run": "zebra_run", "Death": "zebra_death"}),
]
ANIMAL_ACTORS = {"Stag": "deer.xml", "Deer": "deer.xml", "Bear": "bear_brown.xml", "Lion": "lion.xml",
                 "Wolf": "wolf.xml", "Hippo": "hippopotamus.xml", "Rhinoceros": "rhino.xml",
                 "Zebra": "zebra.xml"}

# name, mesh (art/meshes/gaia/), texture (art/textures/skins/gaia/), height in metres, foliage,
# actor it comes from
PLANTS = [
    ("ForestFir", "fir_tree_tall_1", "tree_fir_tall_1.png", 14.0, True, "flora/trees/fir_tree.xml"),
    ("ForestPine", "pine2", "pine.dds", 12.0, True, "flora/trees/pine.xml"),
    ("ForestBush", "bush_tempe_la_a_1", "bush_tempe_la_a.dds", 1.2, True, "props/flora/bush_tempe_a.xml"),
    ("ForestRock", "stone_granite_me_a", "stone_granite.dds", 1.4, False, "geology/stone_granite_med.xml"),
    ("DesertPalm", "tree_palm_date_b", "tree_palmdate_a.dds", 10.0, True, "flora/trees/palm_date.xml"),
    ("DesertBush", "bush_dese_a_1", "bush_dese_a.dds", 1.0, True, "props/flora/bush_desert_a.xml"),
    ("DesertRock", "stone_granite_me_b", "stone_desert_small_a.dds", 1.6, False, "geology/stone_desert_med.xml"),
    ("MountainPine", "pine1", "pine.dds", 13.0, True, "flora/trees/pine.xml"),
    ("MountainBush", "bush_tempe_la_a_2", "bush_tempe_la_a2.dds", 1.0, True, "props/flora/bush_tempe_a.xml"),
    ("MountainRock", "wrld_rock_highland1", "wrld_rock_highlands.dds", 3.0, False, "geology/highland1.xml"),
    ("SnowFir", "fir_tree_tall_2", "tree_fir_tall_3.png", 13.0, True, "flora/trees/fir_tree_winter.xml"),
    ("SnowPine", "pine3", "pine_w.dds", 11.0, True, "flora/trees/pine_w.xml"),
    ("SnowRock", "wrld_rock_snow1", "wrld_rock_snow1.dds", 2.5, False, "geology/snow1.xml"),
]

GROUNDS = {
    "Forest": ["temp_grass_long.png", "temp_forestfloor_pine.png", "temp_cliff_a.dds", "temp_dirt_gravel.dds"],
    "Desert": ["desert_sand_dunes_100.dds", "desert_dirt_rough.dds", "desert_cliff_1.dds"],
    "Mountain": ["alpine_grass_a.png", "alpine_dirt.dds", "alpine_cliff_a.dds", "alpine_snow_a.dds"],
    "Snow": ["polar_snow_a.dds", "polar_tundra_snow.dds", "polar_cliff_a.dds"],
}
GROUND_KINDS = ["Low", "Mid", "Steep", "High"]

SKIES = {"Forest": "cumulus", "Desert": "cloudless", "Mountain": "stratus", "Snow": "overcast"}

SOUNDS = {
    # A recording named like one of the game's sound recipes takes that recipe's place.
    "call_lion": "audio/actor/fauna/animal/lion_select1.ogg",
    "attack_lion": "audio/actor/fauna/animal/lion_attack1.ogg",
    "call_zebra": "audio/actor/fauna/animal/horse_idle1.ogg",
    "ambience_forest": "audio/ambient/dayscape/day_temperate_11.ogg",
    "ambience_river": "audio/ambient/water/river_slow_21.ogg",
    "step_snow": "audio/actor/singlesteps/fs_snow_11.ogg",
}

ANIMAL_TEXTURE = 512
PLANT_TEXTURE = 256
GROUND_TEXTURE = 256
SKY_FACE = 512


class Importer:
    def __init__(self, zip_path, out):
        self.zip = zipfile.ZipFile(zip_path)
        self.out = out
        self.credits = []  # (our file, [source files], what was changed)

    def read(self, name):
        return self.zip.read(name)

    def texture(self, path, size, mode="RGB"):
        from PIL import Image  # python3-pil; only the real import needs it
        name = "art/textures/skins/" + path if not path.startswith("art/") else path
        if not name.endswith(".dds"):
            name += ".cached.dds"
        elif "/skins/" in name and not name.endswith(".cached.dds"):
            name += ".cached.dds"
        img = Image.open(io.BytesIO(self.read(name)))
        img = img.convert("RGBA" if mode == "RGBA" else "RGB")
        if max(img.size) > size:
            img = img.resize((size, size * img.size[1] // img.size[0]), Image.LANCZOS)
        buf = io.BytesIO()
        img.save(buf, "PNG", optimize=True)
        return buf.getvalue(), name, img.size

    def write(self, rel, data):
        path = os.path.join(self.out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    def animals(self):
        for name, mesh_name, skel, tex, height, clips in ANIMALS:
            src = "art/meshes/skeletal/%s.dae.cached.pmd" % mesh_name
            mesh = read_pmd(self.read(src), src)
            sources = [src, "art/actors/fauna/" + ANIMAL_ACTORS[name]]
            changes = []
            if name == "Stag":
                asrc = "art/meshes/props/deer_antlers.dae.cached.pmd"
                attach_prop(mesh, read_pmd(self.read(asrc), asrc), mesh["props"]["antler"])
                sources += [asrc, "art/actors/props/fauna/deer_antlers.xml"]
                changes.append("antlers merged onto the head bone at the mesh's antler point")
            if skel:
                ssrc = "art/skeletons/%s.xml" % skel
                bones = skeleton_bones(self.read(ssrc).decode("utf-8"))
                sources.append(ssrc)
                if len(bones) != len(mesh["bones"]):
                    raise FormatError("%s: skeleton %s has %d bones, mesh %d" %
                                      (name, skel, len(bones), len(mesh["bones"])))
            else:
                bones = [("Bone%02d" % i, -1) for i in range(len(mesh["bones"]))]
                changes.append("the mesh names no skeleton: its bones are named Bone00.. and kept flat")
            lo, hi = bounds(mesh["positions"])
            scale = height / (hi[1] - lo[1])
            place = Placement(scale, -lo[1] * scale)
            loaded = []
            for ours, theirs in clips.items():
                csrc = "art/animation/quadraped/%s.dae.cached.psa" % theirs
                loaded.append((ours, read_psa(self.read(csrc), csrc)))
                sources.append(csrc)
            if "Attack" not in clips and name == "Lion":
                run = dict(loaded)["Run"]
                loaded.append(("Attack", lunge_from_run(run, bones)))
                changes.append("an Attack clip made from the run clip as a lunge (body thrust 0.8 "
                               "package units forward and back over one stride)")
            png, tsrc, tsize = self.texture("skeletal/" + tex, ANIMAL_TEXTURE)
            sources.append(tsrc)
            changes.append("converted to glTF 2.0 (mesh, skin, one animation per clip); turned to face "
                           "+Z, scaled to %.2f m tall, standing on y = 0; texture decoded from DXT, "
                           "scaled to %dx%d and stored as PNG inside" % (height, tsize[0], tsize[1]))
            data = model_glb(name, mesh, place, bones, loaded, png)
            self.write("models/%s.glb" % name, data)
            self.credits.append(("models/%s.glb" % name, sources, "; ".join(changes)))
            print("%-12s %6d bytes, %d bones, %d clips" % (name, len(data), len(bones), len(loaded)))

    def plants(self):
        for name, mesh_name, tex, height, foliage, actor in PLANTS:
            src = "art/meshes/gaia/%s.dae.cached.pmd" % mesh_name
            mesh = read_pmd(self.read(src), src)
            lo, hi = bounds(mesh["positions"])
            scale = height / (hi[1] - lo[1])
            place = Placement(scale, -lo[1] * scale)
            png, tsrc, tsize = self.texture("gaia/" + tex, PLANT_TEXTURE, "RGBA" if foliage else "RGB")
            data = model_glb(name, mesh, place, None, (), png, alpha_mask=foliage)
            self.write("models/%s.glb" % name, data)
            self.credits.append(("models/%s.glb" % name, [src, tsrc, "art/actors/" + actor],
                                 "converted to glTF 2.0; scaled to %.1f m tall, standing on y = 0; texture "
                                 "decoded from DXT, scaled to %dx%d%s and stored as PNG inside" %
                                 (height, tsize[0], tsize[1], ", alpha-tested both sides" if foliage else "")))
            print("%-12s %6d bytes" % (name, len(data)))

    def grounds(self):
        for env, files in GROUNDS.items():
            for kind, f in zip(GROUND_KINDS, files):
                src = "art/textures/terrain/types/%s.cached.dds" % f
                png, _, tsize = self.texture(src, GROUND_TEXTURE)
                rel = "textures/Ground%s%s.png" % (env, kind)
                self.write(rel, png)
                self.credits.append((rel, [src], "decoded from DXT, scaled to %dx%d, stored as PNG" % tsize))

    def skies(self):
        from PIL import Image
        for env, sky in SKIES.items():
            faces = {}
            sources = []
            # The package names its side faces as seen from outside the cube: its "left" is the
            # face on our right.
            for face, theirs in (("front", "front"), ("back", "back"), ("left", "right"),
                                 ("right", "left"), ("top", "top")):
                src = "art/textures/skies/%s/%s.dds.cached.dds" % (sky, theirs)
                png, _, _ = self.texture(src, SKY_FACE)
                faces[face] = png
                sources.append(src)
            # The package has no floor face: ours is the mean colour of the sides' lowest rows.
            rows = []
            for face in ("front", "back", "left", "right"):
                img = Image.open(io.BytesIO(faces[face])).convert("RGB")
                rows += [img.getpixel((x, img.size[1] - 1)) for x in range(img.size[0])]
            mean = tuple(sum(p[i] for p in rows) // len(rows) for i in range(3))
            size = Image.open(io.BytesIO(faces["front"])).size
            buf = io.BytesIO()
            Image.new("RGB", size, mean).save(buf, "PNG")
            faces["bottom"] = buf.getvalue()
            for face, png in faces.items():
                self.write("skies/%s/%s.png" % (env, face), png)
            self.credits.append(("skies/%s/*.png" % env, sources,
                                 "decoded from DXT, scaled to at most %dx%d, stored as PNG; left and right "
                                 "swapped to face inwards; bottom.png made by the tool as the mean colour of "
                                 "the sides' lowest rows" % (SKY_FACE, SKY_FACE)))

    def sounds(self):
        for ours, src in SOUNDS.items():
            rel = "sounds/%s.ogg" % ours
            self.write(rel, self.read(src))
            recipe = os.path.join(self.out, "sounds", ours + ".json")
            if os.path.exists(recipe):
                os.remove(recipe)
                print("sounds/%s.json: replaced by the recording" % ours)
            self.credits.append((rel, [src], "copied unchanged"))

    def attribution(self):
        lines = ["# Attribution", "",
                 "The models, textures, skies and recordings listed here come from the data files of "
                 "Debian's `%s` package (0 A.D., %s), licensed under %s "
                 "(https://creativecommons.org/licenses/by-sa/3.0/). They were converted by "
                 "`tools/import_art.py`; the converted files are under the same licence. Original author: "
                 "Wildfire Games (http://www.wildfiregames.com/). As the package's art/LICENSE.txt says, "
                 "some of its textures are derived from materials provided by CGTextures "
                 "(http://www.cgtextures.com/), distributed as CC BY-SA by their permission." % (PACKAGE, HOLDER, LICENCE),
                 "", "| file (under assets/) | source files (in public.zip) | licence | what was changed |",
                 "| --- | --- | --- | --- |"]
        for rel, sources, change in self.credits:
            lines.append("| %s | %s | %s, %s | %s |" % (rel, "<br>".join(sources), LICENCE, HOLDER, change))
        self.write("ATTRIBUTION.md", ("\n".join(lines) + "\n").encode())


def main(argv):
    zip_path = argv[1] if len(argv) > 1 else DEFAULT_ZIP
    if not os.path.isfile(zip_path):
        print("no %s: install the art package named in assets/ATTRIBUTION.md or give the path of "
              "its public.zip" % zip_path,
              file=sys.stderr)
        return 1
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    imp = Importer(zip_path, out)
    imp.animals()
    imp.plants()
    imp.grounds()
    imp.skies()
    imp.sounds()
    imp.attribution()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

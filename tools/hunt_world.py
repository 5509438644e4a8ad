"""The hunting scene's world for tools/make_hunt_scene.py: the landscape's mesh groups, the four
environments' materials, water, weather, ambience, the environment handle and the objectives.

Every landscape mesh belongs to one of eight groups; the environment handle gives each group the
material of the chosen environment ("<Environment><Group>", written here into materials/)."""
import math

ENVIRONMENTS = ["Forest", "Desert", "Mountain", "Snow"]
# group suffix -> the handle's renderer array
GROUPS = [("Cliff", "CliffMesh"), ("DirtEdge", "DirtEdgeMesh"), ("GroudBrush", "GroundBrushMesh"),
          ("Trees", "TreeMesh"), ("WallRoof", "WallMesh"), ("Piper", "PipeMesh"),
          ("Terrain", "TerrainMesh"), ("TexFased", "TexFasedMesh")]


def mat(color=(1, 1, 1, 1), texture=None, scale=None, shader="Standard", floats=None):
    m = {"shader": shader, "color": list(color)}
    if texture:
        m["mainTexture"] = texture
    if scale:
        m["mainTextureScale"] = list(scale)
    if floats:
        m["floats"] = [{"name": k, "value": v} for k, v in floats.items()]
    return m


# The look of each environment: green wet woods, dry sand and scrub, grey rock and firs, snow.
MATERIALS = {
    "ForestTerrain": mat((0.64, 0.74, 0.52, 1), "GroundForestLow", (60, 60)),
    "DesertTerrain": mat((1, 0.97, 0.9, 1), "GroundDesertLow", (60, 60)),
    "MountainTerrain": mat((0.8, 0.8, 0.78, 1), "GroundMountainSteep", (50, 50)),
    "SnowTerrain": mat((1, 1, 1, 1), "GroundSnowLow", (60, 60)),
    "ForestCliff": mat((0.85, 0.9, 0.85, 1), "GroundForestSteep", (4, 2)),
    "DesertCliff": mat((1, 0.9, 0.75, 1), "GroundDesertSteep", (4, 2)),
    "MountainCliff": mat((0.62, 0.62, 0.66, 1), "GroundMountainSteep", (4, 2)),
    "SnowCliff": mat((1, 1, 1, 1), "GroundSnowSteep", (4, 2)),
    "ForestDirtEdge": mat((1, 1, 1, 1), "GroundForestMid", (4, 4)),
    "DesertDirtEdge": mat((1, 1, 1, 1), "GroundDesertMid", (4, 4)),
    "MountainDirtEdge": mat((1, 1, 1, 1), "GroundMountainMid", (4, 4)),
    "SnowDirtEdge": mat((1, 1, 1, 1), "GroundSnowMid", (4, 4)),
    # Brush: the imported bushes' own pictures cut out (green leaves, dry desert scrub, hill
    # shrubs); in the snow, drifts over the brush.
    "ForestGroudBrush": mat((1, 1, 1, 1), "ForestBush", floats={"_Cutoff": 0.5, "_Cull": 0}),
    "DesertGroudBrush": mat((1, 0.9, 0.62, 1), "DesertBush", floats={"_Cutoff": 0.5, "_Cull": 0}),
    "MountainGroudBrush": mat((1, 1, 1, 1), "MountainBush", floats={"_Cutoff": 0.5, "_Cull": 0}),
    "SnowGroudBrush": mat((0.88, 0.9, 0.95, 1), "Noise", (2, 2)),
    # The imported trees' own pictures, leaves cut out where the picture is clear, both faces drawn.
    "ForestTrees": mat((1, 1, 1, 1), "ForestPine", floats={"_Cutoff": 0.5, "_Cull": 0}),
    "DesertTrees": mat((1, 1, 1, 1), "DesertPalm", floats={"_Cutoff": 0.5, "_Cull": 0}),
    "MountainTrees": mat((1, 1, 1, 1), "MountainPine", floats={"_Cutoff": 0.5, "_Cull": 0}),
    "SnowTrees": mat((1, 1, 1, 1), "SnowPine", floats={"_Cutoff": 0.5, "_Cull": 0}),
    "ForestWallRoof": mat((0.55, 0.4, 0.28, 1), "BarkNoise", (2, 2)),
    "DesertWallRoof": mat((0.85, 0.7, 0.5, 1), "DirtNoise", (2, 2)),
    "MountainWallRoof": mat((0.5, 0.45, 0.4, 1), "RockNoise", (2, 2)),
    "SnowWallRoof": mat((0.92, 0.94, 0.97, 1), "Noise", (2, 2)),
    "ForestPiper": mat((0.45, 0.47, 0.5, 1)),
    "DesertPiper": mat((0.55, 0.35, 0.2, 1)),
    "MountainPiper": mat((0.4, 0.42, 0.45, 1)),
    "SnowPiper": mat((0.7, 0.74, 0.8, 1)),
    "ForestTexFased": mat((0.6, 0.45, 0.3, 1), "BarkNoise", (3, 1)),
    "DesertTexFased": mat((0.8, 0.65, 0.45, 1), "BarkNoise", (3, 1)),
    "MountainTexFased": mat((0.5, 0.42, 0.35, 1), "BarkNoise", (3, 1)),
    "SnowTexFased": mat((0.75, 0.7, 0.65, 1), "BarkNoise", (3, 1)),
    # The scope glass reflects the sky of the environment: a clear, faintly green-blue coated
    # lens on both faces, a little of the sky head-on and more of it towards its rim.
    "ScopeGlass": {"shader": "Transparent/Reflective", "color": [0.16, 0.3, 0.32, 0.12],
                   "textures": [{"name": "_Cube", "cubemap": "Forest"}],
                   "floats": [{"name": "_Reflection", "value": 0.12}, {"name": "_Cull", "value": 0}]},
}
assert all(e + g in MATERIALS for e in ENVIRONMENTS for g, _ in GROUPS)


GROUND = "Terrain#TerrainRenderer"
# The landscape: gentle hills on a valley floor, cliffs rising at the edge of the playing area, a
# lake. The renderer and the collider are made from the same numbers.
TERRAIN = {"seed": 11, "size": 360.0, "resolution": 181, "heightScale": 10.0, "featureSize": 90.0,
           "octaves": 5, "basinRadius": 112.0, "rimWidth": 34.0, "rimHeight": 42.0, "floorFlatness": 0.75,
           "lakeX": 70.0, "lakeZ": 60.0, "lakeRadius": 24.0, "lakeDepth": 4.0}
LAKE = (70.0, 60.0, 24.0)
HUT = (-28, -50)  # off every sight line from the player spots


def on_ground(obj, offset=0.0):
    """Stands `obj` on the terrain when the scene is made."""
    obj.setdefault("components", []).append({"type": "PlaceOnGround", "ground": GROUND, "offset": offset})
    return obj


def terrain(groups):
    groups.add("TerrainMesh", "Terrain", "TerrainRenderer")
    # Light bands: the environment's ground texture gives the colour; the cliffs read darker.
    bands = [{"height": 0.0, "color": [0.82, 0.82, 0.8, 1]}, {"height": 0.25, "color": [1, 1, 1, 1]},
             {"height": 0.45, "color": [0.78, 0.76, 0.74, 1]}, {"height": 1.0, "color": [0.66, 0.65, 0.64, 1]}]
    seed = dict(TERRAIN, enabled=True)
    return {"name": "Terrain", "components": [
        dict({"type": "TerrainRenderer", "materials": ["ForestTerrain"], "bands": bands}, **TERRAIN),
        {"type": "TerrainCollider", "generated": seed},
        {"type": "NavMeshSource"}]}


def cliffs(groups):
    """Boulders of the cliffs along the rim that bounds the playing area."""
    out = []
    # Two courses of half-buried rock round the rim, the upper one set between the lower.
    for i in range(56):
        upper = i % 2
        a = (i // 2 + 0.5 * upper) * 2 * math.pi / 28
        r = TERRAIN["basinRadius"] + TERRAIN["rimWidth"] * (0.3 + 0.35 * upper)
        k = 1 + (i * 7 % 5) * 0.15
        name = "Cliff%d" % i
        out.append(on_ground(part(name, "Box", "ForestCliff", (round(r * math.cos(a), 2), 0, round(r * math.sin(a), 2)),
                                  (round(30 * k, 2), round(16 * k, 2), 12), (14 + 6 * (i % 3), round(90 - math.degrees(a)), 4 * (i % 5))),
                             -2.5))
        groups.add("CliffMesh", "Cliffs/" + name)
    return {"name": "Cliffs", "children": out}


def dirt_edges(groups):
    """Bare earth where the ground breaks: round the lake's shore and before the hut."""
    out = []
    lx, lz, lr = LAKE
    for i in range(10):
        a = i * 2 * math.pi / 10
        x, z = lx + (lr - 2) * math.cos(a), lz + (lr - 2) * math.sin(a)
        name = "Shore%d" % i
        out.append(on_ground(part(name, "Cylinder", "ForestDirtEdge", (round(x, 2), 0, round(z, 2)),
                                  (9, 0.15, 5), (0, round(math.degrees(-a)) + 90, 0)), 0.05))
        groups.add("DirtEdgeMesh", "DirtEdges/" + name)
    for i, (x, z) in enumerate([(HUT[0] - 3, HUT[1] - 6), (HUT[0] + 4, HUT[1] - 7), (HUT[0] - 8, HUT[1] - 2)]):
        name = "Yard%d" % i
        out.append(on_ground(part(name, "Cylinder", "ForestDirtEdge", (x, 0, z), (6, 0.12, 4)), 0.04))
        groups.add("DirtEdgeMesh", "DirtEdges/" + name)
    return {"name": "DirtEdges", "children": out}


def water():
    lx, lz, lr = LAKE
    # At the height of the shore, a little below it.
    return {"name": "Water", "children": [on_ground({"prefab": "Lake", "name": "Lake", "position": [lx, 0, lz],
                                                     "scale": [lr * 0.22, 1, lr * 0.22]}, -1.6)]}


class Groups:
    """Collects the renderer references of the eight groups while the world is built."""

    def __init__(self):
        self.paths = {array: [] for _, array in GROUPS}

    def add(self, array, path, component="MeshRenderer"):
        self.paths[array].append(path + "#" + component)


def part(name, mesh, material, position, scale, rotation=(0, 0, 0), collider=False):
    comps = [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "materials": [material]}]
    if collider:
        comps.append({"type": "BoxCollider"})
    return {"name": name, "position": list(position), "rotation": list(rotation), "scale": list(scale),
            "components": comps}


def hut(groups, at):
    """A hunter's hut: log walls and a roof, a plank facade with a door, a fence with a water pipe."""
    x, z = at
    root = "Landmarks/Hut"
    kids = [
        part("Walls", "Box", "ForestWallRoof", (0, 1.4, 0), (6, 2.8, 4.5), collider=True),
        part("RoofLeft", "Box", "ForestWallRoof", (0, 3.35, -1.2), (6.6, 0.15, 2.9), (32, 0, 0)),
        part("RoofRight", "Box", "ForestWallRoof", (0, 3.35, 1.2), (6.6, 0.15, 2.9), (-32, 0, 0)),
        part("Facade", "Box", "ForestTexFased", (0, 1.3, -2.3), (5.6, 2.4, 0.1)),
        part("Door", "Box", "ForestTexFased", (1.2, 1.0, -2.37), (1.0, 2.0, 0.06)),
    ]
    for k in ("Walls", "RoofLeft", "RoofRight"):
        groups.add("WallMesh", root + "/" + k)
    for k in ("Facade", "Door"):
        groups.add("TexFasedMesh", root + "/" + k)
    fence = []
    for i in range(9):
        fence.append(part("Post%d" % i, "Box", "ForestTexFased", (-8 + i * 2, 0.6, -6), (0.15, 1.2, 0.15)))
        groups.add("TexFasedMesh", root + "/Fence/Post%d" % i)
    for j, h in enumerate((0.45, 0.95)):
        fence.append(part("Rail%d" % j, "Box", "ForestTexFased", (0, h, -6), (16.2, 0.1, 0.06)))
        groups.add("TexFasedMesh", root + "/Fence/Rail%d" % j)
    kids.append({"name": "Fence", "children": fence})
    pipe = [part("Run", "Cylinder", "ForestPiper", (4.5, 0.35, -3), (0.2, 3, 0.2), (0, 0, 90)),
            part("Riser", "Cylinder", "ForestPiper", (6, 0.8, -3), (0.2, 0.8, 0.2)),
            part("Tap", "Cylinder", "ForestPiper", (6, 1.55, -3.25), (0.12, 0.25, 0.12), (90, 0, 0))]
    for k in ("Run", "Riser", "Tap"):
        groups.add("PipeMesh", root + "/WaterPipe/" + k)
    kids.append({"name": "WaterPipe", "children": pipe})
    return on_ground({"name": "Hut", "position": [x, 0, z], "rotation": [0, 200, 0], "children": kids}, -0.1)


def weather():
    """Rain and snowfall from a roof of sky that follows the viewing camera, so drops and flakes
    fall round the player wherever he walks or looks (+Z of the box turned down to -Y). Software
    drawing pays for each particle's pixels: some hundreds alive, thin streaks of rain, small
    flakes, and nothing emitted beyond the distance where one would still be made out."""
    def fall(name, color, speed, size, rate, life, gravity, box, height, streak, most):
        system = {"type": "ParticleSystem", "prewarm": True, "shape": "Box", "shapeBox": [box, box, 1], "emissionRate": rate,
                  "startLifetime": life, "startSpeed": speed, "startSize": size, "gravityModifier": gravity,
                  "maxParticles": most, "startColor": list(color)}
        if streak:
            system["streak"] = streak
        return {"name": name, "active": False, "position": [0, height, 0], "rotation": [90, 0, 0], "components": [
            system, {"type": "FollowCamera", "offset": [0, height, 0]}]}
    return {"name": "Weather", "children": [
        # Drops at about 17 m/s drawn 0.6 m long, from 10 m up to 5 m under the eye.
        fall("Raining", (0.8, 0.84, 0.92, 0.6), 15, 0.018, 520, 0.85, 0.5, 26, 10, 0.035, 460),
        # Flakes drifting down at 1-2 m/s from 8 m up.
        fall("Snowfalling", (1, 1, 1, 0.95), 1.1, 0.05, 100, 7.5, 0.025, 30, 8, 0, 760)]}


def ambience():
    def loop(name, clip):
        return {"name": name, "active": False, "components": [
            {"type": "AudioSource", "clip": clip, "loop": True, "playOnAwake": True, "volume": 0.5}]}
    return {"name": "Ambience", "children": [loop("ForestSound", "ambience_forest"),
                                             loop("SnowSound", "ambience_snow")]}


def environment_handle(groups, water, forest_tree, infrared):
    c = {"type": "KQ_Game_Handle", "Snowfalling": "Weather/Snowfalling", "Raining": "Weather/Raining",
         "water": water}
    for e in ["Snow", "Forest", "Desert", "Mountain"]:
        for g, _ in GROUPS:
            c[e + g] = e + g
    for _, array in GROUPS:
        c[array] = groups.paths[array]
    c.update({"skyboxes": ["SkySnow", "SkyForest"], "SnowSound": "Ambience/SnowSound",
              "ForestSound": "Ambience/ForestSound", "ScopeMaterial": "ScopeGlass",
              "ScopeCupemap": ["Snow", "Forest"], "ForestTree": forest_tree, "InfraredBtn": infrared})
    return {"name": "EnvironmentHandle", "components": [c]}


# Level indexes whose objectives carry the scripted steps: the number of objectives, and how many
# associated objects the first one needs at least (the steps hide some of them).
SCRIPTED = {1: (5, 1), 2: (4, 1), 11: (3, 2), 12: (3, 2), 13: (3, 4), 14: (3, 2)}


def objectives(levels, player_path, rigs):
    """One Level per level index. A hunting level has one kill objective whose associated objects
    mark the kills it asks for; the scripted levels have a chain of objectives for their steps."""
    marks, data = [], []
    for i, (animal, kills, _, _) in enumerate(levels):
        count, needed = SCRIPTED.get(i, (1, 1))
        first = max(kills, needed)
        level_marks, objs = [], []
        for k in range(count):
            n = first if k == 0 else 1
            assoc = []
            for a in range(n):
                name = "O%dM%d" % (k, a)
                level_marks.append({"name": name, "active": False, "position": [0, 0, 10 + a]})
                assoc.append({"DisableOnNext": True, "AObject": "ObjectiveMarks/Level%d/%s" % (i, name)})
            objs.append({"type": "Kill" if k == 0 else "Secure", "AsociatedObjects": assoc})
        marks.append({"name": "Level%d" % i, "children": level_marks})
        data.append({"Name": "Hunt %d %s" % (kills, animal), "All": objs})
    handler = {"name": "Objectives", "components": [{
        "type": "ObjectiveHandler", "AllObjectives": data, "toFade": "Canvas/Fade#Image",
        "lastcheckpointtext": "Canvas/Hud/MessageBox/Message#Text",
        "killedEnemies": "Canvas/Hud/KilledEnemies#Text", "Player": player_path,
        "players": rigs[0], "players1": rigs[1]}]}
    return [handler, {"name": "ObjectiveMarks", "children": marks}]


# Each environment's tree (an imported model, assets/models/) and the scale that makes it about
# 7 m tall. The sparse pines and the palm were picked over the firs, which cost the drawn frame
# about a sixth more.
TREE_MODELS = {"Forest": ("ForestPine", 0.6), "Desert": ("DesertPalm", 0.7), "Mountain": ("MountainPine", 0.55),
               "Snow": ("SnowPine", 0.65)}


def tree(name, parent, groups, **pose):
    """A tree drawn by its environment's model: all four are children, the chosen environment's
    is shown (EnvironmentModels), and each is in the tree mesh group, so the environment handle
    gives it the environment's tree material. The colliders are the trunk and the crown."""
    path = parent + "/" + name
    kids = [{"name": "Trunk", "position": [0, 1.5, 0], "scale": [0.5, 1.5, 0.5],
             "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 2}]},
            {"name": "Crown", "position": [0, 5, 0], "scale": [3.2, 5, 3.2],
             "components": [{"type": "BoxCollider", "center": [0, -0.15, 0], "size": [0.55, 0.6, 0.55]}]}]
    for env in ENVIRONMENTS:
        model, k = TREE_MODELS[env]
        kids.append({"name": env, "active": env == "Forest", "scale": [k, k, k], "components": [
            {"type": "MeshFilter", "mesh": model}, {"type": "MeshRenderer", "materials": [env + "Trees"]}]})
        groups.add("TreeMesh", path + "/" + env)
    models = dict({"type": "EnvironmentModels"}, **{env: path + "/" + env for env in ENVIRONMENTS})
    return dict({"name": name, "components": [models], "children": kids}, **pose)


# Each environment's brush and its scale: the imported bushes (about 1 m), a drift of snow.
BRUSH_MODELS = {"Forest": ("ForestBush", 1.3), "Desert": ("DesertBush", 1.4), "Mountain": ("MountainBush", 1.3),
                "Snow": ("Sphere", None)}


def brush(name, parent, groups, k, **pose):
    """A brush drawn by its environment's model (as `tree` does); in the snow a low white mound."""
    path = parent + "/" + name
    kids = []
    for env in ENVIRONMENTS:
        model, size = BRUSH_MODELS[env]
        scale = [1.4 * k, 0.6 * k, 1.2 * k] if size is None else [size * k] * 3
        child = {"name": env, "active": env == "Forest", "scale": scale, "components": [
            {"type": "MeshFilter", "mesh": model}, {"type": "MeshRenderer", "materials": [env + "GroudBrush"]}]}
        if size is None:
            child["position"] = [0, -0.15 * k, 0]
        kids.append(child)
        groups.add("GroundBrushMesh", path + "/" + env)
    models = dict({"type": "EnvironmentModels"}, **{env: path + "/" + env for env in ENVIRONMENTS})
    return dict({"name": name, "components": [models], "children": kids}, **pose)


def off_line(x, z, a, b, clearance):
    """Whether (x, z) is farther than `clearance` from the segment a-b on the ground."""
    (ax, az), (bx, bz) = a, b
    dx, dz = bx - ax, bz - az
    t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz or 1)))
    return math.hypot(x - ax - t * dx, z - az - t * dz) > clearance


def scatter(spots, groups, lookouts=()):
    """Trees, rocks and brush by a fixed pattern (no randomness: the scene file is stable), none of
    them between a lookout (a player spot) and a target spot."""
    lines = [(l, (sx, sz)) for l in lookouts for sx, _, sz in spots]
    out = []
    for i in range(48):
        angle = i * 2.39996  # golden angle
        r = 25 + (i * 37 % 100) * 1.4
        x, z = r * math.cos(angle), r * math.sin(angle)
        if any(abs(x - sx) < 6 and abs(z - sz) < 6 for sx, _, sz in spots):
            continue
        kind = "Rock" if i % 5 == 0 else "Tree"
        k = 0.8 + (i * 13 % 7) * 0.1
        name = "%s%d" % (kind, i)
        if math.hypot(x - LAKE[0], z - LAKE[1]) < LAKE[2] + 4:
            continue
        if not all(off_line(x, z, a, b, 4 if kind == "Tree" else 6) for a, b in lines):
            continue
        pose = {"position": [round(x, 2), 0, round(z, 2)], "rotation": [0, i * 47 % 360, 0], "scale": [k, k, k]}
        if kind == "Tree":
            out.append(on_ground(tree(name, "Scenery", groups, **pose), -0.2))
        else:
            out.append(on_ground(dict({"prefab": kind, "name": name}, **pose), -0.2))
            groups.add("CliffMesh", "Scenery/" + name)
    for i in range(30):
        angle = i * 2.39996 + 1.1
        r = 12 + (i * 53 % 100) * 1.1
        x, z = r * math.cos(angle), r * math.sin(angle)
        name = "Brush%d" % i
        k = 0.6 + (i * 7 % 5) * 0.15
        if math.hypot(x - LAKE[0], z - LAKE[1]) < LAKE[2]:
            continue
        out.append(on_ground(brush(name, "Scenery", groups, k, position=[round(x, 2), 0, round(z, 2)],
                                   rotation=[0, i * 71 % 360, 0]), 0))
    return out


# species: (walk speed, run speed, predator, agent radius)
SPECIES = {
    "Stag": (1.5, 11, False, 0.6), "Deer": (1.5, 11, False, 0.5), "Zebra": (1.6, 12, False, 0.6),
    "Hippo": (1.2, 7, False, 1.0), "Rhinoceros": (1.4, 9, False, 1.0), "Bear": (1.3, 8, True, 0.8),
    "Lion": (1.5, 12, True, 0.7), "Wolf": (1.6, 11, True, 0.5),
}


def attacker_controller(animal):
    """The attackers' state machine: idle and run by "speed", a bite on "Attack"."""
    return {"parameters": [{"name": "speed", "type": "Float"}, {"name": "Attack", "type": "Trigger"}],
            "defaultState": "Idle",
            "states": [{"name": "Idle", "clip": animal + ".Idle"}, {"name": "Run", "clip": animal + ".Run"},
                       {"name": "Attack", "clip": animal + ".Attack"}],
            "transitions": [
                {"from": "Idle", "to": "Run", "duration": 0.2,
                 "conditions": [{"parameter": "speed", "mode": "Greater", "threshold": 0.1}]},
                {"from": "Run", "to": "Idle", "duration": 0.2,
                 "conditions": [{"parameter": "speed", "mode": "Less", "threshold": 0.1}]},
                {"from": "AnyState", "to": "Attack", "duration": 0.1,
                 "conditions": [{"parameter": "Attack", "mode": "If"}]},
                {"from": "Attack", "to": "Idle", "duration": 0.2, "exitTime": 1}]}


def behaviour(animal):
    """What a template of TargetsObject carries beyond its model: an agent and its behaviour."""
    walk, run, predator, radius = SPECIES[animal]
    comps = [{"type": "NavMeshAgent", "speed": walk, "acceleration": 12, "angularSpeed": 240,
              "radius": radius, "height": 1.6},
             {"type": "AnimalAI", "predator": predator, "walkSpeed": walk, "runSpeed": run, "clipPrefix": animal},
             {"type": "CheckAIWorking"}, {"type": "Animal_Detection"}]
    if predator:
        comps.append({"type": "ChangeAi", "AggrasiveModel": "AggressiveModels/" + animal + "Attacker"})
    return comps


def aggressive_models():
    """The predators' attackers, copied in by ChangeAi: they chase, bite and can be shot dead."""
    out = []
    for animal, (walk, run, predator, radius) in SPECIES.items():
        if not predator:
            continue
        name = animal + "Attacker"
        path = "AggressiveModels/" + name
        out.append({"prefab": animal, "name": name, "tag": "Enemy", "components": [
            {"type": "NavMeshAgent", "speed": run * 0.8, "acceleration": 20, "angularSpeed": 360,
             "radius": radius, "height": 1.6},
            {"type": "Rigidbody", "isKinematic": True},
            {"type": "Animator", "controller": "Attacker" + animal},
            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "maxDistance": 80},
            {"type": "PrisonDogcontroller", "punchRate": 1.5, "navstopdistance": 2.2,
             "enemycol": path + "/Jaw#SphereCollider", "barksound": "bark", "attacksound": "bite"},
            {"type": "DamageCharacter", "TotalHealth": 100, "HealthBar": "Canvas/Hud/EnemyHealth/Fill#Image",
             "hitsound": "hit_flesh", "audioSource": path + "#AudioSource"}],
            "children": [{"name": "Jaw", "position": [0, 1, 1.5], "components": [
                {"type": "SphereCollider", "enabled": False, "isTrigger": True, "radius": 1.1},
                {"type": "damageGiver", "DamageHealth": 10}]}]})
    return {"name": "AggressiveModels", "active": False, "children": out}


def give_player_health(player):
    """The player's health with its bar, hit and death sounds, and a body the attacks can meet; the
    rig stands on the ground."""
    on_ground(player, 1.0)
    comps = player.setdefault("components", [])
    if not any(c["type"] == "CharacterController" for c in comps):
        comps.append({"type": "CharacterController", "height": 1.8, "radius": 0.35})
    comps += [{"type": "AudioSource", "playOnAwake": False},
              {"type": "DamageCharacter", "TotalHealth": 100, "HealthBar": "Canvas/Hud/PlayerHealth/Fill#Image",
               "hitsound": "hit_flesh", "deadSound": "sting_failure",
               "audioSource": player["name"] + "#AudioSource"}]


def health_bars(panel, text):
    """The player's bar (top left, shown once hurt) and the attacker's (top middle)."""
    def bar(name, pos, color):
        return panel(name, (0, 0, 0, 0.55), [
            {"name": "Fill", "layer": 5, "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                 "sizeDelta": [-6, -6], "pivot": [0.5, 0.5]},
                {"type": "Image", "color": list(color), "imageType": "Filled", "fillMethod": "Horizontal",
                 "fillAmount": 1, "raycastTarget": False}]}],
            amin=(0, 0), amax=(0, 0), size=(260, 22), pos=pos)
    return [bar("PlayerHealth", (150, 95), (0.8, 0.12, 0.1, 0.95)),
            bar("EnemyHealth", (640, 95), (0.9, 0.6, 0.1, 0.95))]


def write_controllers(data, dump):
    for animal, (_, _, predator, _) in SPECIES.items():
        if predator:
            dump(("anim", "controllers", "Attacker" + animal + ".json"), attacker_controller(animal))

"""The six rifles of the shop: their tuning, their parts and materials, and the clips they share.

Used by make_hunt_scene.py, which writes the rifle models into the hunting scene and the clips
into assets/anim/rifle/. The meshes themselves are made by the game (Rifle<i>.<Part>)."""
import json
import os

GUN_LAYER = 9
SCOPE_HEIGHT = 0.05  # the scope's axis above the bore, the same on every rifle
# Where the rifle rests under the head camera, and where the rifle camera moves to put the eye
# behind the scope when the scope is raised.
REST = [0.13, -0.14, 0.5]
EYE = [REST[0], REST[1] + SCOPE_HEIGHT, REST[2] - 0.27]

# index: name, action, zoom steps (field of view, degrees), tuning, shot sound, stock material
RIFLES = [
    dict(name="Field .243", semi=False, zoom=[32, 22], FireRate=0.2, CooldownTime=0.8, ClipSize=5,
         Spread=2, KickPower=10, sound="gunshot_light", stock="Walnut", metal="BluedSteel"),
    dict(name="Ranger .270", semi=False, zoom=[30, 18, 12], FireRate=0.2, CooldownTime=0.7, ClipSize=5,
         Spread=1, KickPower=9, sound="gunshot_medium", stock="Walnut", metal="BluedSteel"),
    dict(name="Stalker .308", semi=True, zoom=[28, 16, 10], FireRate=0.45, CooldownTime=0.8, ClipSize=10,
         Spread=1, KickPower=9, sound="gunshot_medium", stock="Synthetic", metal="MatteSteel"),
    dict(name="Magnum .300", semi=False, zoom=[26, 14, 8, 5], FireRate=0.2, CooldownTime=0.6, ClipSize=5,
         Spread=0, KickPower=12, sound="gunshot_heavy", stock="Laminate", metal="BluedSteel"),
    dict(name="Tactical 6.5", semi=True, zoom=[24, 12, 7, 4], FireRate=0.3, CooldownTime=0.8, ClipSize=20,
         Spread=0, KickPower=7, sound="gunshot_sniper", stock="TanPolymer", metal="MatteSteel"),
    dict(name="Longbow .338", semi=False, zoom=[22, 10, 6, 3, 2], FireRate=0.2, CooldownTime=0.5, ClipSize=10,
         Spread=0, KickPower=8, sound="gunshot_sniper", stock="OliveSynthetic", metal="MatteSteel"),
]

MATERIALS = {
    "Walnut": {"shader": "Standard", "color": [1, 1, 1, 1], "mainTexture": "WalnutGrain"},
    "Laminate": {"shader": "Standard", "color": [1, 1, 1, 1], "mainTexture": "LaminateGrain"},
    "Synthetic": {"shader": "Standard", "color": [0.16, 0.17, 0.16, 1], "mainTexture": "PolymerNoise"},
    "OliveSynthetic": {"shader": "Standard", "color": [0.3, 0.33, 0.24, 1], "mainTexture": "PolymerNoise"},
    "TanPolymer": {"shader": "Standard", "color": [0.62, 0.52, 0.38, 1], "mainTexture": "PolymerNoise"},
    "BluedSteel": {"shader": "Standard", "color": [1, 1, 1, 1], "mainTexture": "BluedSteel"},
    "MatteSteel": {"shader": "Standard", "color": [0.55, 0.56, 0.55, 1], "mainTexture": "BluedSteel"},
    "ScopeBlack": {"shader": "Standard", "color": [0.09, 0.09, 0.1, 1], "mainTexture": "PolymerNoise"},
    "Brass": {"shader": "Standard", "color": [0.85, 0.66, 0.3, 1]},
}


def part(rifle, name, material, children=None, position=(0, 0, 0)):
    o = {"name": name, "layer": GUN_LAYER, "position": list(position), "components": [
        {"type": "MeshFilter", "mesh": "Rifle%d.%s" % (rifle, name)},
        {"type": "MeshRenderer", "materials": [material]}]}
    if children:
        o["children"] = children
    return o


def model(i):
    r = RIFLES[i]
    metal = r["metal"]
    return {"name": "Model", "layer": GUN_LAYER, "children": [
        part(i, "Stock", r["stock"]), part(i, "Barrel", metal), part(i, "Receiver", metal),
        part(i, "Trigger", metal), part(i, "Rings", metal), part(i, "Scope", "ScopeBlack"),
        part(i, "Lens", "ScopeGlass"),
        part(i, "Bolt", metal), part(i, "Magazine", metal)]}


def clip(length, wrap, curves):
    return {"length": length, "wrapMode": wrap, "curves": [
        {"path": p, "property": prop, "keys": [{"time": t, "value": list(v)} for t, v in keys]}
        for p, prop, keys in curves]}


REST_KEYS = [(0, (0, 0, 0))]
CLIPS = {
    # Holds every moving part at rest, so a fade back to it settles them.
    "Idle": clip(1, "Loop", [("Model", "position", REST_KEYS), ("Model", "rotation", REST_KEYS),
                             ("Model/Bolt", "position", REST_KEYS), ("Model/Bolt", "rotation", REST_KEYS),
                             ("Model/Magazine", "position", REST_KEYS)]),
    # Recoil: back and up at once, then settling.
    "Shoot": clip(0.35, "Once", [
        ("Model", "position", [(0, (0, 0, 0)), (0.03, (0, 0.012, -0.06)), (0.35, (0, 0, 0))]),
        ("Model", "rotation", [(0, (0, 0, 0)), (0.03, (-7, 0, 0)), (0.35, (0, 0, 0))])]),
    # Lift the handle, draw the bolt back (the casing leaves at 35%), push it home, turn it down.
    "Bolt": clip(1.0, "ClampForever", [
        ("Model", "rotation", [(0, (0, 0, 0)), (0.15, (3, 0, -14)), (0.8, (3, 0, -14)), (1.0, (0, 0, 0))]),
        ("Model", "position", [(0, (0, 0, 0)), (0.15, (-0.02, 0.01, -0.02)), (0.8, (-0.02, 0.01, -0.02)),
                               (1.0, (0, 0, 0))]),
        ("Model/Bolt", "rotation", [(0, (0, 0, 0)), (0.15, (0, 0, 65)), (0.62, (0, 0, 65)), (0.78, (0, 0, 0))]),
        ("Model/Bolt", "position", [(0, (0, 0, 0)), (0.15, (0, 0, 0)), (0.34, (0, 0, -0.09)),
                                    (0.45, (0, 0, -0.09)), (0.62, (0, 0, 0))])]),
    # A semi-automatic's charging handle: straight back and let go.
    "Charge": clip(0.8, "ClampForever", [
        ("Model", "rotation", [(0, (0, 0, 0)), (0.15, (2, 0, -10)), (0.65, (2, 0, -10)), (0.8, (0, 0, 0))]),
        ("Model/Bolt", "position", [(0, (0, 0, 0)), (0.25, (0, 0, -0.07)), (0.4, (0, 0, -0.07)),
                                    (0.45, (0, 0, 0))])]),
    # Tip the rifle, drop the magazine out of sight, bring a full one up and seat it (filled at 80%).
    "Reload": clip(2.0, "ClampForever", [
        ("Model", "rotation", [(0, (0, 0, 0)), (0.3, (-8, 0, 28)), (1.5, (-8, 0, 28)), (1.9, (0, 0, 0))]),
        ("Model", "position", [(0, (0, 0, 0)), (0.3, (-0.04, -0.02, 0)), (1.5, (-0.04, -0.02, 0)),
                               (1.9, (0, 0, 0))]),
        ("Model/Magazine", "position", [(0, (0, 0, 0)), (0.35, (0, 0, 0)), (0.7, (0, -0.35, 0.02)),
                                        (0.9, (0, -0.35, 0.02)), (1.25, (0, -0.01, 0)), (1.35, (0, 0, 0))])]),
    # The rifle camera: at rest, and moved to the eyepiece while the scope is raised.
    "CamRest": clip(0.1, "ClampForever", [("", "position", REST_KEYS)]),
    "CamRaise": clip(0.25, "ClampForever", [("", "position", [(0, (0, 0, 0)), (0.25, tuple(EYE))])]),
}

CAM_CONTROLLER = {
    "parameters": [{"name": "zoom", "type": "Bool"}],
    "defaultState": "Rest",
    "states": [{"name": "Rest", "clip": "rifle/CamRest"}, {"name": "Raised", "clip": "rifle/CamRaise"}],
    "transitions": [
        {"from": "Rest", "to": "Raised", "duration": 0, "conditions": [{"parameter": "zoom", "mode": "If"}]},
        {"from": "Raised", "to": "Rest", "duration": 0, "conditions": [{"parameter": "zoom", "mode": "IfNot"}]}]}


def dump(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def write_rack(path):
    dump(path, rack_scene())


def write_assets(assets):
    for name, data in CLIPS.items():
        dump(os.path.join(assets, "anim", "rifle", name + ".json"), data)
    dump(os.path.join(assets, "anim", "controllers", "RifleCam.json"), CAM_CONTROLLER)
    for name, data in MATERIALS.items():
        dump(os.path.join(assets, "materials", name + ".json"), data)


def rack_scene():
    """The six rifles side on, one above the other, for looking at them (and a test's picture)."""
    objects = [
        {"name": "Camera", "position": [-1.45, 0.02, 0.12], "rotation": [0, 90, 0], "components": [
            {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.05, "farClipPlane": 10,
             "clearFlags": "SolidColor", "backgroundColor": [0.55, 0.6, 0.62, 1]}]},
        {"name": "Sun", "rotation": [40, 60, 0], "components": [{"type": "Light", "intensity": 1.1}]},
        {"name": "Environment", "components": [{"type": "RenderSettingsData", "fog": False,
                                                 "ambientLight": [0.5, 0.5, 0.52, 1]}]},
    ]
    for i in range(len(RIFLES)):
        m = model(i)
        m["name"] = "Rifle%d" % i
        m["position"] = [0, 0.5 - i * 0.2, 0]
        objects.append(m)
    return {"objects": objects}

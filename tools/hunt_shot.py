"""The shot's part of the hunting scene, for tools/make_hunt_scene.py: the bullet template, the
action camera with its preset, the bullet detector, the scope readouts,
and the assets they use (the bullet's launch clips and controllers, its materials, the dust of a
strike on the ground or a rock)."""
import json
import os

# The bullet flies on layer 2, which no game ray meets.
BULLET_LAYER = 2
# Damage of one bullet: a vital zone (3x) takes a 100-point animal down with one shot, the body
# takes three.
BULLET_DAMAGE = 34


def clip(length, curves):
    return {"length": length, "wrapMode": "ClampForever", "curves": [
        {"path": "", "property": prop, "keys": [{"time": t, "value": list(v)} for t, v in keys]}
        for prop, keys in curves]}


def controller(state, clip_name):
    return {"parameters": [], "defaultState": state, "states": [{"name": state, "clip": clip_name}],
            "transitions": []}


# The launch, in game seconds (a few real seconds in the slow motion of the bullet camera): the
# cartridge case slides back off the bullet, then the muzzle flash swells.
CLIPS = {
    "CaseOff": clip(0.008, [("position", [(0, (0, 0, -0.012)), (0.008, (0, 0, -0.09))])]),
    "FlashOut": clip(0.008, [("scale", [(0, (0.01, 0.01, 0.01)), (0.008, (0.09, 0.09, 0.05))])]),
}
CONTROLLERS = {"BulletCase": controller("Off", "bullet/CaseOff"),
               "BulletFlash": controller("Out", "bullet/FlashOut")}
MATERIALS = {
    "BulletShine": {"shader": "Unlit/Color", "color": [1, 0.93, 0.7, 1]},
    "MuzzleFlash": {"shader": "Unlit/Transparent", "color": [1, 0.8, 0.35, 0.75]},
}

# Dust where a bullet strikes the ground or a rock.
DUST = {"objects": [{"name": "DustHit", "components": [
    {"type": "ParticleSystem", "loop": False, "duration": 0.5, "emissionRate": 0,
     "bursts": [{"time": 0, "count": 30}], "startLifetime": 1.2, "startSpeed": 1.8, "startSize": 0.25,
     "startColor": [0.55, 0.48, 0.38, 0.9], "colorOverLifetime": True, "endColor": [0.6, 0.55, 0.45, 0],
     "gravityModifier": 0.2, "shape": "Cone", "shapeAngle": 40, "shapeRadius": 0.05, "maxParticles": 40}]}]}


def mesh(name, mesh_name, material, position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1), extra=()):
    return {"name": name, "layer": BULLET_LAYER, "position": list(position), "rotation": list(rotation),
            "scale": list(scale), "components": [{"type": "MeshFilter", "mesh": mesh_name},
                                                 {"type": "MeshRenderer", "materials": [material]}] + list(extra)}


def bullet():
    """The bullet template: its flight switched off until the rifle or the bullet camera switches
    it on; children 0 and 1 play the launch, "Behind" is what the follow camera trails."""
    path = "RifleTemplates/Bullet"
    return {"name": "Bullet", "tag": "Bullet", "layer": BULLET_LAYER, "components": [
        {"type": "Rigidbody", "mass": 1, "drag": 0, "angularDrag": 0, "useGravity": False},
        {"type": "BQ_Bullet", "enabled": False, "ParticleHit": "DustHit", "Damage": BULLET_DAMAGE,
         "frontShine": path + "/FrontShine"},
        # A thin streak of disturbed air: faint at the bullet, gone at its tail.
        {"type": "TrailRenderer", "enabled": False, "time": 0.02, "startWidth": 0.003, "endWidth": 0,
         "startColor": [1, 0.98, 0.92, 0.35], "endColor": [1, 1, 1, 0], "minVertexDistance": 0.05, "additive": False},
        {"type": "bulletRayHit"}],
        "children": [
            mesh("Case", "Cylinder", "Brass", (0, 0, -0.012), (90, 0, 0), (0.009, 0.012, 0.009),
                 [{"type": "Animator", "enabled": False, "controller": "BulletCase"}]),
            mesh("Flash", "Sphere", "MuzzleFlash", (0, 0, 0.02), (0, 0, 0), (0.01, 0.01, 0.01),
                 [{"type": "Animator", "enabled": False, "controller": "BulletFlash"}]),
            mesh("Tip", "Capsule", "Brass", (0, 0, 0), (90, 0, 0), (0.008, 0.016, 0.008)),
            {"name": "Behind", "layer": BULLET_LAYER, "position": [0, 0, 0.12]},
            dict(mesh("FrontShine", "Sphere", "BulletShine", (0, 0, 0.018), (0, 0, 0), (0.012, 0.012, 0.012)),
                 active=False)]}


# Close behind the bullet; the damping is per second of game time, which passes slowly on the
# ride, so it is high enough for the camera to keep up as the bullet drops toward the animal.
SMOOTH_FOLLOW = {"type": "SmoothFollow", "enabled": False, "distance": 0.35, "height": 0.06,
                 "heightDamping": 60, "rotationDamping": 60}


def scope_ray(reticle):
    return {"type": "camRAy", "simpleAim": reticle, "showDistance": "Canvas/Hud/DistanceText#Text",
            "BodyDetectiontext": "Canvas/Hud/ZoneText#Text"}


def readouts(text):
    """The scope's distance and zone readouts beside the reticle, off until it first rests on an
    animal."""
    c = (0.5, 0.5)
    out = [text("DistanceText", "", c, c, (130, 0), (160, 40), 26, (1, 1, 1, 0.9), align="MiddleLeft"),
           text("ZoneText", "", c, c, (0, 50), (200, 40), 24, (1, 1, 1, 0.9))]
    for o in out:
        o["components"][1]["enabled"] = False
    return out


def scene_objects(time_manager):
    """The action camera (off, with the rifle's follow preset) and the bullet detector. The scene
    holds no ScoreManager: its tally would sit over the kill readout at the top left."""
    return [
        {"name": "ActionCamera", "components": [
            {"type": "Camera", "enabled": False, "depth": 4, "farClipPlane": 1500},
            {"type": "BQ_ActionCamera", "ActionPresets": ["ActionCamera#follow"], "RandomIndex": False,
             "HaveAnotherTimeSytem": True},
            {"type": "follow"}]},
        {"name": "BulletDetector", "components": [
            {"type": "bulletDetector", "ActionPresets": "ActionCamera#follow", "time": time_manager}]},
    ]


def write_assets(assets):
    def dump(path, data):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
    for name, data in CLIPS.items():
        dump(os.path.join(assets, "anim", "bullet", name + ".json"), data)
    for name, data in CONTROLLERS.items():
        dump(os.path.join(assets, "anim", "controllers", name + ".json"), data)
    for name, data in MATERIALS.items():
        dump(os.path.join(assets, "materials", name + ".json"), data)
    dump(os.path.join(assets, "prefabs", "DustHit.json"), DUST)

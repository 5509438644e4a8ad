#!/usr/bin/env python3
"""Writes assets/scenes/KQ_MYGame_Play.json, the hunting scene, from the level table below.

The scene is data; this script only saves typing the repetitive parts (sixteen levels, ten
spots, sixteen templates, six guns). Edit the tables, run it, commit both."""
import argparse
import json
import math
import os

import hunt_rifles
import hunt_shot
import hunt_world
from hunt_rifles import GUN_LAYER, RIFLES

# index: (animal template, kill target, animals placed, time limit in seconds)
LEVELS = [
    ("Stag", 1, 2, 120), ("Bear", 2, 3, 150), ("Deer", 1, 2, 120), ("Stag", 1, 2, 120),
    ("Bear", 1, 2, 150), ("Hippo", 2, 3, 180), ("Lion", 2, 3, 180), ("Rhinoceros", 2, 4, 200),
    ("Zebra", 3, 4, 200), ("Wolf", 3, 5, 220), ("Rhinoceros", 3, 5, 240), ("Hippo", 3, 5, 240),
    ("Lion", 4, 6, 270), ("Zebra", 4, 6, 270), ("Bear", 4, 6, 300), ("Deer", 5, 7, 300),
]
# Children of TargetsObject by template index. Levels 3 and 4 use children 0 and 1, so children
# 3 and 4 are never copied; they hold spares to keep the indexes of the later levels.
TEMPLATES = [LEVELS[i][0] for i in range(16)]
TEMPLATES[3], TEMPLATES[4] = "Deer", "Stag"
# On the valley floor, clear of the lake and the hut; the terrain gives their height.
SPOTS = [(-30, 0, 60), (0, 0, 75), (35, 0, 55), (-60, 0, 20), (60, 0, 25), (-45, 0, -35),
         (45, 0, -40), (0, 0, -70), (-62, 0, 58), (62, 0, -62)]
GUNS = len(RIFLES)
MAP_DOTS = 8  # the most animals a level places
RIG = "players"
HEAD = RIG + "/FPSCamera"


def gun_path(i):
    return HEAD + "/Guns/Gun%d" % i



assert all(k <= n for _, k, n, _ in LEVELS), "a kill target exceeds its animal count"
assert max(n for _, _, n, _ in LEVELS) <= len(SPOTS), "more animals than spots"


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    """In the interface's own terms: from the top-left, y down (anchor y 0 is the top edge)."""
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def text(name, value, amin, amax, pos=(0, 0), size=(400, 60), font=28, color=(1, 1, 1, 1),
         align="MiddleCenter", active=True, wrap=False):
    label = {"type": "Text", "text": value, "fontSize": font, "color": list(color), "alignment": align}
    if wrap:
        label["wrap"] = True
    return {"name": name, "layer": 5, "active": active, "components": [rect(amin, amax, pos, size), label]}


def panel(name, color, children, active=False, amin=(0, 0), amax=(1, 1), size=(0, 0), pos=(0, 0)):
    return {"name": name, "layer": 5, "active": active, "components": [
        rect(amin, amax, pos, size), {"type": "Image", "color": list(color)}], "children": children}


def button(name, label, operation, amin, amax, pos=(0, 0), size=(220, 70), target="GameController",
           component="KQ_GamePlay_Handler", extra=None):
    call = {"target": target, "component": component, "operation": operation}
    if extra:
        call.update(extra)
    return {"name": name, "layer": 5, "components": [
        rect(amin, amax, pos, size),
        {"type": "Image", "color": [0.16, 0.22, 0.14, 0.92]},
        {"type": "Button", "onClick": [call]}],
        "children": [text("Label", label, (0, 0), (1, 1), size=(0, 0), font=26)]}


C = (0.5, 0.5)
hud = panel("Hud", (0, 0, 0, 0), [
    text("HuntedAnimal", "0/0", (0, 0), (0, 0), (140, 40), (240, 60), 30),
    text("TimerText", "0:0", (0.5, 0), (0.5, 0), (0, 40), (200, 60), 34),
    button("PauseButton", "II", "OnTapPause", (1, 0), (1, 0), (-60, 50), (80, 80)),
    {"name": "InfraredButton", "layer": 5, "active": False, "components": [
        rect((1, 1), (1, 1), (-110, -110), (150, 150)),
        {"type": "Image", "color": [0.8, 0.25, 0.1, 0.9]},
        {"type": "Button", "onClick": [{"target": "LevelSetup", "component": "KQ_LevelsContoller",
                                         "operation": "Infra_Active",
                                         "componentArgument": "Canvas/Hud/InfraredButton#Button"}]},
        {"type": "Animator", "enabled": False, "controller": "InfraredHint"}],
     "children": [
        {"name": "InfraGauge", "layer": 5, "components": [
            rect((0, 0), (1, 1)), {"type": "Image", "color": [1, 0.85, 0.2, 0.85], "imageType": "Filled",
                                   "fillMethod": "Radial360", "fillAmount": 0, "raycastTarget": False}]},
        text("Label", "IR", (0, 0), (1, 1), size=(0, 0), font=30)]},
    # The plain reticle; the scope ray colours it.
    {"name": "CrossHair", "layer": 5, "components": [
        rect(C, C, size=(40, 40)), {"type": "Image", "sprite": "AimReticle", "color": [1, 1, 1, 0.85],
                                    "raycastTarget": False}]},
    # Top left, under the player's health bar: the bottom left is the touch stick's.
    {"name": "Minimap", "layer": 5, "components": [
        rect((0, 0), (0, 0), (100, 195), (160, 160)), {"type": "Image", "color": [0.1, 0.2, 0.1, 0.6]},
        {"type": "MinimapView", "Ground": hunt_world.GROUND, "Span": 240,
         "MapImage": "Canvas/Hud/Minimap/Map#Image", "PlayerArrow": "Canvas/Hud/Minimap/Player#Image",
         "Dots": ["Canvas/Hud/Minimap/Dot%d#Image" % i for i in range(MAP_DOTS)]}],
     "children": [
         {"name": "Map", "layer": 5, "components": [
             rect((0, 0), (1, 1), size=(-8, -8)), {"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": False}]},
     ] + [{"name": "Dot%d" % i, "layer": 5, "active": False, "components": [
         rect(C, C, size=(9, 9)), {"type": "Image", "sprite": "TouchKnob", "color": [1, 0.2, 0.15, 1],
                                   "raycastTarget": False}]} for i in range(MAP_DOTS)] + [
         {"name": "Player", "layer": 5, "components": [
             rect(C, C, size=(18, 18)), {"type": "Image", "color": [1, 1, 1, 1], "raycastTarget": False}]}]},
    text("HitText", "", C, C, (0, -140), (500, 60), 40, (1, 0.9, 0.2, 1), active=False),
    text("ScoreText", "", C, C, (0, -90), (500, 60), 34, (1, 0.9, 0.2, 1), active=False),
    text("FailedText", "", C, C, (0, -40), (900, 60), 32, (1, 0.3, 0.3, 1), active=False),
    text("KilledEnemies", "0/0", (1, 0), (1, 0), (-200, 50), (160, 60), 30, active=False),
] + hunt_world.health_bars(panel, text) + [
    panel("MessageBox", (0, 0, 0, 0.6), [text("Message", "", (0, 0), (1, 1), size=(0, 0), font=30)],
          amin=(0.5, 0), amax=(0.5, 0), size=(900, 70), pos=(0, 120)),
] + hunt_shot.readouts(text), active=True)

# The view through the scope: a round field as tall as the screen, black to both sides.
scope_overlay = {"name": "ScopeOverlay", "layer": 5, "active": False, "components": [
    rect((0.5, 0), (0.5, 1), size=(720, 0)),
    {"type": "Image", "sprite": "ScopeReticle", "color": [1, 1, 1, 1], "raycastTarget": False}],
    "children": [
        {"name": "LeftBar", "layer": 5, "components": [
            rect((0, 0), (0, 1), size=(1400, 0), pivot=(1, 0.5)),
            {"type": "Image", "color": [0, 0, 0, 1], "raycastTarget": False}]},
        {"name": "RightBar", "layer": 5, "components": [
            rect((1, 0), (1, 1), size=(1400, 0), pivot=(0, 0.5)),
            {"type": "Image", "color": [0, 0, 0, 1], "raycastTarget": False}]},
        # A ring round the centre in the plain reticle's colour: green over an animal.
        {"name": "AimCue", "layer": 5, "components": [
            rect((0.5, 0.5), (0.5, 0.5), size=(180, 180)),
            {"type": "Image", "sprite": "TouchRing", "color": [1, 0, 0, 0.7], "raycastTarget": False},
            {"type": "ScopeAimCue", "Aim": "Canvas/Hud/CrossHair#Image", "alpha": 0.7}]}]}


def each_gun(operation, **args):
    # One front-end per rifle model; only the active rifle's has a current rifle, so the others
    # do nothing.
    calls = []
    for i in range(GUNS):
        c = {"target": gun_path(i), "component": "GunHanddle", "operation": operation}
        c.update(args)
        calls.append(c)
    return calls


def gun_button(name, label, operation, amin, amax, pos, size=(110, 110)):
    return {"name": name, "layer": 5, "components": [
        rect(amin, amax, pos, size),
        {"type": "Image", "sprite": "TouchRing", "color": [1, 1, 1, 0.55]},
        {"type": "Button", "onClick": each_gun(operation)}],
        "children": [text("Label", label, (0, 0), (1, 1), size=(0, 0), font=30)]}


def area_image(name, label, sprite="TouchRing", alpha=0.45):
    children = [text("Label", label, (0, 0), (1, 1), size=(0, 0), font=24)] if label else []
    return {"name": name, "layer": 5, "components": [
        rect((0, 0), (0, 0), size=(100, 100)),
        {"type": "Image", "sprite": sprite, "color": [1, 1, 1, alpha], "raycastTarget": False}],
        "children": children}


# Screen areas of the touch mapping (pixels from the anchor, y down) and the buttons beside them.
TOUCH_AREAS = {
    "touchMove": ("BottomLeft", [50, -50, 260, 260], "MoveArea"),
    "touchAim": ("TopRight", [0, 110, 760, 230], None),
    "touchShoot": ("BottomRight", [-230, -60, 170, 170], "FireArea"),
    "touchZoom": ("BottomRight", [-430, -50, 130, 130], "ScopeArea"),
    "touchJump": ("BottomRight", [-250, -250, 120, 120], "JumpArea"),
    "touchBreath": ("BottomRight", [-590, -50, 120, 120], "BreathArea"),
}
touch_panel = {"name": "TouchControls", "layer": 5, "active": False, "components": [rect((0, 0), (1, 1))],
               "children": [
    area_image("MoveArea", ""), area_image("MoveKnob", "", "TouchKnob", 0.6),
    area_image("FireArea", "FIRE", alpha=0.6), area_image("ScopeArea", "SCOPE"),
    area_image("JumpArea", "JUMP"), area_image("BreathArea", "HOLD"),
    gun_button("ZoomInButton", "+", "ZoomButton", (1, 0.5), (1, 0.5), (-180, -150), (90, 90)),
    gun_button("ZoomOutButton", "-", "ZoomButton1", (1, 0.5), (1, 0.5), (-180, -40), (90, 90)),
    gun_button("ReloadButton", "R", "Reload", (0, 0.5), (0, 0.5), (90, -20), (100, 100)),
    {"name": "ZoomSlider", "layer": 5, "active": False, "components": [
        rect((1, 0.5), (1, 0.5), (-70, -80), (44, 300)),
        {"type": "Image", "color": [0, 0, 0, 0.35]},
        {"type": "Slider", "minValue": 0, "maxValue": 1, "direction": "BottomToTop",
         "fillRect": "Canvas/TouchControls/ZoomSlider/Fill#RectTransform",
         "handleRect": "Canvas/TouchControls/ZoomSlider/Handle#RectTransform",
         "onValueChanged": each_gun("sliderValue")}],
     "children": [
        {"name": "Fill", "layer": 5, "components": [
            rect((0, 0), (1, 1)), {"type": "Image", "color": [0.9, 0.8, 0.3, 0.6], "raycastTarget": False}]},
        {"name": "Handle", "layer": 5, "components": [
            rect((0, 0), (1, 0), size=(20, 40)), {"type": "Image", "color": [1, 1, 1, 0.9]}]}]},
]}

canvas = {"name": "Canvas", "layer": 5, "components": [{"type": "Canvas"}, rect((0, 0), (1, 1))], "children": [
    scope_overlay,
    hud,
    touch_panel,
    panel("BloodImage", (0.7, 0, 0, 0.45), []),
    panel("Fade", (0, 0, 0, 0), []),
    panel("ObjectivePanel", (0, 0, 0, 0.75), [
        text("Briefing", "", C, C, (0, -60), (1000, 260), 30, wrap=True),
        button("OkButton", "OK", "OnObjectiveOk", C, C, (0, 140)),
    ], active=True),
    panel("PausePanel", (0, 0, 0, 0.7), [
        text("Title", "PAUSED", C, C, (0, -180), (600, 90), 56),
        button("ResumeButton", "Resume", "OnTapResume", C, C, (0, -40)),
        button("RestartButton", "Restart", "OnTapRestart", C, C, (0, 60)),
        button("HomeButton", "Home", "OnTapHome", C, C, (0, 160)),
    ]),
    panel("LevelCompletePanel", (0.05, 0.15, 0.05, 0.8), [
        text("Title", "LEVEL COMPLETE", C, C, (0, -180), (800, 90), 56, (0.6, 1, 0.5, 1)),
        panel("SuccessButtons", (0, 0, 0, 0), [
            button("NextButton", "Next", "OnTapNext", C, C, (0, -40)),
            button("RestartButton", "Restart", "OnTapRestart_Success", C, C, (0, 60)),
            button("HomeButton", "Home", "OnTapHome", C, C, (0, 160)),
        ], active=True),
    ]),
    panel("LevelFailedPanel", (0.2, 0.03, 0.03, 0.8), [
        text("Title", "LEVEL FAILED", C, C, (0, -180), (800, 90), 56, (1, 0.5, 0.5, 1)),
        # Under the title, above the buttons, drawn over the panel's red in amber.
        text("Timeup", "TIME UP", C, C, (0, -75), (500, 80), 56, (1, 0.85, 0.3, 1), active=False),
        panel("FailedButtons", (0, 0, 0, 0), [
            button("RestartButton", "Restart", "OnTapRestart", C, C, (0, 20)),
            button("HomeButton", "Home", "OnTapHome", C, C, (0, 120)),
        ], active=True),
    ]),
    panel("LoadingPanel", (0.02, 0.02, 0.02, 1), [
        text("Title", "LOADING", C, C, (0, -60), (600, 80), 44),
        {"name": "LoadingBar", "layer": 5, "components": [
            rect(C, C, (0, 40), (700, 30)),
            {"type": "Image", "color": [0.9, 0.8, 0.3, 1], "imageType": "Filled",
             "fillMethod": "Horizontal", "fillAmount": 0}]},
    ]),
]}

def touch_area(name):
    anchor, area, image = TOUCH_AREAS[name]
    t = {"Position": anchor, "ButtonArea": area}
    if image:
        t["ImgBG"] = "Canvas/TouchControls/%s#Image" % image
    if name == "touchMove":
        t["ImgButton"] = "Canvas/TouchControls/MoveKnob#Image"
    return t


def gun(i):
    r = RIFLES[i]
    g = gun_path(i)
    pose = lambda clip: "rifle/" + clip
    return {"name": "Gun%d" % i, "layer": GUN_LAYER, "active": i == 0, "position": hunt_rifles.REST,
            "components": [
        {"type": "Gun", "Bullets": "RifleTemplates/Bullet", "Shell": "RifleTemplates/Casing", "ShellSpawn": g + "/ShellSpawn#Transform",
         "NormalCamera": HEAD + "#Camera", "FireRate": r["FireRate"], "KickPower": r["KickPower"],
         "ZoomFOVLists": [float(z) for z in r["zoom"]], "CooldownTime": r["CooldownTime"],
         "SoundGunFire": r["sound"], "SoundBoltStart": "bolt_open", "SoundBoltEnd": "bolt_close",
         "SoundReloadStart": "reload_start", "SoundReloadEnd": "reload_end",
         "SemiAuto": r["semi"], "Spread": r["Spread"], "Clip": r["ClipSize"], "ClipSize": r["ClipSize"],
         "IdlePose": pose("Idle"), "ShootPose": pose("Shoot"), "ReloadPose": pose("Reload"),
         "BoltPose": pose("Charge" if r["semi"] else "Bolt"),
         "crossHairOwnUse": "Canvas/ScopeOverlay#Image", "simpleAim": "Canvas/Hud/CrossHair#Image",
         "mainSlider": "Canvas/TouchControls/ZoomSlider#Slider",
         "followCam": HEAD + "/FollowCam#Camera", "gunCam": HEAD + "/GunCam#Camera",
         "firstGun": HEAD + "/DummyGuns/DummyGun%d" % i, "time": "TimeManager#TimeManager",
         "followCamEndPosition": HEAD + "/FollowEnd", "followInitialPosition": HEAD + "/FollowStart#Transform"},
        {"type": "Animation", "clip": pose("Idle"),
         "clips": [pose(c) for c in ("Idle", "Shoot", "Bolt", "Charge", "Reload")]},
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "GunHanddle", "FPScamera": HEAD + "#Camera", "mainSlider": "Canvas/TouchControls/ZoomSlider#Slider"},
        {"type": "FPSInputController", "FPSmotor": RIG + "#FPSController"},
        dict({"type": "FPSInputControllerMobile", "FPSmotor": RIG + "#FPSController",
              "touchPanel": "Canvas/TouchControls"}, **{n: touch_area(n) for n in TOUCH_AREAS})],
            "children": [hunt_rifles.model(i), {"name": "ShellSpawn", "position": [0.03, 0.012, -0.04]}]}


dummy_guns = [{"name": "DummyGun%d" % i, "active": i == 0} for i in range(GUNS)]


def rig(name, active, armed):
    """A player: a body on a character controller with the motor and the look controller, the head
    camera, the rifle camera over it, the bullet camera's rest place and the rifles."""
    head_children = [
        # Draws the rifle models (their own layer) over the world; moves to the eyepiece on "zoom".
        {"name": "GunCam", "components": [
            {"type": "Camera", "depth": 2, "clearFlags": "DepthOnly", "cullingMask": 1 << GUN_LAYER,
             "fieldOfView": 55, "nearClipPlane": 0.01, "farClipPlane": 5},
            {"type": "Animator", "controller": "RifleCam"}]},
        # The bullet camera, off, at the pose where every bullet ride ends.
        {"name": "FollowCam", "position": [-0.545, 0.06999969, -0.982], "rotation": [0, 27.055, 0],
         "components": [{"type": "Camera", "enabled": False, "depth": 3, "nearClipPlane": 0.02, "farClipPlane": 1500},
                        hunt_shot.SMOOTH_FOLLOW]},
        {"name": "FollowStart", "position": [-0.3, 0.05, 0.4], "rotation": [0, 10, 0]},
        # Behind the muzzle, where the bullet starts: turned toward the bullet, the camera looks
        # along the shot.
        {"name": "FollowEnd", "position": [-0.2, 0.06, -0.45]},
        # The eyepiece's glass while the scope is raised: it reflects a little of the sky.
        {"name": "ScopeGlass", "components": [
            {"type": "MeshFilter", "mesh": "RifleScopeGlass"},
            {"type": "MeshRenderer", "enabled": False, "materials": ["ScopeGlass"]},
            {"type": "ScopeLens", "Overlay": "Canvas/ScopeOverlay", "ViewCamera": name + "/FPSCamera#Camera"}]},
        # Draws the organ markers (layer 8) over everything while the infrared view runs, zoomed
        # with the scope.
        {"name": "AnimalCamera", "components": [
            {"type": "Camera", "enabled": False, "depth": 1, "clearFlags": "DepthOnly",
             "cullingMask": 256, "farClipPlane": 1500},
            {"type": "ThermalCamView", "NormalCam": name + "/FPSCamera#Camera"}]},
    ]
    if armed:
        head_children += [{"name": "Guns", "children": [gun(i) for i in range(GUNS)]},
                          {"name": "DummyGuns", "children": dummy_guns}]
    return {"name": name, "tag": "Player", "layer": 2, "active": active, "position": [0, 0.95, 0], "components": [
        {"type": "CharacterController", "height": 1.8, "radius": 0.35, "stepOffset": 0.4},
        {"type": "FirstPersonMotor"},
        {"type": "FPSController", "FPSCamera": name + "/FPSCamera#Camera", "FPSmain": name + "/FPSCamera",
         "GunView": name + "/FPSCamera/GunCam#Camera"}],
            "children": [
        {"name": "Body", "components": [{"type": "MeshFilter", "mesh": "Capsule"},
                                        {"type": "MeshRenderer", "enabled": False, "materials": ["Stone"]}]},
        {"name": "FPSCamera", "tag": "MainCamera", "position": [0, 0.72, 0], "components": [
            {"type": "Camera", "fieldOfView": 60, "depth": 0, "farClipPlane": 1500, "clearFlags": "Skybox",
             "cullingMask": ~(1 << GUN_LAYER)},
            {"type": "ColorTint", "enabled": False, "color": [1, 0.45, 0.2, 1]},
            {"type": "AudioListener"}] + ([hunt_shot.scope_ray("Canvas/Hud/CrossHair#Image")] if armed else []),
         "children": head_children},
        {"name": "MapMarker", "position": [0, 1.4, 0]}]}


# Spent casings, copied by the rifles; the holder keeps the template itself from running.
rifle_templates = {"name": "RifleTemplates", "active": False, "children": [
    {"name": "Casing", "components": [
        {"type": "MeshFilter", "mesh": "RifleCasing"}, {"type": "MeshRenderer", "materials": ["Brass"]},
        {"type": "CapsuleCollider", "radius": 0.006, "height": 0.054, "direction": 2},
        {"type": "Rigidbody", "mass": 0.02},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 0.5, "maxDistance": 30},
        {"type": "ShellDrop", "Sounds": ["casing_drop"]}]},
    hunt_shot.bullet()]}

levels = {"name": "LevelSetup", "components": [{
    "type": "KQ_LevelsContoller",
    "Targets_Root": "Targets_Root", "Player_Root": "Player_Root", "TargetsObject": "TargetsObject",
    "TimeCount": [float(l[3]) for l in LEVELS], "TargetCount": [l[2] for l in LEVELS],
    "DummyMaterials": ["InfraredHot", "InfraredHotBear"],
    "StandredMaterial": ["AnimalCoat", "BearCoat"],
    "PlayerPosNo": 0, "infraimg": "Canvas/Hud/InfraredButton/InfraGauge#Image"}]}

controller = {"name": "GameController", "tag": "GameController", "components": [{
    "type": "KQ_GamePlay_Handler",
    "successPanel": "Canvas/LevelCompletePanel/SuccessButtons",
    "levelCompletePanel": "Canvas/LevelCompletePanel",
    "levelFailedPanel": "Canvas/LevelFailedPanel",
    "failedPanel": "Canvas/LevelFailedPanel/FailedButtons",
    "pausedPanel": "Canvas/PausePanel",
    "loadingPanel": "Canvas/LoadingPanel",
    "BloodImage": "Canvas/BloodImage",
    "UICanvas": "Canvas",
    "ObjectivePanel": "Canvas/ObjectivePanel",
    "minimap": "Canvas/Hud/Minimap",
    "GunsModel": [gun_path(i) for i in range(GUNS)],
    "DummyGuns": [HEAD + "/DummyGuns/DummyGun%d" % i for i in range(GUNS)],
    "GunsBolt": [gun_path(i) + "/Model/Bolt" for i in range(GUNS)],
    "hitText": "Canvas/Hud/HitText", "ScoreText": "Canvas/Hud/ScoreText",
    "HuntedAnimal": "Canvas/Hud/HuntedAnimal#Text",
    "loadingimage": "Canvas/LoadingPanel/LoadingBar#Image",
    "kills": [l[1] for l in LEVELS],
    "failedText": "Canvas/Hud/FailedText#Text",
    "CrossHair_Image": "Canvas/Hud/CrossHair"}]}

groups = hunt_world.Groups()
ground = hunt_world.terrain(groups)
PLAYER_SPOTS = [(0, 0), (5, -5)]
scenery = hunt_world.scatter(SPOTS, groups, PLAYER_SPOTS)
# Trees that grow only in Forest: a few in the valley and a wood along the foot of the cliffs,
# beyond every target spot (so never between the player and an animal), clear of the lake.
FOREST_EDGE = [(round(100 * math.cos(a), 1), round(100 * math.sin(a), 1))
               for a in (i * 2 * math.pi / 14 + 0.2 for i in range(14))
               if math.hypot(100 * math.cos(a) - hunt_world.LAKE[0], 100 * math.sin(a) - hunt_world.LAKE[1]) > 30]
forest_trees = {"name": "ForestTrees", "active": False, "children": [
    hunt_world.on_ground(hunt_world.tree("ForestTree%d" % i, "ForestTrees", groups, position=[x, 0, z],
                                         scale=[k, 1.2 * k, k]), -0.2)
    for i, (x, z, k) in enumerate([(-20, 40, 1.1), (22, 42, 1.1), (-38, 5, 1.1), (40, 8, 1.1), (-15, -50, 1.1),
                                   (18, -55, 1.1)] + [(x, z, 1.7 + i % 3 * 0.2) for i, (x, z) in enumerate(FOREST_EDGE)])]}
landmarks = {"name": "Landmarks", "children": [hunt_world.hut(groups, hunt_world.HUT)]}
# The player rigs the objective tracker switches between (0: armed, 1: the second rig), each with
# its health.
RIGS = (RIG, "players1")
rigs = [rig(RIG, True, True), rig("players1", False, False)]
for r in rigs:
    hunt_world.give_player_health(r)

scene = {"objects": [
    {"name": "Clock", "components": [{"type": "Timer", "timerText": "Canvas/Hud/TimerText#Text",
                                       "Timeup": "Canvas/LevelFailedPanel/Timeup"}]},
    controller,
    levels,
    {"name": "Briefing", "components": [{"type": "TypingText",
                                          "DlgBar_Text": "Canvas/ObjectivePanel/Briefing#Text"}]},
    {"name": "TimeManager", "components": [{"type": "TimeManager", "enabled": False}]},
    {"name": "Wallet", "components": [{"type": "PlayerPrefManager_old"}]},
    {"name": "WalletTwin", "components": [{"type": "PlayerPrefManager"}]},
    {"name": "Environment", "components": [{"type": "RenderSettingsData", "fog": True,
                                             "fogColor": [0.62, 0.7, 0.68, 1], "fogMode": "ExponentialSquared",
                                             "fogDensity": 0.008, "skybox": "SkyDay",
                                             # the valley's ground and cliffs hide all under the horizon
                                             "skyLowestElevation": -6,
                                             "ambientLight": [0.45, 0.47, 0.5, 1]}]},
    {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.1}]},
    ground,
    {"name": "Scenery", "children": scenery},
    hunt_world.cliffs(groups),
    hunt_world.dirt_edges(groups),
    forest_trees,
    landmarks,
    hunt_world.water(),
    hunt_world.weather(),
    hunt_world.ambience(),
    hunt_world.environment_handle(groups, ["Water/Lake"], "ForestTrees", "Canvas/Hud/InfraredButton"),
] + rigs + [
    rifle_templates,
    {"name": "Targets_Root", "children": [hunt_world.on_ground({"name": "Spot%d" % i, "position": list(p),
                                                                "rotation": [0, 37 * i % 360, 0]})
                                           for i, p in enumerate(SPOTS)]},
    {"name": "Player_Root", "children": [hunt_world.on_ground({"name": "PlayerSpot%d" % i, "position": [x, 0, z]}, 1.7)
                                         for i, (x, z) in enumerate(PLAYER_SPOTS)]},
    {"name": "TargetsObject", "active": False,
     "children": [{"prefab": name, "name": name, "components": hunt_world.behaviour(name)} for name in TEMPLATES]},
    hunt_world.aggressive_models(),
    canvas,
] + hunt_world.objectives(LEVELS, RIG, RIGS) + hunt_shot.scene_objects("TimeManager#TimeManager")}

here = os.path.dirname(os.path.abspath(__file__))
args = argparse.ArgumentParser(description="Writes the hunting scene into a data folder's scenes/, "
                                           "with the rifles' clips and materials beside it.")
args.add_argument("--out", default=os.path.join(here, "..", "assets"),
                  help="the data folder to write into (default: the repository's assets/)")
data_folder = args.parse_args().out
hunt_rifles.write_assets(data_folder)
hunt_shot.write_assets(data_folder)
if os.path.normpath(data_folder) == os.path.normpath(os.path.join(here, "..", "assets")):
    hunt_rifles.write_rack(os.path.join(here, "..", "tests", "game", "rifle", "fixtures", "rifle_rack.json"))


def dump(parts, content):
    path = os.path.join(data_folder, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(content, f, indent=1)
        f.write("\n")


for name, material in hunt_world.MATERIALS.items():
    dump(("materials", name + ".json"), material)
hunt_world.write_controllers(data_folder, dump)
out_folder = os.path.join(data_folder, "scenes")
os.makedirs(out_folder, exist_ok=True)
out = os.path.join(out_folder, "KQ_MYGame_Play.json")
with open(out, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
print("wrote", os.path.normpath(out))

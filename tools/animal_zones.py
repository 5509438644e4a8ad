"""The hit zones of each animal, as data: which bones carry them and where each zone sits in the
animal's torso box and head sphere. tools/make_animal_templates.py builds the zone objects from
this table.

A bullet scores and damages the zone it meets first, so each vital zone reaches the animal's
surface where its organ lies: the heart and the lungs are boxes across the torso that stand a
little out of both flanks of the body's box (the heart low behind the foreleg, the lungs above and
behind it), the brain is a box across the top of the skull that stands out of the head's sphere at
both sides and on top. Everywhere else the body's box or the head's sphere is met first.

Fractions: `y` is the height of the zone's centre above the bottom of the box, `z` its distance
behind the front of the box, `h` and `d` its height and depth, all as fractions of the torso box's
height and length; head and brain sizes are fractions of the head's radius; `flank` (how far a
zone stands out of a side) and the head's radius and forward shift are fractions of half the
animal's length."""

DEFAULT = {
    "heart": {"y": 0.28, "z": 0.22, "h": 0.26, "d": 0.16},
    "lungs": {"y": 0.62, "z": 0.34, "h": 0.36, "d": 0.26},
    "head": {"radius": 0.16, "forward": 0.1},
    "brain": {"bottom": 0.3, "depth": 0.7, "forward": 0.1},
    "flank": 0.02,
    # The torso's box ends this far behind the head bone, so that the head, however the idle
    # clip bends the neck, stands clear of it.
    "neck": 0.22,
}

# name: the bones the zones ride on (head and brain on the head, heart and lungs on the chest),
# and any change to the default layout for that species.
SPECIES = {
    "Stag": {"head_bone": "head", "chest_bone": "spine1"},
    "Deer": {"head_bone": "head", "chest_bone": "spine1"},
    "Bear": {"head_bone": "Ursidae_Head", "chest_bone": "Ursidae_Spine_3"},
    "Hippo": {"head_bone": "Hippopotamidae_Head", "chest_bone": "Hippopotamidae_Spine_2"},
    "Lion": {"head_bone": "Bone06", "chest_bone": "Bone04",
             # The lion's box reaches back over its long tail: the chest sits further back in it.
             "heart": {"y": 0.28, "z": 0.16, "h": 0.26, "d": 0.12},
             "lungs": {"y": 0.62, "z": 0.25, "h": 0.36, "d": 0.2}},
    "Rhinoceros": {"head_bone": "head", "chest_bone": "spine2"},
    "Zebra": {"head_bone": "head", "chest_bone": "front_belly"},
    "Wolf": {"head_bone": "Head", "chest_bone": "Bone_001"},
}


def layout(name):
    """The zone layout of a species: the default with the species' own entries over it."""
    out = dict(DEFAULT)
    out.update(SPECIES[name])
    return out


def torso_box(lo, hi, head_z, k, data):
    """(centre, size) in the model's space of the body's box: the middle of the body's length and
    the upper part of its height, its front held back behind the head."""
    height, length, width = hi[1] - lo[1], hi[2] - lo[2], hi[0] - lo[0]
    mid = (lo[2] + hi[2]) / 2
    back, front = mid - length * 0.31, min(mid + length * 0.31, head_z - data["neck"] * k)
    return (0, height * 0.62, (back + front) / 2), (width * 0.7, height * 0.42, front - back)


def torso_zone(box_center, box_size, zone, flank):
    """(centre, size) in the model's space of a box across the torso for one vital zone."""
    cx, cy, cz = box_center
    w, h, l = box_size
    bottom, front = cy - h / 2, cz + l / 2
    center = (cx, bottom + zone["y"] * h, front - zone["z"] * l)
    size = (w + 2 * flank, zone["h"] * h, zone["d"] * l)
    return center, size


def head_zones(head_bone_position, k, data):
    """(skull centre, skull radius, brain centre, brain size) in the model's space."""
    head = data["head"]
    radius = head["radius"] * k
    x, y, z = head_bone_position
    skull = (x, y, z + head["forward"] * k)
    brain = data["brain"]
    flank = data["flank"] * k
    low, high = brain["bottom"] * radius, radius + flank
    brain_center = (skull[0], skull[1] + (low + high) / 2, skull[2] + brain["forward"] * radius)
    brain_size = (2 * radius + 2 * flank, high - low, brain["depth"] * radius)
    return skull, radius, brain_center, brain_size

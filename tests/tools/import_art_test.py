#!/usr/bin/python3
"""The art importer's conversion on a tiny PMD mesh and PSA clip written here (not the package)."""
import math
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import import_art as ia  # noqa: E402

IDENTITY = (0.0, 0.0, 0.0, 1.0)
TURN_Z = (0.0, 0.0, math.sin(math.pi / 4), math.cos(math.pi / 4))  # 90 degrees about Z


def pmd(vertices, faces, bones, props=()):
    """vertices: (position, normal, uv, joints, weights)."""
    body = struct.pack("<II", len(vertices), 1)
    for p, n, uv, j, w in vertices:
        body += struct.pack("<3f3f2f4B4f", *p, *n, *uv, *j, *w)
    body += struct.pack("<I", len(faces)) + b"".join(struct.pack("<3H", *f) for f in faces)
    body += struct.pack("<I", len(bones)) + b"".join(struct.pack("<7f", *t, *q) for t, q in bones)
    body += struct.pack("<I", len(props))
    for name, t, q, b in props:
        body += struct.pack("<I", len(name)) + name.encode() + struct.pack("<7fB", *t, *q, b)
    return b"PSMD" + struct.pack("<II", 4, len(body)) + body


def psa(name, frames, frame_ms=100.0):
    body = struct.pack("<I", len(name)) + name.encode() + struct.pack("<fII", frame_ms, len(frames[0]), len(frames))
    for pose in frames:
        body += b"".join(struct.pack("<7f", *t, *q) for t, q in pose)
    return b"PSSA" + struct.pack("<II", 1, len(body)) + body


# Two bones: the root at the origin and a child 1 unit up, turned 90 degrees about Z.
BONES = [((0.0, 0.0, 0.0), IDENTITY), ((0.0, 1.0, 0.0), TURN_Z)]
VERTS = [((0.0, 0.0, 0.0), (0, 0, -1), (0, 0), (0, 255, 255, 255), (1, 0, 0, 0)),
         ((1.0, 0.0, 0.0), (0, 0, -1), (1, 0), (0, 1, 255, 255), (0.3, 0.1, 0, 0)),
         ((0.0, 2.0, 0.0), (0, 0, -1), (0, 1), (1, 255, 255, 255), (1, 0, 0, 0))]
FRAMES = [[((0.0, 0.0, 0.0), IDENTITY), ((0.0, 1.0, 0.0), TURN_Z)],
          [((0.0, 0.0, 0.0), IDENTITY), ((0.0, 1.5, 2.0), TURN_Z)]]


class ConversionTest(unittest.TestCase):
    def convert(self, place=ia.Placement(2.0, 0.5)):
        mesh = ia.read_pmd(pmd(VERTS, [(0, 1, 2)], BONES), "tiny.pmd")
        clip = ia.read_psa(psa("tiny_walk", FRAMES), "tiny.psa")
        data = ia.model_glb("Tiny", mesh, place, [("root", -1), ("child", 0)], [("Walk", clip)])
        return ia.read_glb(data)

    def test_positions_are_turned_scaled_and_lifted(self):
        doc, binary = self.convert()
        attrs = doc["meshes"][0]["primitives"][0]["attributes"]
        positions = ia.accessor_rows(doc, binary, attrs["POSITION"])
        # Facing -Z becomes facing +Z (x and z negated), times 2, plus 0.5 up.
        self.assertEqual(positions, [(0.0, 0.5, 0.0), (-2.0, 0.5, 0.0), (0.0, 4.5, 0.0)])
        indices = ia.accessor_rows(doc, binary, doc["meshes"][0]["primitives"][0]["indices"])
        self.assertEqual(indices, [0, 2, 1])  # wound the glTF way

    def test_weights_are_normalised_and_missing_bones_dropped(self):
        doc, binary = self.convert()
        attrs = doc["meshes"][0]["primitives"][0]["attributes"]
        joints = ia.accessor_rows(doc, binary, attrs["JOINTS_0"])
        weights = ia.accessor_rows(doc, binary, attrs["WEIGHTS_0"])
        self.assertEqual(joints[1][:2], (0, 1))
        self.assertAlmostEqual(weights[1][0], 0.75, places=6)
        self.assertAlmostEqual(weights[1][1], 0.25, places=6)
        self.assertEqual(weights[1][2:], (0.0, 0.0))
        for w in weights:
            self.assertAlmostEqual(sum(w), 1.0, places=6)

    def test_bones_become_a_tree_with_inverse_bind_matrices(self):
        doc, binary = self.convert()
        skin = doc["skins"][0]
        root, child = [doc["nodes"][j] for j in skin["joints"]]
        self.assertEqual(root["name"], "root")
        self.assertEqual(root["children"], [skin["joints"][1]])
        self.assertEqual(child["name"], "child")
        for got, want in zip(child["translation"], (0.0, 2.0, 0.0)):  # local to the root, in metres
            self.assertAlmostEqual(got, want, places=5)
        ibm = ia.accessor_rows(doc, binary, skin["inverseBindMatrices"])
        # The child's bind matrix takes its rest position (0, 2.5, 0) back to the origin.
        m = ibm[1]
        x, y, z = 0.0, 2.5, 0.0
        moved = [m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                 m[2] * x + m[6] * y + m[10] * z + m[14]]
        for c in moved:
            self.assertAlmostEqual(c, 0.0, places=5)

    def test_one_bones_track_is_local_to_its_parent(self):
        doc, binary = self.convert()
        anim = doc["animations"][0]
        self.assertEqual(anim["name"], "Walk")
        child = doc["skins"][0]["joints"][1]
        ch = [c for c in anim["channels"] if c["target"] == {"node": child, "path": "translation"}][0]
        sampler = anim["samplers"][ch["sampler"]]
        times = ia.accessor_rows(doc, binary, sampler["input"])
        keys = ia.accessor_rows(doc, binary, sampler["output"])
        self.assertEqual(len(times), 2)
        self.assertAlmostEqual(times[1], 0.1, places=6)
        # Frame 1: (0, 1.5, 2) in the package's space is (0, 3.5, -4) in ours, less the root (0, 0.5, 0).
        for got, want in zip(keys[1], (0.0, 3.0, -4.0)):
            self.assertAlmostEqual(got, want, places=5)

    def test_bad_files_are_refused_with_their_name(self):
        good = pmd(VERTS, [(0, 1, 2)], BONES)
        cases = {
            "truncated": good[:40],
            "wrong magic": b"XXXX" + good[4:],
            "index out of range": pmd(VERTS, [(0, 1, 7)], BONES),
        }
        for what, data in cases.items():
            with self.subTest(what):
                with self.assertRaises(ia.FormatError) as e:
                    ia.read_pmd(data, "bad.pmd")
                self.assertIn("bad.pmd", str(e.exception))
        with self.assertRaises(ia.FormatError):
            ia.read_psa(psa("x", FRAMES)[:30], "bad.psa")

    def test_a_clip_for_another_skeleton_is_refused(self):
        mesh = ia.read_pmd(pmd(VERTS, [(0, 1, 2)], BONES))
        clip = ia.read_psa(psa("three", [FRAMES[0] + [FRAMES[0][0]]]))
        with self.assertRaises(ia.FormatError):
            ia.model_glb("Tiny", mesh, ia.Placement(), [("root", -1), ("child", 0)], [("Walk", clip)])

    def test_skeleton_file_is_read_depth_first(self):
        xml = ('<skeletons><standard_skeleton id="T"><bone name="root"><bone name="a"><bone name="b"/>'
               '</bone><bone name="c"/></bone></standard_skeleton></skeletons>')
        self.assertEqual(ia.skeleton_bones(xml), [("root", -1), ("a", 0), ("b", 1), ("c", 0)])


if __name__ == "__main__":
    unittest.main()

#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace hunt {

// 4x4 matrix, column-major (m[column * 4 + row]) as GL expects. Points are column vectors, so
// a * b applies b first. Coordinates are left-handed: Y up, Z forward; cameras look along +Z.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 identity() { return {}; }
    static Matrix4 translation(Vector3 t);
    static Matrix4 scale(Vector3 s);
    static Matrix4 rotation(Quaternion q);
    // Translation * rotation * scale, the local-to-parent matrix of a transform.
    static Matrix4 trs(Vector3 position, Quaternion rotation, Vector3 scale);
    // World-to-camera matrix of a camera placed at `position` with `rotation`.
    static Matrix4 view(Vector3 position, Quaternion rotation);
    // Vertical field of view in degrees; depth maps near..far to -1..1.
    static Matrix4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Matrix4 orthographic(float left, float right, float bottom, float top, float nearZ,
                                float farZ);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Matrix4 operator*(const Matrix4& o) const;
    Vector3 transformPoint(Vector3 p) const;      // with the perspective divide
    Vector3 transformDirection(Vector3 d) const;  // ignores translation
    Vector3 getTranslation() const { return {m[12], m[13], m[14]}; }
    // Largest axis scale, for bounding spheres.
    float maxScale() const;
    // General inverse; returns identity for a singular matrix.
    Matrix4 inverse() const;
    Matrix4 transposed() const;
};

}  // namespace hunt

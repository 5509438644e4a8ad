/*
 * Builds and combines the 4x4 matrices that place objects, view them from a camera and project
 * them. The builders start from the identity that a default Matrix4 holds and overwrite just the
 * entries they need, so untouched entries matter. A typical chain is perspective * view * trs,
 * applied to a point from right to left, with transformPoint() doing the final divide by w. Inputs
 * are taken by value or const reference and results are returned as new matrices.
 */
#include "engine/render/Matrix4.h"

#include <algorithm>
#include <cmath>

namespace hunt {

Matrix4 Matrix4::translation(Vector3 t) {
    Matrix4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4 Matrix4::scale(Vector3 s) {
    Matrix4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// The quaternion is normalized first, because the formulas below give a pure rotation only for
// unit length. One of nearly zero length has no direction to normalize and yields the identity.
Matrix4 Matrix4::rotation(Quaternion q) {
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n < 1e-8f) return {};
    float x = q.x / n, y = q.y / n, z = q.z / n, w = q.w / n;
    Matrix4 r;
    r.at(0, 0) = 1 - 2 * (y * y + z * z);
    r.at(0, 1) = 2 * (x * y - z * w);
    r.at(0, 2) = 2 * (x * z + y * w);
    r.at(1, 0) = 2 * (x * y + z * w);
    r.at(1, 1) = 1 - 2 * (x * x + z * z);
    r.at(1, 2) = 2 * (y * z - x * w);
    r.at(2, 0) = 2 * (x * z - y * w);
    r.at(2, 1) = 2 * (y * z + x * w);
    r.at(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

// Scaling the first three columns of the rotation equals multiplying by a scale matrix on the
// right, without the cost of full products. The scale therefore acts along the object's own axes,
// before the rotation.
Matrix4 Matrix4::trs(Vector3 position, Quaternion rot, Vector3 s) {
    Matrix4 r = rotation(rot);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Matrix4 Matrix4::view(Vector3 position, Quaternion rot) {
    // Inverse of a rigid transform: transpose the rotation, rotate the negated translation.
    Matrix4 r = rotation(rot).transposed();
    // r already holds the inverse rotation, so the camera's own position maps to the origin.
    // Storing -position unrotated would be right only for an unrotated camera.
    Vector3 t = r.transformDirection(-position);
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4 Matrix4::perspective(float fovYDeg, float aspect, float n, float f) {
    // Degrees times pi / 360 is half the angle in radians, so t is the cotangent of the half
    // angle: 90 degrees gives t = 1.
    float t = 1.0f / std::tan(fovYDeg * 3.14159265358979f / 360.0f);
    Matrix4 r;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // With n = 1 and f = 3 these two entries are 2 and -3. A point at z = 1 gets (2 - 3) / 1 = -1
    // and one at z = 3 gets (6 - 3) / 3 = 1. Equal planes would divide by zero.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2 * f * n / (f - n);
    // Copies z into w, so the later divide shrinks things with distance. The identity's 1 at (3,
    // 3) has to be cleared, or w would be z + 1.
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
}

// Maps each range linearly to -1..1 and leaves w at 1. With l = 0 and rt = 10, x becomes 0.2 * x -
// 1, so 0 lands on -1 and 10 on 1. The two ends of a range must differ.
Matrix4 Matrix4::orthographic(float l, float rt, float b, float t, float n, float f) {
    Matrix4 r;
    r.at(0, 0) = 2 / (rt - l);
    r.at(1, 1) = 2 / (t - b);
    r.at(2, 2) = 2 / (f - n);
    r.at(0, 3) = -(rt + l) / (rt - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    // Column c of the product is this matrix's columns weighed by column c of o: four
    // multiply-adds of whole columns, which the compiler keeps in vector registers.
    Matrix4 r;
    // The product is gathered in r, not in place, so a = a * b still reads the old values of a
    // throughout.
    for (int c = 0; c < 4; ++c) {
        const float* b = &o.m[c * 4];
        for (int row = 0; row < 4; ++row)
            r.m[c * 4 + row] = m[row] * b[0] + m[4 + row] * b[1] + m[8 + row] * b[2] + m[12 + row] * b[3];
    }
    return r;
}

Vector3 Matrix4::transformPoint(Vector3 p) const {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Affine matrices give w = 1 and skip the divide. At w = 0 the point has no finite image, and
    // the undivided coordinates are returned.
    if (w != 0 && w != 1) return {x / w, y / w, z / w};
    return {x, y, z};
}

// Uses the upper 3x3 part alone, and the result keeps whatever scale the matrix has. Surface
// normals need the inverse transpose instead, as Mesh::append() does.
Vector3 Matrix4::transformDirection(Vector3 d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

// The first three columns are the images of the unit axes, so their lengths are the axis scales.
// Signs are lost: a trs() with scale (2, -3, 1) gives 3.
float Matrix4::maxScale() const {
    float sx = Vector3(m[0], m[1], m[2]).magnitude();
    float sy = Vector3(m[4], m[5], m[6]).magnitude();
    float sz = Vector3(m[8], m[9], m[10]).magnitude();
    return std::max({sx, sy, sz});
}

Matrix4 Matrix4::transposed() const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.at(row, c) = at(c, row);
    return r;
}

// Computes the adjugate, the transposed matrix of cofactors, and divides it by the determinant. It
// makes no assumption about the matrix, so projections can be inverted as well as transforms.
Matrix4 Matrix4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] +
             a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] +
             a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] -
              a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] +
              a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands the determinant along the first column, reusing the cofactors already in inv[0],
    // inv[4], inv[8] and inv[12].
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, so tiny scales count as singular too: a uniform scale of 1e-7 has a
    // determinant of about 1e-21 and returns the identity.
    if (std::fabs(det) < 1e-20f) return {};
    Matrix4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace hunt

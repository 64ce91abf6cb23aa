/*
 * Implements the six-float affine helpers: composing two matrices in either order, inverting one,
 * and mapping a point. Multiply writes its result into t in place. Premultiply reuses it on a copy
 * of s.
 */
#include "svg/SvgMatrix.h"

#include <cmath>
#include <cstring>

void SvgXformIdentity(float* m) {
    m[0] = 1; m[1] = 0; m[2] = 0; m[3] = 1; m[4] = 0; m[5] = 0;
}

// t[1], t[3] and t[5] still need the old t[0], t[2] and t[4], so the new values of those three
// wait in t0, t2 and t4 until the end.
void SvgXformMultiply(float* t, const float* s) {
    float t0 = t[0] * s[0] + t[1] * s[2];
    float t2 = t[2] * s[0] + t[3] * s[2];
    float t4 = t[4] * s[0] + t[5] * s[2] + s[4];
    t[1] = t[0] * s[1] + t[1] * s[3];
    t[3] = t[2] * s[1] + t[3] * s[3];
    t[5] = t[4] * s[1] + t[5] * s[3] + s[5];
    t[0] = t0;
    t[2] = t2;
    t[4] = t4;
}

// Composing the copy r with t gives s then t, and s itself is left as it was.
void SvgXformPremultiply(float* t, const float* s) {
    float r[6];
    std::memcpy(r, s, sizeof(r));
    SvgXformMultiply(r, t);
    std::memcpy(t, r, sizeof(r));
}

void SvgXformInverse(float* inverse, const float* m, double minDet) {
    double det = (double)m[0] * m[3] - (double)m[2] * m[1];
    // The negated test also routes a NaN determinant to the identity. Example: m = (2,0,0,2,4,6)
    // gives det 4 and the inverse (0.5,0,0,0.5,-2,-3).
    if (!(std::fabs(det) >= minDet) || !std::isfinite(det)) {
        SvgXformIdentity(inverse);
        return;
    }
    double invdet = 1.0 / det;
    inverse[0] = (float)(m[3] * invdet);
    inverse[2] = (float)(-m[2] * invdet);
    inverse[4] = (float)(((double)m[2] * m[5] - (double)m[3] * m[4]) * invdet);
    inverse[1] = (float)(-m[1] * invdet);
    inverse[3] = (float)(m[0] * invdet);
    inverse[5] = (float)(((double)m[1] * m[4] - (double)m[0] * m[5]) * invdet);
}

void SvgXformPoint(float* dx, float* dy, float x, float y, const float* m) {
    *dx = x * m[0] + y * m[2] + m[4];
    *dy = x * m[1] + y * m[3] + m[5];
}

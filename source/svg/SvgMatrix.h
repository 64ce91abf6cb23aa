#pragma once
// Affine matrices of the vector image component: six floats (a, b, c, d, e, f) mapping (x, y) to
// (a*x + c*y + e, b*x + d*y + f).

/// Sets m to the identity.
void SvgXformIdentity(float* m);
/// t := t, then s (s applies after t).
void SvgXformMultiply(float* t, const float* s);
/// t := s, then t (s applies before t).
void SvgXformPremultiply(float* t, const float* s);
/// inverse := the inverse of m computed in double precision; the identity when |det| < minDet.
void SvgXformInverse(float* inverse, const float* m, double minDet);
/// Maps the point (x, y) through m.
void SvgXformPoint(float* dx, float* dy, float x, float y, const float* m);

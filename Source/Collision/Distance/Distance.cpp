/*
 * Computes squared distances from a point to a triangle and between two segments, along with the
 * parameters of the closest points. Both public overloads expand the squared distance into a
 * quadratic in s and t, find where its gradient vanishes, and use that position to choose between
 * the interior and a border of the allowed domain. Borders are one-variable quadratics clamped to
 * [0, 1]. When the two directions are parallel, or nearly so for segments, there is no usable
 * interior solution, and the work goes to helpers that compare whole edges through
 * PointSegmentSqr. No state is kept between calls.
 */
#include "Source/Collision/Distance/Distance.h"

#include <cmath>

namespace Collision {

namespace {

// |base + u * dir - point|^2 minimised over u in [0, 1], as the quadratic
// u^2 (dir . dir) + 2u (dir . k) + (k . k) with k = base - point.
float PointSegmentSqr(const vector3& point, const vector3& base, const vector3& dir, float& u)
{
    // The derivative in u is 2(a u + b), so b is half the slope at u = 0 and a + b half the slope
    // at u = 1. These two signs decide which end, if either, holds the minimum.
    const vector3 k = base - point;
    const float a = dot(dir, dir);
    const float b = dot(dir, k);
    const float c = dot(k, k);
    // A slope that is not falling at the base puts the minimum there. A zero-length dir has a = b
    // = 0 and leaves here, so the division below never sees a zero a.
    if (b >= 0.0f) {
        u = 0.0f;
        return c;
    }
    if (-b >= a) {
        u = 1.0f;
        return a + 2.0f * b + c;
    }
    // Putting u = -b / a into the quadratic collapses it to b u + c. For the point (3, 1), base
    // (0, 0) and dir (4, 0): a = 16, b = -12, c = 10, so u = 0.75 and the result is -9 + 10 = 1.
    u = -b / a;
    return b * u + c;
}

// A triangle whose edges are parallel (zero area): its points all lie on its three edges.
float DegenerateTriangleSqr(const vector3& p, const Triangle& tri, float& s, float& t)
{
    float u;
    // The parameters follow V0 + s E0 + t E1, so a point on edge E0 has t = 0 and one on edge E1
    // has s = 0. The strict comparisons below keep the earlier edge on a tie, which makes the
    // reported s and t repeatable.
    float best = PointSegmentSqr(p, tri.V0, tri.E0, u);
    s = u;
    t = 0.0f;
    float d = PointSegmentSqr(p, tri.V0, tri.E1, u);
    if (d < best) {
        best = d;
        s = 0.0f;
        t = u;
    }
    // The third edge runs from V0 + E0 to V0 + E1. The point at u is V0 + (1 - u) E0 + u E1, hence
    // s = 1 - u and t = u.
    d = PointSegmentSqr(p, tri.V0 + tri.E0, tri.E1 - tri.E0, u);
    if (d < best) {
        best = d;
        s = 1.0f - u;
        t = u;
    }
    return best;
}

}  // namespace

// Minimises Q(s, t) = a s^2 + 2b s t + c t^2 + 2d s + 2e t + f over s >= 0, t >= 0, s + t <= 1.
// The closest point is V0 + s E0 + t E1, and the result is the square of its distance from p.
float DistanceSqr(const vector3& p, const Triangle& tri, float* sOut, float* tOut)
{
    const vector3 k = tri.V0 - p;
    const float a = dot(tri.E0, tri.E0);
    const float b = dot(tri.E0, tri.E1);
    const float c = dot(tri.E1, tri.E1);
    const float d = dot(tri.E0, k);
    const float e = dot(tri.E1, k);
    const float f = dot(k, k);
    // Equals the squared length of the cross product of E0 and E1, so it cannot be negative in
    // exact arithmetic; the absolute value guards against rounding.
    const float det = std::fabs(a * c - b * b);
    // The zero-gradient solution, still multiplied by det. The tests below therefore compare with
    // det instead of 1, and the division is put off until the interior case, the only one that
    // needs it.
    float s = b * e - c * d;
    float t = b * d - a * e;
    float sqr;

    if (s + t <= det) {
        if (s < 0.0f) {
            if (t < 0.0f) {
                // Region 4: the vertex V0 or one of the two edges from it.
                if (d < 0.0f) {
                    // d is half the slope in s at V0. When it is negative, Q falls along the edge
                    // t = 0, so the minimum is on that edge, away from V0.
                    t = 0.0f;
                    if (-d >= a) {
                        s = 1.0f;
                        sqr = a + 2.0f * d + f;
                    } else {
                        // With t = 0, Q is a s^2 + 2d s + f, whose lowest point is s = -d / a with
                        // value d s + f. Here 0 < -d < a, so a is not zero and s stays inside (0,
                        // 1). The other edge cases use the same shortcut.
                        s = -d / a;
                        sqr = d * s + f;
                    }
                } else {
                    // Q does not fall along E0, so only the edge s = 0 can improve on V0, and it
                    // does so only if e is negative.
                    s = 0.0f;
                    if (e >= 0.0f) {
                        t = 0.0f;
                        sqr = f;
                    } else if (-e >= c) {
                        t = 1.0f;
                        sqr = c + 2.0f * e + f;
                    } else {
                        t = -e / c;
                        sqr = e * t + f;
                    }
                }
            } else {
                // Region 3: the edge s = 0.
                s = 0.0f;
                if (e >= 0.0f) {
                    t = 0.0f;
                    sqr = f;
                } else if (-e >= c) {
                    t = 1.0f;
                    sqr = c + 2.0f * e + f;
                } else {
                    t = -e / c;
                    sqr = e * t + f;
                }
            }
        } else if (t < 0.0f) {
            // Region 5: the edge t = 0.
            t = 0.0f;
            // The clamp order matters for a zero-length edge too: a = 0 gives either d >= 0 or -d
            // >= a, so the division is not reached.
            if (d >= 0.0f) {
                s = 0.0f;
                sqr = f;
            } else if (-d >= a) {
                s = 1.0f;
                sqr = a + 2.0f * d + f;
            } else {
                s = -d / a;
                sqr = d * s + f;
            }
        } else if (det == 0.0f) {
            // A triangle of zero area has no interior to solve for (the division would give
            // NaN): its closest point lies on one of its edges.
            sqr = DegenerateTriangleSqr(p, tri, s, t);
        } else {
            // Region 0: inside the triangle.
            const float invDet = 1.0f / det;
            // Only now do s and t become true parameters; before this they carry the factor det.
            s *= invDet;
            t *= invDet;
            // For V0 at the origin, unit edges along x and y and p = (0.25, 0.25, 3): d = e =
            // -0.25 and f = 9.125. That gives s = t = 0.25 and sqr = -0.0625 - 0.0625 + 9.125 = 9,
            // the square of the height 3.
            sqr = s * (a * s + b * t + 2.0f * d) + t * (b * s + c * t + 2.0f * e) + f;
        }
    } else {
        if (s < 0.0f) {
            // Region 2: the vertex V2 or one of the two edges from it.
            const float tmp0 = b + d;
            // tmp0 and tmp1 are half the slopes of Q in s and in t at V2, where (s, t) = (0, 1).
            // Stepping along the edge s + t = 1 raises s and lowers t equally, so Q falls that way
            // exactly when tmp1 > tmp0.
            const float tmp1 = c + e;
            if (tmp1 > tmp0) {
                const float numer = tmp1 - tmp0;
                // The squared length of E1 - E0, the edge from V1 to V2. The numerator is positive
                // here, so a zero denominator takes the clamp to V1 and is never divided by.
                const float denom = a - 2.0f * b + c;
                if (numer >= denom) {
                    s = 1.0f;
                    t = 0.0f;
                    sqr = a + 2.0f * d + f;
                } else {
                    s = numer / denom;
                    t = 1.0f - s;
                    sqr = s * (a * s + b * t + 2.0f * d) + t * (b * s + c * t + 2.0f * e) + f;
                }
            } else {
                s = 0.0f;
                // On the edge s = 0, tmp1 is half the slope at t = 1. If Q is still falling or
                // level there, the minimum is V2; otherwise the sign of e separates V0 from a
                // point within the edge.
                if (tmp1 <= 0.0f) {
                    t = 1.0f;
                    sqr = c + 2.0f * e + f;
                } else if (e >= 0.0f) {
                    t = 0.0f;
                    sqr = f;
                } else {
                    t = -e / c;
                    sqr = e * t + f;
                }
            }
        } else if (t < 0.0f) {
            // Region 6: the vertex V1 or one of the two edges from it.
            const float tmp0 = b + e;
            // The mirror of region 2, seen from V1 at (1, 0): tmp1 is half the slope in s and tmp0
            // half the slope in t. Q falls towards V2 when tmp1 > tmp0; otherwise the edge t = 0
            // is searched.
            const float tmp1 = a + d;
            if (tmp1 > tmp0) {
                const float numer = tmp1 - tmp0;
                const float denom = a - 2.0f * b + c;
                if (numer >= denom) {
                    t = 1.0f;
                    s = 0.0f;
                    sqr = c + 2.0f * e + f;
                } else {
                    t = numer / denom;
                    s = 1.0f - t;
                    sqr = s * (a * s + b * t + 2.0f * d) + t * (b * s + c * t + 2.0f * e) + f;
                }
            } else {
                t = 0.0f;
                if (tmp1 <= 0.0f) {
                    s = 1.0f;
                    sqr = a + 2.0f * d + f;
                } else if (d >= 0.0f) {
                    s = 0.0f;
                    sqr = f;
                } else {
                    s = -d / a;
                    sqr = d * s + f;
                }
            }
        } else {
            // Region 1: the edge s + t = 1.
            const float numer = c + e - b - d;
            // numer is half the drop rate of Q when leaving V2 along the edge. With V0 at the
            // origin, unit edges along x and y and p = (2, 2, 0): numer = 1, denom = 2, so s = t =
            // 0.5 and sqr = 4.5.
            if (numer <= 0.0f) {
                s = 0.0f;
                t = 1.0f;
                sqr = c + 2.0f * e + f;
            } else {
                const float denom = a - 2.0f * b + c;
                if (numer >= denom) {
                    s = 1.0f;
                    t = 0.0f;
                    sqr = a + 2.0f * d + f;
                } else {
                    s = numer / denom;
                    t = 1.0f - s;
                    sqr = s * (a * s + b * t + 2.0f * d) + t * (b * s + c * t + 2.0f * e) + f;
                }
            }
        }
    }

    if (sOut != nullptr) *sOut = s;
    if (tOut != nullptr) *tOut = t;
    // Rounding can leave a distance near zero slightly negative, and its square root would then be
    // NaN.
    return std::fabs(sqr);
}

// The closest points are seg0.Origin + s seg0.Direction and seg1.Origin + t seg1.Direction.
// Direction spans the whole segment and is not assumed to be of unit length, which is why both
// parameters run over [0, 1].
float DistanceSqr(const Segment& seg0, const Segment& seg1, float* sOut, float* tOut)
{
    // Q(s, t) = a00 s^2 + 2 a01 s t + a11 t^2 + 2 b0 s + 2 b1 t + c over the unit square.
    const vector3 diff = seg0.Origin - seg1.Origin;
    const float a00 = dot(seg0.Direction, seg0.Direction);
    // The minus signs here and in b1 come from expanding |diff + s D0 - t D1|^2, where D0 and D1
    // are the two directions. Changing one sign without the other breaks every region below.
    const float a01 = -dot(seg0.Direction, seg1.Direction);
    const float a11 = dot(seg1.Direction, seg1.Direction);
    const float b0 = dot(diff, seg0.Direction);
    const float b1 = -dot(diff, seg1.Direction);
    const float c = dot(diff, diff);
    const float det = std::fabs(a00 * a11 - a01 * a01);
    float s, t, sqr, tmp;

    // Parallel below an absolute tolerance of 0.00001. For long segments the rounding of
    // a00 * a11 - a01^2 alone exceeds that (exactly parallel segments of length 10 leave a
    // remainder near 0.001), and the region logic then picks a border from noise, missing the
    // distance by up to a unit; so the tolerance grows with a00 * a11 once that exceeds 1.
    const float product = a00 * a11;
    // For two segments of length 10 the product is 10000 and the tolerance 0.1, well above the
    // rounding remainder. Above a product of 1 the test amounts to the squared sine of the angle
    // being under 0.00001, whatever the lengths.
    const float tolerance = product > 1.0f ? 0.00001f * product : 0.00001f;

    // A zero-length segment makes det zero and so takes the parallel branch. Past this test a00
    // and a11 can serve as divisors.
    if (det >= tolerance) {
        // Both values carry the factor det, as in the triangle test, so the unit square appears
        // here as [0, det] on each axis.
        s = a01 * b1 - a11 * b0;
        t = a01 * b0 - a00 * b1;

        if (s >= 0.0f) {
            if (s <= det) {
                if (t >= 0.0f) {
                    if (t <= det) {
                        // Region 0: interior points of both segments.
                        const float invDet = 1.0f / det;
                        s *= invDet;
                        t *= invDet;
                        sqr = s * (a00 * s + a01 * t + 2.0f * b0) + t * (a01 * s + a11 * t + 2.0f * b1) + c;
                    } else {
                        // Region 3: t = 1.
                        t = 1.0f;
                        // Half the slope in s at (0, 1). On the border t = 1, Q is a00 s^2 + 2 tmp
                        // s + (a11 + 2 b1 + c), and the three cases clamp its lowest point -tmp /
                        // a00 to [0, 1].
                        tmp = a01 + b0;
                        if (tmp >= 0.0f) {
                            s = 0.0f;
                            sqr = a11 + 2.0f * b1 + c;
                        } else if (-tmp >= a00) {
                            s = 1.0f;
                            sqr = a00 + a11 + c + 2.0f * (b1 + tmp);
                        } else {
                            s = -tmp / a00;
                            sqr = tmp * s + a11 + 2.0f * b1 + c;
                        }
                    }
                } else {
                    // Region 7: t = 0.
                    t = 0.0f;
                    if (b0 >= 0.0f) {
                        s = 0.0f;
                        sqr = c;
                    } else if (-b0 >= a00) {
                        s = 1.0f;
                        sqr = a00 + 2.0f * b0 + c;
                    } else {
                        s = -b0 / a00;
                        sqr = b0 * s + c;
                    }
                }
            } else {
                if (t >= 0.0f) {
                    if (t <= det) {
                        // Region 1: s = 1.
                        s = 1.0f;
                        // The same reduction with the roles exchanged: tmp is half the slope in t
                        // at (1, 0), and a11 is the divisor.
                        tmp = a01 + b1;
                        if (tmp >= 0.0f) {
                            t = 0.0f;
                            sqr = a00 + 2.0f * b0 + c;
                        } else if (-tmp >= a11) {
                            t = 1.0f;
                            sqr = a00 + a11 + c + 2.0f * (b0 + tmp);
                        } else {
                            t = -tmp / a11;
                            sqr = tmp * t + a00 + 2.0f * b0 + c;
                        }
                    } else {
                        // Region 2: the corner (1, 1), on t = 1 or on s = 1.
                        tmp = a01 + b0;
                        // a00 + tmp is half the slope in s at the corner (1, 1). If it is not
                        // negative, going back along t = 1 does not raise Q at first, so that
                        // border is searched; otherwise the border s = 1 is.
                        if (-tmp <= a00) {
                            t = 1.0f;
                            if (tmp >= 0.0f) {
                                s = 0.0f;
                                sqr = a11 + 2.0f * b1 + c;
                            } else {
                                s = -tmp / a00;
                                sqr = tmp * s + a11 + 2.0f * b1 + c;
                            }
                        } else {
                            s = 1.0f;
                            tmp = a01 + b1;
                            if (tmp >= 0.0f) {
                                t = 0.0f;
                                sqr = a00 + 2.0f * b0 + c;
                            } else if (-tmp >= a11) {
                                t = 1.0f;
                                sqr = a00 + a11 + c + 2.0f * (b0 + tmp);
                            } else {
                                t = -tmp / a11;
                                sqr = tmp * t + a00 + 2.0f * b0 + c;
                            }
                        }
                    }
                } else {
                    // Region 8: the corner (1, 0), on t = 0 or on s = 1.
                    if (-b0 < a00) {
                        // Here a00 + b0 > 0, so Q falls when s drops below 1 along t = 0, and that
                        // border holds the minimum. Failing that, the search moves up the border s
                        // = 1.
                        t = 0.0f;
                        if (b0 >= 0.0f) {
                            s = 0.0f;
                            sqr = c;
                        } else {
                            s = -b0 / a00;
                            sqr = b0 * s + c;
                        }
                    } else {
                        s = 1.0f;
                        tmp = a01 + b1;
                        if (tmp >= 0.0f) {
                            t = 0.0f;
                            sqr = a00 + 2.0f * b0 + c;
                        } else if (-tmp >= a11) {
                            t = 1.0f;
                            sqr = a00 + a11 + c + 2.0f * (b0 + tmp);
                        } else {
                            t = -tmp / a11;
                            sqr = tmp * t + a00 + 2.0f * b0 + c;
                        }
                    }
                }
            }
        } else {
            if (t >= 0.0f) {
                if (t <= det) {
                    // Region 5: s = 0.
                    s = 0.0f;
                    if (b1 >= 0.0f) {
                        t = 0.0f;
                        sqr = c;
                    } else if (-b1 >= a11) {
                        t = 1.0f;
                        sqr = a11 + 2.0f * b1 + c;
                    } else {
                        t = -b1 / a11;
                        sqr = b1 * t + c;
                    }
                } else {
                    // Region 4: the corner (0, 1), on t = 1 or on s = 0.
                    tmp = a01 + b0;
                    // A negative slope in s at (0, 1) means Q falls into the border t = 1.
                    // Otherwise the minimum is on s = 0, possibly at the corner itself.
                    if (tmp < 0.0f) {
                        t = 1.0f;
                        if (-tmp >= a00) {
                            s = 1.0f;
                            sqr = a00 + a11 + c + 2.0f * (b1 + tmp);
                        } else {
                            s = -tmp / a00;
                            sqr = tmp * s + a11 + 2.0f * b1 + c;
                        }
                    } else {
                        s = 0.0f;
                        if (b1 >= 0.0f) {
                            t = 0.0f;
                            sqr = c;
                        } else if (-b1 >= a11) {
                            t = 1.0f;
                            sqr = a11 + 2.0f * b1 + c;
                        } else {
                            t = -b1 / a11;
                            sqr = b1 * t + c;
                        }
                    }
                }
            } else {
                // Region 6: the corner (0, 0), on t = 0 or on s = 0.
                if (b0 < 0.0f) {
                    t = 0.0f;
                    // b0 and b1 are half the slopes at (0, 0). Only a negative one can lead away
                    // from the corner, and b0 is tried first.
                    if (-b0 >= a00) {
                        s = 1.0f;
                        sqr = a00 + 2.0f * b0 + c;
                    } else {
                        s = -b0 / a00;
                        sqr = b0 * s + c;
                    }
                } else {
                    s = 0.0f;
                    if (b1 >= 0.0f) {
                        t = 0.0f;
                        sqr = c;
                    } else if (-b1 >= a11) {
                        t = 1.0f;
                        sqr = a11 + 2.0f * b1 + c;
                    } else {
                        t = -b1 / a11;
                        sqr = b1 * t + c;
                    }
                }
            }
        }
    } else {
        // Parallel (or degenerate) segments: the minimum lies on the border of the unit square.
        // Each edge is a point of one segment against the whole other segment.
        const vector3 end0 = seg0.Origin + seg0.Direction;
        const vector3 end1 = seg1.Origin + seg1.Direction;
        float u;
        // This first candidate sets s, t and sqr together; a later one replaces all three only
        // when strictly smaller, so the parameters always belong to the distance returned.
        sqr = PointSegmentSqr(seg0.Origin, seg1.Origin, seg1.Direction, u);  // s = 0
        s = 0.0f;
        t = u;
        float d = PointSegmentSqr(end0, seg1.Origin, seg1.Direction, u);  // s = 1
        if (d < sqr) {
            sqr = d;
            s = 1.0f;
            t = u;
        }
        // The ends of seg1 must be tried as well, since the nearest pair may lie within seg0. For
        // seg0 from (0, 0) to (4, 0) and seg1 from (1, 2) to (3, 2), both ends of seg0 give 5,
        // while this edge gives 4 at s = 0.25, t = 0. The last edge ties at 4 and changes nothing.
        d = PointSegmentSqr(seg1.Origin, seg0.Origin, seg0.Direction, u);  // t = 0
        if (d < sqr) {
            sqr = d;
            s = u;
            t = 0.0f;
        }
        d = PointSegmentSqr(end1, seg0.Origin, seg0.Direction, u);  // t = 1
        if (d < sqr) {
            sqr = d;
            s = u;
            t = 1.0f;
        }
    }

    // Either output may be null when the caller needs only the distance.
    if (sOut != nullptr) *sOut = s;
    if (tOut != nullptr) *tOut = t;
    return std::fabs(sqr);
}

}  // namespace Collision

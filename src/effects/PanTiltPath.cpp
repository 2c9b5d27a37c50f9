/*
 * Builds the sampled, closed path of a pan/tilt effect on the 0 .. 65535 plane and stores it in
 * the bound effect record. Generate fills the record's pan and tilt point lists. Update sizes the
 * sample arrays to precision samples per point and then fills them, with straight interpolation,
 * or with circular arcs fitted through neighbouring points when the shape is 2. InsertPoint and
 * RemovePoint edit the points but only resize the arrays, which zero-fills them, so Update must
 * run before the path is read again. The public members check for a bound effect; the private
 * builders dereference it unchecked.
 */
#include "PanTiltPath.h"

#include "Effect.h"
#include "EffectRandom.h"

#include <cmath>
#include <cstdlib>

namespace {

using SPoint = CPanTiltPath::SPoint;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// Truncates toward zero: for a.x = 3 and b.x = 0 the result is 1, not 2, so centres built from it
// can be a unit off.
SPoint Midpoint(const SPoint& a, const SPoint& b)
{
    return {int((a.x - b.x) * 0.5 + b.x), int((a.y - b.y) * 0.5 + b.y)};
}

double Distance(const SPoint& a, const SPoint& b)
{
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Gives the bisector as tilt = slope * pan + intercept, with the slope the negative reciprocal of
// the chord's. A horizontal chord has a vertical bisector with no such form, so the function
// returns false and leaves both outputs untouched.
bool PerpBisector(const SPoint& a, const SPoint& b, double& slope, double& intercept)
{
    if (a.y == b.y)
        return false;
    const SPoint m = Midpoint(a, b);
    slope = double(b.x - a.x) / double(a.y - b.y);
    intercept = m.y - slope * m.x;
    return true;
}

// Angle of p seen from c on a circle of radius r; out-of-range cosines from
// truncated centres are clamped rather than turned into NaN.
double Angle(const SPoint& c, const SPoint& p, double r)
{
    if (r == 0)
        return 0;
    double cosine = (p.x - c.x) / r;
    cosine = cosine < -1 ? -1 : (cosine > 1 ? 1 : cosine);
    const double a = std::acos(cosine);
    // acos reaches only 0 .. pi, so points below the centre are mirrored to pi .. 2 pi, giving a
    // full-turn angle from the +pan axis.
    return p.y < c.y ? kTwoPi - a : a;
}

} // namespace

void CPanTiltPath::SetEffect(CPanTiltEffect* effect)
{
    m_effect = effect;
    if (!effect)
        return;
    if (effect->m_panPoints.empty())
        Generate();
    else
        Update();
}

void CPanTiltPath::Generate()
{
    if (!m_effect || m_effect->m_pointCount < 2)
        return;
    CPanTiltEffect& e = *m_effect;
    ClearPoints();
    const int n = e.m_pointCount;
    const bool random = e.m_shape != 1 && e.m_shape != 2;
    if (random)
        EffectRandom::Reseed();
    for (int i = 0; i < n; ++i) {
        if (random) {
            const int pan = RandomCoord(m_radius);
            e.m_panPoints.push_back(pan);
            e.m_tiltPoints.push_back(RandomCoord(m_radius));
        } else {
            const double t = i * kTwoPi / n;
            // The + 32767.5 centres the circle and rounds the offset: with n = 4, point 0 is
            // int(21845 + 32767.5) = 54612 in pan and 32767 in tilt.
            e.m_panPoints.push_back(int(std::cos(t) * m_radius + 32767.5));
            e.m_tiltPoints.push_back(int(std::sin(t) * m_radius + 32767.5));
        }
    }
    Update();
}

void CPanTiltPath::Update()
{
    if (!m_effect)
        return;
    ResizePath();
    if (m_effect->m_shape == 2)
        CurvePath();
    else
        StraightPath();
}

int CPanTiltPath::InsertPoint(int pan, int tilt)
{
    if (!m_effect)
        return -1;
    CPanTiltEffect& e = *m_effect;
    const int count = int(e.m_panPoints.size());
    int nearest = 0;
    // In units of 512, dx and dy stay at most 127 for in-range coordinates, so a squared sum is at
    // most 32258, below the starting 65535. The first point therefore always qualifies, and on
    // ties the earlier index wins.
    int best = m_maximum;
    for (int i = 0; i < count; ++i) {
        const int dx = std::abs(pan - e.m_panPoints[i]) / 512;
        const int dy = std::abs(tilt - e.m_tiltPoints[i]) / 512;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = i;
        }
    }
    // With no points, nearest is 0 and the min makes the index 0. Only ResizePath follows, so the
    // samples stay zero until Update.
    const int index = qMin(nearest + 1, count);
    e.m_panPoints.insert(e.m_panPoints.begin() + index, pan);
    e.m_tiltPoints.insert(e.m_tiltPoints.begin() + index, tilt);
    e.m_pointCount = count + 1;
    ResizePath();
    return index;
}

int CPanTiltPath::RemovePoint(int index)
{
    if (!m_effect || index < 0 || index >= int(m_effect->m_panPoints.size()))
        return -1;
    CPanTiltEffect& e = *m_effect;
    e.m_panPoints.erase(e.m_panPoints.begin() + index);
    e.m_tiltPoints.erase(e.m_tiltPoints.begin() + index);
    e.m_pointCount = int(e.m_panPoints.size());
    ResizePath();
    return 0;
}

void CPanTiltPath::ResizePath()
{
    if (!m_effect)
        return;
    CPanTiltEffect& e = *m_effect;
    const int count = qMax(0, e.m_precision * e.m_pointCount);
    e.m_pathPan.assign(count, 0);
    e.m_pathTilt.assign(count, 0);
    e.m_sampleCount = count;
}

void CPanTiltPath::ClearPoints()
{
    if (!m_effect)
        return;
    m_effect->m_panPoints.clear();
    m_effect->m_tiltPoints.clear();
}

SPoint CPanTiltPath::Point(int i) const
{
    return {m_effect->m_panPoints[i], m_effect->m_tiltPoints[i]};
}

void CPanTiltPath::SetSample(int i, const SPoint& p)
{
    if (i < 0 || i >= int(m_effect->m_pathPan.size()))
        return;
    m_effect->m_pathPan[i] = p.x;
    m_effect->m_pathTilt[i] = p.y;
}

int CPanTiltPath::WrapIndex(int i) const
{
    const int count = m_effect->m_sampleCount;
    // Wraps once only, which is enough for i in -count .. 2 * count - 1, the range of the arc
    // indices.
    if (i < 0)
        i += count;
    if (i >= count)
        i -= count;
    return i;
}

int CPanTiltPath::ClampCoord(int v) const
{
    return v < 0 ? 0 : (v > m_maximum ? m_maximum : v);
}

int CPanTiltPath::ClampCoord(double v) const
{
    // Clamped before the conversion so a far-off arc cannot overflow an int.
    return v < 0 ? 0 : (v > m_maximum ? m_maximum : int(v));
}

int CPanTiltPath::RandomCoord(int w) const
{
    // With w = 21845, the result spans 32767 - 21845 = 10922 to 54612 when Next stays within kMax.
    const float r = float(EffectRandom::Next()) / EffectRandom::kMax;
    return ClampCoord(m_maximum / 2 + int(r * float(2 * w)) - w);
}

void CPanTiltPath::StraightSegment(int k)
{
    const int n = qMin(m_effect->m_pointCount, int(m_effect->m_panPoints.size()));
    const int precision = m_effect->m_precision;
    const SPoint a = Point(k);
    const SPoint b = Point((k + 1) % n);
    // s stops before precision, leaving a segment's end to the next segment's first sample.
    // Integer division truncates: 0 to 100 over 4 samples gives 0, 25, 50, 75.
    for (int s = 0; s < precision; ++s)
        SetSample(precision * k + s, {ClampCoord(a.x + ((b.x - a.x) * s) / precision),
                                      ClampCoord(a.y + ((b.y - a.y) * s) / precision)});
}

void CPanTiltPath::StraightPath()
{
    const int n = qMin(m_effect->m_pointCount, int(m_effect->m_panPoints.size()));
    if (m_effect->m_precision < 1)
        return;
    for (int k = 0; k < n; ++k)
        StraightSegment(k);
}

void CPanTiltPath::CurvePath()
{
    CPanTiltEffect& e = *m_effect;
    const int n = qMin(e.m_pointCount, int(e.m_panPoints.size()));
    const int precision = e.m_precision;
    if (n < 2 || precision < 1)
        return;
    // With two points the path is a full circle on them as diameter: 2 * precision samples,
    // exactly the size ResizePath gave, starting at p0's angle.
    if (n == 2) {
        const SPoint p0 = Point(0);
        const SPoint centre = Midpoint(p0, Point(1));
        const double r = Distance(p0, centre);
        const double a0 = Angle(centre, p0, r);
        for (int i = 0; i < 2 * precision; ++i) {
            const double a = i * kTwoPi / (2 * precision) + a0;
            SetSample(i, {ClampCoord(double(int(std::cos(a) * r + centre.x))),
                          ClampCoord(double(int(std::sin(a) * r + centre.y)))});
        }
    } else {
        // The closing segment goes first because its mirrored half writes index precision * n,
        // which wraps to 0; segment 0 later overwrites that with its own start.
        for (int step = 0; step < n; ++step) {
            const int j = (step + n - 1) % n;   // the closing segment first
            const SPoint a = Point((j + n - 1) % n);
            const SPoint b = Point(j);
            const SPoint c = Point((j + 1) % n);
            const SPoint d = Point((j + 2) % n);
            SPoint z1, z2;
            // These are signed radii of the circles before and after segment b..c. Either is 0 for
            // repeated or collinear points, and then the other one is used.
            double r1 = Circumcircle(a, b, c, z1);
            double r2 = Circumcircle(b, c, d, z2);
            if (r2 == 0)
                r2 = r1;
            if (r1 == 0)
                r1 = r2;
            double r = (std::fabs(r1) + std::fabs(r2)) / 2;
            if (r1 < 0)
                r = -r;
            // Opposite turning directions mark an S bend. The arc then runs from b only to the
            // chord's midpoint, with half the radius and half the samples, and the rest is that
            // arc reflected through the midpoint.
            const bool inflection = (r1 < 0 && r2 > 0) || (r1 > 0 && r2 < 0);
            SPoint end = c;
            double m = precision;
            if (inflection) {
                r /= 2;
                end = Midpoint(b, c);
                m = precision / 2.0;
            }
            SPoint z;
            if (!CircleCentre(b, end, r, z)) {
                StraightSegment(j);
                continue;
            }
            const double radius = std::fabs(r);
            const double aB = Angle(z, b, radius);
            const double aE = Angle(z, end, radius);
            double sweep = aE - aB;
            if (r > 0 && sweep < 0)
                sweep += kTwoPi;
            else if (r < 0 && sweep > 0)
                sweep -= kTwoPi;
            // With precision 4 and a bend, m = 2 writes samples 4j and 4j+1 and mirrors 4j+4 and
            // 4j+3, leaving 4j+2 zero for FillGaps. With precision 5, m = 2.5 runs s = 0 .. 2 and
            // covers 5j .. 5j+5.
            for (int s = 0; s < m; ++s) {
                const double angle = s * sweep / m + aB;
                const SPoint q{int(std::cos(angle) * radius + z.x),
                               int(std::sin(angle) * radius + z.y)};
                SetSample(WrapIndex(precision * j + s), {ClampCoord(q.x), ClampCoord(q.y)});
                if (inflection)
                    SetSample(WrapIndex(precision * (j + 1) - s),
                              {ClampCoord(2 * end.x - q.x), ClampCoord(2 * end.y - q.y)});
            }
        }
    }
    FillGaps();
}

void CPanTiltPath::FillGaps()
{
    CPanTiltEffect& e = *m_effect;
    const int count = int(e.m_pathPan.size());
    for (int i = 0; i < count; ++i) {
        // A sample still at (0, 0) counts as unwritten and takes the mean of its circular
        // neighbours. The scan works in place, so a gap already filled feeds the next one.
        if (e.m_pathPan[i] != 0 || e.m_pathTilt[i] != 0)
            continue;
        const int before = (i + count - 1) % count;
        const int after = (i + 1) % count;
        e.m_pathPan[i] = (e.m_pathPan[before] + e.m_pathPan[after]) / 2;
        e.m_pathTilt[i] = (e.m_pathTilt[before] + e.m_pathTilt[after]) / 2;
    }
}

double CPanTiltPath::Circumcircle(const SPoint& a, const SPoint& b, const SPoint& c,
                                  SPoint& centre) const
{
    // Returns 0 when there is no circle. Otherwise the radius takes the sign of the cross product,
    // which gives the turning direction.
    if (a == b)
        return 0;
    const long long cross = (long long)(b.x - a.x) * (c.y - a.y)
                          - (long long)(b.y - a.y) * (c.x - a.x);
    if (cross == 0)
        return 0;
    struct Bisector { bool ok; double m, b; };
    Bisector ab{false, 0, 0}, bc{false, 0, 0}, ac{false, 0, 0};
    ab.ok = PerpBisector(a, b, ab.m, ab.b);
    bc.ok = PerpBisector(b, c, bc.m, bc.b);
    ac.ok = PerpBisector(a, c, ac.m, ac.b);
    bool found = false;
    // Any two usable, non-parallel bisectors meet at the centre. The loop does not stop early, so
    // the last such pair wins; x is truncated and y comes from that pair's first bisector.
    for (const auto& pair : {std::make_pair(ab, bc), std::make_pair(ab, ac), std::make_pair(bc, ac)}) {
        const Bisector& p = pair.first;
        const Bisector& q = pair.second;
        if (!p.ok || !q.ok || p.m == q.m)
            continue;
        const int x = int((q.b - p.b) / (p.m - q.m));
        centre = {x, int(x * p.m + p.b)};
        found = true;
    }
    if (!found)
        return 0;
    const double radius = Distance(a, centre);
    return cross > 0 ? radius : -radius;
}

bool CPanTiltPath::CircleCentre(const SPoint& a, const SPoint& b, double r, SPoint& centre) const
{
    if (r == 0)
        return false;
    const SPoint m = Midpoint(a, b);
    const double d = Distance(a, b);
    // h is the midpoint-to-centre distance: r = 5 with a chord of 8 gives h = sqrt(25 - 16) = 3. A
    // chord at least as long as the diameter leaves no centre.
    const double h2 = r * r - d * d / 4;
    if (h2 <= 0)
        return false;
    const double h = std::sqrt(h2);
    if (a.y == b.y) {
        const bool below = (r > 0 && a.x > b.x) || (r < 0 && a.x < b.x);
        centre = {m.x, int(below ? m.y - h : m.y + h)};
        return true;
    }
    double slope = 0, intercept = 0;
    PerpBisector(a, b, slope, intercept);
    // This is the pan part of a step of h along the bisector. Its sign depends on which side of
    // the bisector a lies, and is flipped for a negative radius.
    double dx = std::cos(std::atan(slope)) * h;
    dx = (a.x * slope + intercept > a.y) ? -std::fabs(dx) : std::fabs(dx);
    if (r < 0)
        dx = -dx;
    centre.x = int(m.x + dx);
    centre.y = int(centre.x * slope + intercept);
    return true;
}

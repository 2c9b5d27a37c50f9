/*
 * Tests CPanTiltPath, which fills a CPanTiltEffect's control points and samples them into a closed
 * path in m_pathPan and m_pathTilt. Binding an effect that has no points creates a default shape
 * and generates at once; Generate leaves fewer than two points alone. Curve mode (m_shape 2) gives
 * m_precision samples per control point and passes through each control point. InsertPoint and
 * RemovePoint resize the points and sample buffers. Random points (m_shape 0) follow the
 * EffectRandom seed.
 */
#include "PanTiltPath.h"

#include "Effect.h"
#include "EffectRandom.h"
#include "FixedSeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

using Points = std::vector<std::pair<int, int>>;

// Pairs m_panPoints[i] with m_tiltPoints[i], reading tilt at every pan index, so both vectors must
// be the same length.
Points ControlPoints(const CPanTiltEffect& e)
{
    Points points;
    for (size_t i = 0; i < e.m_panPoints.size(); ++i)
        points.emplace_back(e.m_panPoints[i], e.m_tiltPoints[i]);
    return points;
}

// Same pairing for the sampled path, driven by m_pathPan's length.
Points PathPoints(const CPanTiltEffect& e)
{
    Points points;
    for (size_t i = 0; i < e.m_pathPan.size(); ++i)
        points.emplace_back(e.m_pathPan[i], e.m_pathTilt[i]);
    return points;
}


} // namespace

TEST(PanTiltPathTest, FourPointsAsLinesMakeAStraightClosedPath)
{
    CPanTiltEffect effect(1, false);
    CPanTiltPath path;
    path.SetEffect(&effect);   // no points yet: the default shape is made
    EXPECT_EQ(ControlPoints(effect),
              (Points{{54612, 32767}, {32767, 54612}, {10922, 32767}, {32767, 10922}}));
    // Lines mode here gives two samples per control point: each point followed by the midpoint to
    // the next, the last going back to the first, so the loop is closed. Each midpoint coordinate
    // is rounded up or down by one unit.
    ASSERT_EQ(effect.m_sampleCount, 8);
    EXPECT_EQ(PathPoints(effect),
              (Points{{54612, 32767}, {43690, 43689}, {32767, 54612}, {21845, 43690},
                      {10922, 32767}, {21844, 21845}, {32767, 10922}, {43689, 21844}}));
}

TEST(PanTiltPathTest, GenerateNeedsTwoPoints)
{
    CPanTiltEffect effect(1, false);
    effect.m_pointCount = 1;
    effect.m_panPoints = {5};
    effect.m_tiltPoints = {6};
    CPanTiltPath path;
    path.SetEffect(&effect);
    // With a single point there is nothing to join, so the point stays as given and no default
    // shape replaces it.
    path.Generate();
    EXPECT_EQ(ControlPoints(effect), (Points{{5, 6}}));
}

TEST(PanTiltPathTest, TwoPointCurveIsAFullCircleFromTheFirstPoint)
{
    CPanTiltEffect effect(1, false);
    effect.m_shape = 2;
    effect.m_pointCount = 2;
    effect.m_precision = 4;
    CPanTiltPath path;
    path.SetEffect(&effect);
    const Points samples = PathPoints(effect);
    // Two points at precision 4 give 2 × 4 = 8 samples; sample 4 is halfway round, opposite the
    // first point.
    ASSERT_EQ(samples.size(), 8u);
    EXPECT_EQ(samples[0], (std::pair<int, int>{54612, 32767}));
    EXPECT_EQ(samples[4], (std::pair<int, int>{10922, 32767}));
    for (const auto& p : samples) {
        const double dx = p.first - 32767.0, dy = p.second - 32767.0;
        // Every sample stays within 2 units of 21845 from (32767, 32767), so the two-point curve
        // is a circle and not a flattened loop.
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 21845.0, 2.0);
    }
}

TEST(PanTiltPathTest, CurveThroughASquareIsAClosedLoopWithNoHole)
{
    CPanTiltEffect effect(1, false);
    effect.m_shape = 2;
    effect.m_precision = 6;
    effect.m_pointCount = 4;
    effect.m_panPoints = {20000, 45000, 45000, 20000};
    effect.m_tiltPoints = {20000, 20000, 45000, 45000};
    CPanTiltPath path;
    path.SetEffect(&effect);
    const Points samples = PathPoints(effect);
    ASSERT_EQ(samples.size(), 24u);
    for (size_t i = 0; i < samples.size(); ++i) {
        // A (0, 0) entry would mean a sample was never filled.
        EXPECT_NE(samples[i], (std::pair<int, int>{0, 0})) << i;
        // Each step is short: the loop is continuous, closing included.
        const auto& next = samples[(i + 1) % samples.size()];
        EXPECT_LT(std::abs(next.first - samples[i].first) + std::abs(next.second - samples[i].second),
                  12000) << i;
    }
    // Every control point is on the path.
    for (int k = 0; k < 4; ++k) {
        // With 6 samples per point, control point k is sample 6k: 0, 6, 12, 18.
        EXPECT_NEAR(samples[6 * k].first, effect.m_panPoints[k], 3) << k;
        EXPECT_NEAR(samples[6 * k].second, effect.m_tiltPoints[k], 3) << k;
    }
}

TEST(PanTiltPathTest, InsertAndRemovePoints)
{
    CPanTiltEffect effect(1, false);
    CPanTiltPath path;
    path.SetEffect(&effect);
    // Next to point 2 (10922, 32767): goes in after it.
    EXPECT_EQ(path.InsertPoint(12000, 33000), 3);
    EXPECT_EQ(effect.m_pointCount, 5);
    EXPECT_EQ(ControlPoints(effect)[3], (std::pair<int, int>{12000, 33000}));
    EXPECT_EQ(effect.m_sampleCount, 10);
    // Inserting resizes the path to 5 × 2 = 10 samples but leaves them zeroed, without generating.
    EXPECT_EQ(PathPoints(effect), Points(10, {0, 0}));

    EXPECT_EQ(path.RemovePoint(0), 0);
    EXPECT_EQ(effect.m_pointCount, 4);
    EXPECT_EQ(ControlPoints(effect)[0], (std::pair<int, int>{32767, 54612}));
    EXPECT_EQ(effect.m_sampleCount, 8);
    // RemovePoint returns -1 and changes nothing when the index is out of range; InsertPoint on a
    // path with no effect returns -1 as well.
    EXPECT_EQ(path.RemovePoint(4), -1);     // out of range: nothing removed
    EXPECT_EQ(effect.m_pointCount, 4);

    CPanTiltPath unbound;
    EXPECT_EQ(unbound.InsertPoint(1, 1), -1);
}

TEST(PanTiltPathTest, RandomPointsStayInTheirSquareAndRepeatWithTheSeed)
{
    Points first;
    for (unsigned seed : {0u, 1u, 999u}) {
        FixedSeed fixed(seed);
        CPanTiltEffect effect(1, false);
        effect.m_shape = 0;
        effect.m_pointCount = 10;
        CPanTiltPath path;
        path.SetEffect(&effect);
        const Points points = ControlPoints(effect);
        ASSERT_EQ(points.size(), 10u);
        for (const auto& p : points) {
            EXPECT_GE(p.first, 10922);
            EXPECT_LE(p.first, 54612);
            EXPECT_GE(p.second, 10922);
            EXPECT_LE(p.second, 54612);
        }
        path.Generate();
        // Calling Generate again must keep the random points rather than draw new ones.
        EXPECT_EQ(ControlPoints(effect), points) << "seed " << seed;
        if (seed == 0) {
            first = points;
        } else {
            // Seeds 1 and 999 must each give points different from seed 0's.
            EXPECT_NE(points, first);
        }
    }
}

TEST(PanTiltPathTest, RandomIndexReachesEveryIndexEvenly)
{
    EffectRandom::Seed(7);
    for (int n : {1, 2, 3, 7, 10}) {
        std::vector<int> hits(n);
        for (int i = 0; i < 7000; ++i) {
            const int idx = EffectRandom::Index(n);
            ASSERT_GE(idx, 0);
            ASSERT_LT(idx, n);
            ++hits[idx];
        }
        // The last index is no likelier than the others.
        for (int h : hits)
            EXPECT_NEAR(h, 7000 / n, 7000 / n / 5 + 5) << "n " << n;
    }
}

// The closed path of a pan/tilt effect on the 0 .. 65535 plane: control points
// (a circle, random points, or what the user placed) joined by straight lines
// or arcs, a fixed number of samples per segment. The generator binds it to
// the pan/tilt record; the pan/tilt grid inserts, moves and removes points.
#pragma once

class CPanTiltEffect;

class CPanTiltPath
{
public:
    struct SPoint
    {
        int x = 0;
        int y = 0;
        bool operator==(const SPoint& o) const { return x == o.x && y == o.y; }
    };

    // Binds the effect (null unbinds): without points they are generated,
    // else the path is recomputed.
    void SetEffect(CPanTiltEffect* effect);
    CPanTiltEffect* GetEffect() const { return m_effect; }
    // New control points by the effect's shape, then the path.
    void Generate();
    // Recomputes the path from the points.
    void Update();
    // Inserts after the nearest point; returns the new index, -1 unbound.
    int InsertPoint(int pan, int tilt);
    // index must be a valid point index.
    int RemovePoint(int index);
    void ResizePath();
    void ClearPoints();

private:
    void StraightPath();
    void StraightSegment(int k);
    void CurvePath();
    void FillGaps();
    SPoint Point(int i) const;
    void SetSample(int i, const SPoint& p);
    int WrapIndex(int i) const;
    int ClampCoord(int v) const;
    int ClampCoord(double v) const;
    int RandomCoord(int w) const;
    double Circumcircle(const SPoint& a, const SPoint& b, const SPoint& c, SPoint& centre) const;
    bool CircleCentre(const SPoint& a, const SPoint& b, double r, SPoint& centre) const;

    int m_maximum = 65535;
    int m_radius = 21845;
    CPanTiltEffect* m_effect = nullptr;   // not owned
};

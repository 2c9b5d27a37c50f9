// Per-target tables the generator renders into: one byte per step and per
// output component. Renderers write the raw colour tables; ApplyIntensity
// derives the output tables that previews and step writers read.
#pragma once

#include <QtGlobal>
#include <vector>

class CFixture;

using ByteTable = std::vector<quint8>;

class CEffectTarget
{
public:
    CEffectTarget(CFixture* fixture, int subIndex) : m_fixture(fixture), m_subIndex(subIndex) {}

    ByteTable m_rawRed, m_rawGreen, m_rawBlue, m_rawWhite;
    ByteTable m_red, m_green, m_blue, m_white;
    CFixture* m_fixture = nullptr;  // not owned; null for an empty matrix cell
    int m_subIndex = 0;             // colour group or dimmer; -1 for an empty cell
};

struct SPanTiltTarget
{
    ByteTable pan, panFine, tilt, tiltFine;
    CFixture* fixture = nullptr;    // not owned
    int subIndex = 0;
};

struct SCurveTarget
{
    CFixture* fixture = nullptr;    // not owned
    int subIndex = 0;
    ByteTable coarse, fine;
};

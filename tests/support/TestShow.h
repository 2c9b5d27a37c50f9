// A small show for model tests: a document with its universes, installed as
// g_project for the test's lifetime, and helpers that build profiles from
// channel lists and patch fixtures. Shared by every model test.
#pragma once

#include "Project.h"
#include "RecordingProjectHost.h"

#include <QByteArray>
#include <QList>

class CFixture;
class CProfile;

// One channel of a test profile.
struct TestChannel
{
    int type = 0;                 // ChannelType
    int partner16 = -1;           // position of the 16-bit partner, -1 none
    bool lsb = false;             // fine byte of the pair (else coarse when partner16 is set)
    QByteArray beams;             // beam indexes; empty = not tied to a beam
    int dimmerStart = -1;         // a Dimmer preset start..end when >= 0
    int dimmerEnd = 255;

    TestChannel(int t) : type(t) {}   // NOLINT: a bare type is the common case
    TestChannel(int t, int partner, bool isLsb) : type(t), partner16(partner), lsb(isLsb) {}
};

class TestShow
{
public:
    explicit TestShow(int universes = kDefaultUniverseCount);
    ~TestShow();
    TestShow(const TestShow&) = delete;
    TestShow& operator=(const TestShow&) = delete;

    // A profile of one mode with these channels, beams as given (count of
    // single-beam placeholders), analysed and owned by the document.
    CProfile* AddProfile(const QList<TestChannel>& channels, int beamCount = 0,
                         const QString& libraryPath = QString());
    // Patches a fixture (no inversion, no matrix, no plan item).
    CFixture* Patch(CProfile* profile, int universe, int address, int id);
    // Patches and selects it (every beam selected).
    CFixture* PatchSelected(CProfile* profile, int universe, int address, int id);

    CProject project;
    RecordingProjectHost host;

private:
    CProject* m_previous;
};

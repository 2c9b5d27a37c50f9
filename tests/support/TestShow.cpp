/*
 * Makes a project with a recording host and installs it as g_project while the object lives. On
 * destruction it restores the pointer it replaced, so shows that overlap must end in reverse order
 * of creation. AddProfile builds a one-mode profile from channel descriptions and hands it to the
 * project. Patch and PatchSelected add fixtures of such a profile.
 */
#include "TestShow.h"

#include "Channel.h"
#include "Fixture.h"
#include "Profile.h"

#include <memory>

TestShow::TestShow(int universes)
    : m_previous(g_project)
{
    project.InitUniverses(universes);
    // The host is attached before the project becomes global.
    project.SetHost(&host);
    g_project = &project;
}

TestShow::~TestShow()
{
    g_project = m_previous;
}

CProfile* TestShow::AddProfile(const QList<TestChannel>& channels, int beamCount, const QString& libraryPath)
{
    auto* profile = new CProfile;
    profile->m_libraryPath = libraryPath;
    for (int b = 0; b < beamCount; ++b)
        profile->m_beams.push_back(std::make_unique<CBeam>());
    // The profile's first mode, which must already exist right after construction.
    CMode& mode = *profile->m_modes.front();
    for (const TestChannel& def : channels) {
        auto channel = std::make_unique<CChannel>();
        channel->m_type = def.type;
        channel->m_partner16Index = def.partner16;
        // Coarse only when paired and not the fine byte. For example, TestChannel(t, 1, false) at
        // position 0 is msb, and its partner TestChannel(t, 0, true) is lsb.
        channel->m_msb = def.partner16 >= 0 && !def.lsb;
        channel->m_lsb = def.lsb;
        channel->m_beamIndexes = def.beams;
        if (def.dimmerStart >= 0)
            channel->AddDimmerPreset(quint8(def.dimmerStart), quint8(def.dimmerEnd), true);
        mode.m_channels.push_back(std::move(channel));
    }
    // Runs once, after every channel and beam is in place.
    profile->Relink();
    project.m_profiles.append(profile);
    return profile;
}

CFixture* TestShow::Patch(CProfile* profile, int universe, int address, int id)
{
    // The fixture's name comes from its id; id 7 gives "F7".
    return project.AddFixture(address, universe, id, -1, QStringLiteral("F%1").arg(id), profile, false, false,
                              nullptr);
}

CFixture* TestShow::PatchSelected(CProfile* profile, int universe, int address, int id)
{
    CFixture* fixture = Patch(profile, universe, address, id);
    // Every beam flag is set, not just the first.
    for (bool& beam : fixture->m_selectedBeams)
        beam = true;
    project.m_selectedFixtures.append(fixture);
    return fixture;
}

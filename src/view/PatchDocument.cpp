/*
 * Keeps the project's patch lists consistent: the inversion flag follows whether any fixture is
 * inverted, and profiles queued in m_profilesAdded are relinked or dropped.
 */
#include "PatchDocument.h"

#include "Profile.h"
#include "Project.h"

void AddInvertedFixture(CProject& project, CFixture* fixture)
{
    if (fixture && !project.m_invertedFixtures.contains(fixture))
        project.m_invertedFixtures.append(fixture);
    // Recomputed even when nothing is added, so a null or duplicate fixture still brings the flag
    // into line.
    project.m_inversion = project.m_invertedFixtures.isEmpty() ? 0 : 1;
}

void RemoveInvertedFixture(CProject& project, CFixture* fixture)
{
    project.m_invertedFixtures.removeAll(fixture);
    project.m_inversion = project.m_invertedFixtures.isEmpty() ? 0 : 1;
}

void AnalysePendingProfiles(CProject& project)
{
    // A profile loaded in the dialog is not linked yet: Relink analyses too.
    const QList<CProfile*> pending = project.m_profilesAdded;
    project.m_profilesAdded.clear();
    for (CProfile* profile : pending)
        if (project.m_profiles.contains(profile))
            profile->Relink();
}

void ClearPendingProfiles(CProject& project)
{
    project.m_profilesAdded.clear();
}

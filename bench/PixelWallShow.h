// The pixel wall both the playback benchmark and the pixel wall tool play:
// 64 universes of 170 RGB pixels (10,880 fixtures), one scene "Wall" of 40
// steps naming every pixel, each a 50 ms fade held 50 ms. The plan shows the
// wall as it hangs, one row of pixels per universe.
#pragma once

#include "BenchProfile.h"
#include "Fixture.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"

constexpr int kWallUniverses = 64;
constexpr int kWallPixelsPerUniverse = 170;
constexpr int kWallSteps = 40;
constexpr int kWallPlanCell = 20;   // a pixel's symbol on the plan

// Patches the wall into a project of kWallUniverses universes.
inline void PatchPixelWall(CProject& project)
{
    CProfile* pixel = MakeProfile(project, {{ChannelType::Red}, {ChannelType::Green}, {ChannelType::Blue}});
    pixel->m_libraryPath = QStringLiteral("Wall/Pixel.dvp");
    int id = 1;
    for (int u = 0; u < kWallUniverses; ++u)
        for (int p = 0; p < kWallPixelsPerUniverse; ++p) {
            CFixture* fixture = project.AddFixture(p * 3, u, id++, -1, QString(), pixel, false, false, nullptr);
            // On the plan as the wall hangs: a row of symbols per universe.
            fixture->m_position = QPoint(p * kWallPlanCell, u * kWallPlanCell);
        }
    project.UpdateActiveUniverses(true);
}

// The wall's scene, over the patch PatchPixelWall made.
inline CScene* AddWallScene(CProject& project)
{
    CScene* scene = project.NewScene(0, QStringLiteral("Wall"));
    for (int s = 0; s < kWallSteps; ++s) {
        auto* step = new CStep(scene, false);
        step->m_fade = 50;
        step->m_hold = 50;
        for (CFixture* fixture : qAsConst(project.m_patch)) {
            auto* record = new CStepFixture(fixture, scene, false, false);
            for (int c = 0; c < 3; ++c)
                record->SetChannel(c, (fixture->m_id * 5 + c * 85 + s * 37) & 255);
            step->m_fixtures.append(record);
        }
        scene->m_steps.append(step);
    }
    scene->UpdateDuration();
    return scene;
}

// The two big shows the file and window benchmarks open. The 60,000-step
// show: 32 universes, 6,000 fixtures (RGB pars and dimmers), 200 scenes and
// 200 programs of 150 steps each, 16 fixtures per step. The matrix show, the
// biggest shape users make: a 64 x 32 pixel matrix of RGB pixels (2,048
// fixtures on 13 universes) with four long effects, 2,200 steps naming every
// pixel (4.5 million step records).
#pragma once

#include "Channel.h"
#include "Fixture.h"
#include "Profile.h"
#include "Project.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"

#include <QList>
#include <QPoint>

#include <cmath>
#include <memory>

constexpr int kUniverses = 32;       // both shows
constexpr int kPars = 4000;          // 3 channels each
constexpr int kDimmers = 2000;       // 1 channel each
constexpr int kItemsPerKind = 200;   // scenes, and as many programs
constexpr int kStepsPerItem = 150;
constexpr int kFixturesPerStep = 16;

inline CProfile* MakeFileProfile(const QString& path, const QList<int>& types)
{
    auto* profile = new CProfile;
    profile->m_libraryPath = path;
    CMode& mode = *profile->m_modes.front();
    for (int type : types) {
        auto channel = std::make_unique<CChannel>();
        channel->m_type = type;
        channel->m_number = int(mode.m_channels.size());
        mode.m_channels.push_back(std::move(channel));
    }
    profile->Relink();
    return profile;
}

inline void BuildShow(CProject& p)
{
    CProfile* par = MakeFileProfile("Profiles/Par.dvp", {25, 26, 27});
    CProfile* dimmer = MakeFileProfile("Profiles/Dimmer.dvp", {7});
    p.m_profiles << par << dimmer;
    int universe = 0;
    int address = 0;
    for (int id = 1; id <= kPars + kDimmers; ++id) {
        CProfile* profile = id <= kPars ? par : dimmer;
        if (address + profile->GetChannelCount() > kUniverseSize) {
            ++universe;
            address = 0;
        }
        CFixture* f = p.AddFixture(address, universe, id, -1, QStringLiteral("F%1").arg(id), profile, false, false,
                                   nullptr);
        f->m_position = QPoint(id % 80 * 20, id / 80 * 20);
        address += profile->GetChannelCount();
    }
    for (int kind = 0; kind < 2; ++kind) {
        for (int i = 0; i < kItemsPerKind; ++i) {
            auto* item = new CScene(QStringLiteral("Item %1").arg(i), quint8(kind));
            (kind ? p.m_programs : p.m_scenes).append(item);
            const int first = (i * 37) % (kPars + kDimmers - 2 * kFixturesPerStep);
            for (int s = 0; s < kStepsPerItem; ++s) {
                auto* step = new CStep(item, false);
                step->m_fade = 40 * (s % 5);
                // Scenes change their fixtures every tenth step, programs never.
                const int shift = kind ? 0 : (s / 10) % 2 * kFixturesPerStep;
                for (int k = 0; k < kFixturesPerStep; ++k) {
                    CFixture* f = p.m_patch[first + shift + k];
                    auto* record = new CStepFixture(f, item, false, false);
                    for (int c = 0; c < record->m_levels.size(); ++c)
                        record->m_levels[c] = char((s * 7 + k * 13 + c * 31) & 0xFF);
                    step->m_fixtures.append(record);
                }
                item->m_steps.append(step);
            }
            if (kind)
                for (auto& mask : item->m_activationMasks)
                    mask.fill(1);
            item->UpdateDuration();
        }
    }
    p.UpdateActiveUniverses(true);
}

// ------------------------------------------------ the pixel matrix show

constexpr int kMatrixColumns = 64;
constexpr int kMatrixRows = 32;
constexpr int kMatrixPixelsPerUniverse = 170;
constexpr int kMatrixUniverses = 13;
const int kEffectSteps[] = {800, 600, 500, 300};   // 2,200 steps

inline qint64 MatrixRecordCount()
{
    qint64 steps = 0;
    for (int n : kEffectSteps)
        steps += n;
    return steps * kMatrixColumns * kMatrixRows;
}

// The 64 x 32 RGB pixels, first in the patch: 170 pixels a universe from
// universe 0, ids from 1.
inline void PatchMatrixPixels(CProject& p)
{
    CProfile* pixel = MakeFileProfile("Profiles/Pixel.dvp", {25, 26, 27});
    p.m_profiles << pixel;
    for (int i = 0; i < kMatrixColumns * kMatrixRows; ++i) {
        const int universe = i / kMatrixPixelsPerUniverse;
        const int address = i % kMatrixPixelsPerUniverse * 3;
        CFixture* f = p.AddFixture(address, universe, i + 1, -1, QString(), pixel, false, false, nullptr);
        f->m_position = QPoint(i % kMatrixColumns * 20, i / kMatrixColumns * 20);
    }
}

// A rainbow moving across the patched matrix, as a matrix effect writes it:
// each effect its own speed and slant, so steps differ and compress as an
// effect's do. Appended to the scenes.
inline CScene* AddMatrixEffect(CProject& p, const QString& name, int steps, int effect)
{
    auto* item = new CScene(name, 0);
    p.m_scenes.append(item);
    for (int s = 0; s < steps; ++s) {
        auto* step = new CStep(item, false);
        step->m_fade = 40;
        step->m_hold = 0;
        step->m_fixtures.reserve(kMatrixColumns * kMatrixRows);
        for (int i = 0; i < kMatrixColumns * kMatrixRows; ++i) {
            const int x = i % kMatrixColumns;
            const int y = i / kMatrixColumns;
            const double hue = (x * 6 + y * (effect + 2) + s * (effect + 1) * 5) % 360 * (M_PI / 180.0);
            auto* record = new CStepFixture(p.m_patch[i], item, false, false);
            for (int c = 0; c < 3; ++c)
                record->m_levels[c] = char(qBound(0, int(128.0 + 127.0 * std::cos(hue - c * 2.0944)), 255));
            step->m_fixtures.append(record);
        }
        item->m_steps.append(step);
    }
    item->UpdateDuration();
    return item;
}

inline void BuildMatrixShow(CProject& p)
{
    PatchMatrixPixels(p);
    int effect = 0;
    for (int steps : kEffectSteps) {
        AddMatrixEffect(p, QStringLiteral("Effect %1").arg(effect + 1), steps, effect);
        ++effect;
    }
    p.UpdateActiveUniverses(true);
}

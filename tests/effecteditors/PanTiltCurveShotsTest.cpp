// Pictures of the pan/tilt panel editing a path, the pan/tilt effect editor,
// the curve editor and the direction pickers, for a developer to look at:
// written only when ORVANE_EFFECT_SHOTS names a folder (run on a real
// display, e.g. xvfb-run with QT_QPA_PLATFORM=xcb).
#include "PanTiltCurveShell.h"

#include "Channel.h"
#include "ChannelTypes.h"
#include "Profile.h"
#include "CurveEffectWnd.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "FullDirectionCtrl.h"
#include "Matrix.h"
#include "PanTiltEffectWnd.h"
#include "PanTiltWnd.h"
#include "TestShow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace CT = ChannelType;

namespace {

// Gives each channel a label from its type; any other type becomes "Channel N", counted from 1.
QString ChannelName(int i, int type)
{
    switch (type) {
    case CT::Red: return QStringLiteral("Red");
    case CT::Green: return QStringLiteral("Green");
    case CT::Blue: return QStringLiteral("Blue");
    case CT::White: return QStringLiteral("White");
    case CT::Pan: return QStringLiteral("Pan");
    case CT::Tilt: return QStringLiteral("Tilt");
    default: return QStringLiteral("Channel %1").arg(i + 1);
    }
}

class PanTiltCurveShots : public ::testing::Test
{
protected:
    void Save(QWidget* widget, const QString& name)
    {
        widget->show();
        // The 100 ms wait lets the newly shown widget lay out and paint before it is grabbed.
        QTest::qWait(100);
        EXPECT_TRUE(widget->grab().save(QDir(m_folder).filePath(name), "PNG")) << name.toStdString();
    }
    void Select(const QList<TestChannel>& channels, int count)
    {
        // Adds a profile with these channels and names its channels. It then patches count
        // fixtures with that profile at addresses 0, 10, 20 and so on, numbered from 1.
        CProfile* profile = show.AddProfile(channels);
        for (int i = 0; i < profile->GetChannelCount(); ++i)
            profile->GetChannel(i)->m_name = ChannelName(i, channels[i].type);
        std::vector<CFixture*> targets;
        for (int i = 0; i < count; ++i)
            targets.push_back(show.PatchSelected(profile, 0, i * 10, i + 1));
        show.project.UpdatePresetCapabilities();
        generator.SetTargetCount(count);
        // Every target gets an offset of 0.
        generator.SetTargets(targets, std::vector<int>(size_t(count), 0));
    }

    QString m_folder = qEnvironmentVariable("ORVANE_EFFECT_SHOTS");
    TestShow show;
    // While the fixture lives, every modal dialog run through the shell returns Rejected at once,
    // because m_answer is left empty.
    PanTiltCurveShell shell;
    EffectGenerator generator;
};

TEST_F(PanTiltCurveShots, PanTiltEditor)
{
    if (m_folder.isEmpty())
        GTEST_SKIP() << "ORVANE_EFFECT_SHOTS is not set";
    Select({TestChannel(CT::Pan, 1, false), TestChannel(CT::Pan, 0, true), TestChannel(CT::Tilt, 3, false),
            TestChannel(CT::Tilt, 2, true)},
           4);
    show.project.m_presets.m_panTilt16Bit = 1;
    {
        CPanTiltEffectWnd wnd(&generator);
        wnd.resize(wnd.sizeHint());
        CPanTiltGrid* grid = wnd.Panel()->Grid();
        // Clicks the second control point in the default mode before the first picture is taken.
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->ControlPixels()[1]);
        Save(&wnd, QStringLiteral("pantilt-effect.png"));
        wnd.ModeAction(2)->trigger();
        Save(wnd.Panel(), QStringLiteral("pantilt-panel-move.png"));
        wnd.ModeAction(1)->trigger();
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->ControlPixels()[2]);
        Save(wnd.Panel(), QStringLiteral("pantilt-panel-start.png"));
        wnd.PlayAction()->trigger();
        // 30 ticks of 25 ms, 750 ms of playback, before the picture of the running effect.
        for (int i = 0; i < 30; ++i)
            wnd.UpdateFromEffect(25);
        Save(&wnd, QStringLiteral("pantilt-effect-playing.png"));
    }
}

TEST_F(PanTiltCurveShots, CurveEditor)
{
    if (m_folder.isEmpty())
        GTEST_SKIP() << "ORVANE_EFFECT_SHOTS is not set";
    Select({CT::Red, CT::Green, CT::Blue, CT::White, TestChannel(CT::Pan, 5, false), TestChannel(CT::Pan, 4, true),
            CT::Tilt},
           6);
    {
        CCurveEffectWnd wnd(&generator);
        wnd.resize(wnd.sizeHint());
        wnd.RowCheck(0)->setChecked(true);
        // 40 ticks of 25 ms, one second of preview, with the first row checked.
        for (int i = 0; i < 40; ++i)
            wnd.UpdateFromEffect(25);
        Save(&wnd, QStringLiteral("curve-effect.png"));
    }
    {
        CMatrix matrix(nullptr, 1, 3, 2, nullptr);
        CCurveEffectWnd wnd(&generator, &matrix);
        wnd.resize(wnd.sizeHint());
        // Clicks the direction control and picks shape index 2 before saving the matrix variant.
        QTest::mouseClick(wnd.DirectionCtrl(), Qt::LeftButton, {}, QPoint(80, 80));
        wnd.ShapeCombo()->setCurrentIndex(2);
        Save(&wnd, QStringLiteral("curve-effect-matrix.png"));
    }
}

} // namespace

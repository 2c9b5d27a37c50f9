// Writes pictures of the colour controls for a person to look at. Runs only
// when ORVANE_SCREENSHOT_DIR names a folder (run it on a virtual display);
// otherwise it is skipped.
#include "AppSettings.h"
#include "ColorDimmerDlg.h"
#include "ColorPicker.h"
#include "ColorPresetCtrl.h"
#include "PresetModeCtrl.h"

#include <QBoxLayout>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shows the widget, waits until the window system has exposed it, then lets Qt process events for
// another 50 ms before grabbing it. The picture is saved as name.png in dir, and a failed save is
// reported with its name. The ASSERT ends only this helper, not the test that called it.
void Save(QWidget& widget, const QDir& dir, const QString& name)
{
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QTest::qWait(50);
    EXPECT_TRUE(widget.grab().save(dir.filePath(name + QStringLiteral(".png")), "PNG")) << name.toStdString();
}

TEST(ColorShot, WritesThePictures)
{
    const QString target = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    // An unset variable and an empty one both skip the test, before g_settings is touched.
    if (target.isEmpty())
        GTEST_SKIP() << "ORVANE_SCREENSHOT_DIR names no folder";
    const QDir dir(target);
    // Creates the folder and any missing parents; the result is not checked, so a folder that
    // cannot be made shows up as failed saves.
    QDir().mkpath(target);
    QTemporaryDir settingsDir;
    // The settings get their own temporary folder, which is removed when settingsDir goes out of
    // scope at the end of the test.
    AppSettings settings(settingsDir.path());
    // The first two stored colours get fixed values before any control is built, so the pictures
    // do not change between runs.
    settings.m_storedColors[0] = QColor(255, 128, 0);
    settings.m_storedColors[1] = QColor(40, 0, 120);
    // The global is swapped for the local settings and put back at the end. Failures inside Save
    // do not skip that restore, because the ASSERT there returns only from Save.
    AppSettings* const previous = g_settings;
    g_settings = &settings;

    {
        // Each control lives in its own block, so it is destroyed before the next one is built and
        // before g_settings is restored.
        CColorPicker picker(true);
        picker.resize(380, 310);
        picker.SetColor(QColor(255, 100, 0), true);
        Save(picker, dir, QStringLiteral("color-picker"));
    }
    {
        CColorDimmerDlg dialog(QColor(20, 0, 60), QColor(255, 200, 0));
        Save(dialog, dir, QStringLiteral("color-dimmer"));
    }
    {   // Full editors: RGBW (program channels, one off), CMY highlighted; the live board's.
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        auto* rgbw = new CColorPresetCtrl(true, false, true, false, &row);
        rgbw->SetColor(200, 60, 180, 90, true);
        rgbw->SetModes(CPresetModeCtrl::kOn, CPresetModeCtrl::kOff, CPresetModeCtrl::kOn, CPresetModeCtrl::kMixed);
        auto* cmy = new CColorPresetCtrl(true, true, false, true, &row);
        cmy->SetColor(0, 160, 255, 0, true);
        auto* live = new CColorPresetCtrl(false, false, true, false, &row);
        live->SetColor(255, 200, 150, 120, true);
        layout->addWidget(rgbw, 0, Qt::AlignTop);
        layout->addWidget(cmy, 0, Qt::AlignTop);
        layout->addWidget(live, 0, Qt::AlignTop);
        row.resize(1240, 340);
        Save(row, dir, QStringLiteral("color-editors"));
    }
    // Must stay last: settings is a local, and leaving g_settings pointing at it would leave a
    // dangling pointer for later tests.
    g_settings = previous;
}

} // namespace

// Writes pictures of the shared controls in their states, for a person to
// look at. Runs only when ORVANE_SCREENSHOT_DIR names a folder (run it on a
// virtual display, like tools/images/shoot.sh); otherwise it is skipped.
#include "ColorChooser.h"
#include "ColorCircle.h"
#include "ColorDimmerDlg.h"
#include "ColorPicker.h"
#include "ColorPresetCtrl.h"
#include "ColorTestSupport.h"
#include "OVHourEdit.h"
#include "OVListItemDelegate.h"
#include "OVSlider.h"
#include "OVTimeEdit.h"
#include "PresetModeCtrl.h"
#include "SelUnivScrollArea.h"
#include "SelUniverseCtrl.h"
#include "SliderCtrl.h"
#include "SliderModeCtrl.h"
#include "Scene.h"
#include "Step.h"
#include "TestShow.h"
#include "TimeWidget.h"
#include "TitleWnd.h"

#include <QDir>
#include <QGridLayout>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shows the widget, waits until the window system has exposed it plus 50 ms more so pending paints
// land, then saves its rendered pixels as <dir>/<name>.png; a failed save is reported with the
// picture's name.
void Save(QWidget& widget, const QDir& dir, const QString& name)
{
    widget.show();
    // An ASSERT inside a helper returns only from Save, so the calling test goes on to its next
    // picture.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QTest::qWait(50);
    EXPECT_TRUE(widget.grab().save(dir.filePath(name + QStringLiteral(".png")), "PNG")) << name.toStdString();
}

// Each picture is built in its own block, so its parent widget and every child it owns are
// destroyed before the next one is made.
TEST(ControlsShot, WritesThePictures)
{
    // An unset or empty variable skips the test, so ordinary test runs write no files.
    const QString target = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (target.isEmpty())
        GTEST_SKIP() << "ORVANE_SCREENSHOT_DIR names no folder";
    const QDir dir(target);
    // mkpath creates the folder together with any missing parents, and leaves an existing folder
    // as it is.
    QDir().mkpath(target);

    {   // Faders: captioned, plain, wide, recoloured.
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        // The bool is the wide form, which the slider tests tie to CWideSliderStyle; this fader
        // also gets its own colour pair.
        auto* red = new CSliderCtrl(QStringLiteral("R"), false, &row);
        red->SetColors(QColor(255, 58, 74), QColor(255, 166, 176));
        red->SetValue(200);
        auto* plain = new CSliderCtrl(QString(), false, &row);
        plain->SetValue(64);
        auto* wide = new CSliderCtrl(QString(), true, &row);
        // The spin box and the slider carry separate ranges, so both are set to 0-100 before the
        // value of 50 is given.
        wide->SpinBox()->setRange(0, 100);
        wide->Slider()->setRange(0, 100);
        wide->SetValue(50);
        auto* speed = new CSliderCtrl(QStringLiteral("Speed"), true, &row);
        speed->SetValue(255);
        // A bare COVSlider beside the faders shows the slider without caption or spin box.
        auto* bare = new COVSlider(Qt::Horizontal, &row);
        bare->setRange(0, 255);
        bare->setValue(128);
        for (QWidget* w : std::initializer_list<QWidget*>{red, plain, wide, speed, bare})
            layout->addWidget(w);
        row.resize(420, 260);
        Save(row, dir, QStringLiteral("faders"));
    }
    {   // Toggles in every state.
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        auto* on = new CSliderModeCtrl(&column);
        on->SetMode(true);
        auto* tinted = new CSliderModeCtrl(&column);
        tinted->SetColors(QColor(255, 58, 74), QColor(255, 166, 176));
        layout->addWidget(on);
        layout->addWidget(new CSliderModeCtrl(&column));
        layout->addWidget(tinted);
        // One preset toggle for each of the state values 0, 1 and 2; the paint test gives them
        // green, dark and peach text.
        for (int state : {0, 1, 2}) {
            auto* preset = new CPresetModeCtrl(&column);
            preset->SetState(state);
            layout->addWidget(preset);
        }
        column.resize(60, 130);
        Save(column, dir, QStringLiteral("toggles"));
    }
    {   // Time edits and the clock.
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        auto* fade = new COVTimeEdit(&column, true);
        fade->SetTime(QTime(0, 2, 3, 440));
        auto* hour = new COVHourEdit(&column);
        hour->SetTime(QTime(21, 30));
        // The two clocks get different counts, sizes and fonts, so both scales appear in one
        // picture.
        auto* clock = new CTimeWidget(&column);
        clock->setMinimumSize(160, 40);
        clock->SetTime(61234);
        auto* small = new CTimeWidget(&column);
        small->setFont(QFont(QStringLiteral("Arial"), 16));
        small->setMinimumSize(100, 20);
        small->SetTime(75 * 60000);
        for (QWidget* w : std::initializer_list<QWidget*>{fade, hour, clock, small})
            layout->addWidget(w);
        column.resize(220, 160);
        Save(column, dir, QStringLiteral("times"));
    }
    {   // Universe selectors: 4 that fit, 8 in a short area, #3 selected.
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        // The first argument is how many universes the selector offers, so 4 fit in 100 px while 8
        // must scroll in 120 px.
        auto* fits = new CSelUnivScrollArea(4, &row);
        auto* scrolls = new CSelUnivScrollArea(8, &row);
        layout->addWidget(fits, 0, Qt::AlignTop);
        layout->addWidget(scrolls, 0, Qt::AlignTop);
        fits->setFixedHeight(100);
        scrolls->setFixedHeight(120);
        row.resize(160, 140);
        // Shown before the click so the selector has its laid-out geometry; Save's own show then
        // does nothing more.
        row.show();
        // The point assumes rows 22 px high: y = 2 * 22 + 11 = 55 is the middle of the third row
        // (index 2), and x 25 lies inside it.
        QTest::mouseClick(fits->Selector(), Qt::LeftButton, {}, QPoint(25, 2 * 22 + 11));
        Save(row, dir, QStringLiteral("universes"));
    }
    {   // Chooser, caption strip and the two list frames.
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        layout->addWidget(new CTitleWnd(QStringLiteral("Color"), &column));
        // The first argument is the room for cells (10) and the second the number shown (6), as
        // the chooser tests show.
        auto* chooser = new CColorChooser(10, 6, &column);
        // Each cell takes four components; the fourth, which the chooser test shows is not drawn,
        // is 0 in all six.
        const CColorChooser::CellColor colors[6] = {
            {255, 0, 0, 0}, {255, 160, 0, 0}, {255, 255, 0, 0}, {0, 200, 0, 0}, {0, 80, 255, 0}, {160, 0, 255, 0}};
        for (int i = 0; i < 6; ++i)
            chooser->SetColor(i, colors[i]);
        layout->addWidget(chooser);
        auto* lists = new QHBoxLayout;
        // One list in icon mode with the wide delegate and one plain list with the narrow
        // delegate, so both frame styles appear.
        for (bool wide : {true, false}) {
            auto* list = new QListWidget(&column);
            list->setItemDelegate(new COVListItemDelegate(wide, list));
            if (wide) {
                list->setViewMode(QListView::IconMode);
                list->setIconSize(QSize(48, 48));
            }
            for (const char* name : {"Par", "Wash", "Spot"})
                list->addItem(new QListWidgetItem(QIcon(QStringLiteral(":/Orvane/Images/Icons/XLR.png")),
                                                  QString::fromLatin1(name)));
            // Row 1 ("Wash") is made current so the delegate draws its selection frame in each
            // list.
            list->setCurrentRow(1);
            lists->addWidget(list);
        }
        layout->addLayout(lists);
        column.resize(440, 260);
        // Shown first so CellRect matches the cells on screen before the clicks are sent.
        column.show();
        QTest::mouseClick(chooser, Qt::LeftButton, {}, chooser->CellRect(1).center());
        // A plain click selects cell 1, and the Ctrl click adds cell 4, so two cells carry the
        // dashed frame.
        QTest::mouseClick(chooser, Qt::LeftButton, Qt::ControlModifier, chooser->CellRect(4).center());
        Save(column, dir, QStringLiteral("chooser-title-lists"));
    }
}

// The colour picker, the colour dimmer dialog and the colour editors.
TEST(ControlsShot, WritesTheColourPictures)
{
    const QDir dir(qEnvironmentVariable("ORVANE_SCREENSHOT_DIR"));
    if (qEnvironmentVariableIsEmpty("ORVANE_SCREENSHOT_DIR"))
        GTEST_SKIP() << "ORVANE_SCREENSHOT_DIR names no folder";
    QDir().mkpath(dir.path());
    // The settings are held by a ScopedSettings object for the length of this test; stored colours
    // 0 and 1 are filled before any picker is built.
    ScopedSettings scoped;
    scoped.settings.m_storedColors[0] = QColor(255, 128, 0);
    scoped.settings.m_storedColors[1] = QColor(40, 0, 120);

    {
        CColorPicker picker(true);
        picker.resize(380, 310);
        picker.SetColor(QColor(255, 100, 0), true);
        Save(picker, dir, QStringLiteral("color-picker"));
    }
    {   // A dark fixture: a hue picked, the value marker at the foot of its bar.
        CColorPicker picker(true);
        picker.resize(380, 310);
        picker.SetColor(QColor(0, 0, 0), true);
        // The point is 50 px from the wheel's own Centre (a 40, 30 offset), so the click lands
        // inside the wheel whatever its placement.
        const QPoint pick = picker.Wheel()->Centre() + QPoint(40, -30);
        QTest::mouseClick(picker.Wheel(), Qt::LeftButton, {}, pick);
        Save(picker, dir, QStringLiteral("color-picker-dark"));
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
        // Four modes, one for each channel; the second is kOff and the fourth kMixed, so the
        // picture shows every mode.
        rgbw->SetModes(CPresetModeCtrl::kOn, CPresetModeCtrl::kOff, CPresetModeCtrl::kOn, CPresetModeCtrl::kMixed);
        auto* cmy = new CColorPresetCtrl(true, true, false, true, &row);
        cmy->SetColor(0, 160, 255, 0, true);
        auto* live = new CColorPresetCtrl(false, false, true, false, &row);
        live->SetColor(255, 200, 150, 120, true);
        layout->addWidget(rgbw, 0, Qt::AlignTop);
        layout->addWidget(cmy, 0, Qt::AlignTop);
        layout->addWidget(live, 0, Qt::AlignTop);
        // Wide enough to hold the three editors side by side.
        row.resize(1240, 340);
        Save(row, dir, QStringLiteral("color-editors"));
    }
}

} // namespace

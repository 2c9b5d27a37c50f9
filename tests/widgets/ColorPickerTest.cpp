/*
 * Drives the colour picker and the colour dimmer dialog built on it with simulated mouse input and
 * fader changes. The checks cover the current colour, the faders, colorChanged reports, pixels of
 * the widgets and saved colours. The wheel, value bar, faders and both preset bars share one
 * current colour: a pick on one updates the others, and a QSignalSpy counts the reports. Menus,
 * drags and modal dialogs go through the seams the fixture installs. Tests set the seam's answers
 * (choose, dialogAnswer) and read what it recorded (menus, drags, dialogs).
 */
#include "AppSettings.h"
#include "ColorCircle.h"
#include "ColorDimmerDlg.h"
#include "ColorDrag.h"
#include "ColorMath.h"
#include "ColorPicker.h"
#include "ColorPresetBar.h"
#include "ControlLook.h"
#include "ColorTestSupport.h"
#include "GradientColorCtrl.h"
#include "ImageProbe.h"
#include "OVSlider.h"
#include "SliderCtrl.h"

#include <QDataStream>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each colorChanged emission carries red, green and blue as its first three uchar arguments.
// Turning them into QColors lets a spy's history be compared as one list.
QList<QColor> Colors(const QSignalSpy& spy)
{
    QList<QColor> colors;
    for (const QList<QVariant>& args : spy)
        colors.append(QColor(args.at(0).value<uchar>(), args.at(1).value<uchar>(), args.at(2).value<uchar>()));
    return colors;
}

QColor ToColor(const RgbColor& rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// The faders' own values, compared with Color() to show the faders follow each pick.
QColor FaderColor(const CColorPicker& picker)
{
    return QColor(picker.RedFader()->Value(), picker.GreenFader()->Value(), picker.BlueFader()->Value());
}

// A picker at its smallest size with its own settings record, so saved
// colours go to a temporary settings file.
class PickerTest : public ::testing::Test
{
protected:
    // drag chooses whether the swatch and preset cells start preset drags; the tests pass true
    // only where they expect drags.
    std::unique_ptr<CColorPicker> Shown(bool drag)
    {
        auto picker = std::make_unique<CColorPicker>(drag);
        picker->resize(380, 310);
        picker->show();
        return picker;
    }

    // settings binds to the record inside scoped, so scoped must be declared first and is built
    // first.
    ScopedSettings scoped;
    AppSettings& settings = scoped.settings;
    // Collects the drags, menus and dialog runs the widgets start, for the checks below.
    ScopedControlSeams seams;
};

TEST_F(PickerTest, BuiltOnWhiteWithTheFixedAndSavedColours)
{
    // Set before the picker is built, so cell 2 shows it only if the saved colours are read at
    // construction.
    settings.m_storedColors[2] = QColor(1, 2, 3);
    const auto picker = Shown(false);
    EXPECT_EQ(picker->Color(), QColor(Qt::white));
    EXPECT_EQ(FaderColor(*picker), QColor(Qt::white));
    EXPECT_EQ(picker->minimumSize(), QSize(380, 310));
    EXPECT_EQ(picker->Wheel()->minimumSize(), QSize(180, 180));
    // Two rows of eight 21-pixel cells with 5-pixel gaps and margins: 5 + 8 × 21 + 7 × 5 + 5 = 213
    // wide and 5 + 21 + 5 + 21 + 5 = 57 high. Cell 9, row 1 column 1, starts at 5 + 21 + 5 = 31
    // both ways.
    EXPECT_EQ(picker->FixedBar()->size(), QSize(213, 57)) << "two rows of 8";
    EXPECT_EQ(picker->FixedBar()->CellRect(9), QRect(31, 31, 21, 21)) << "5-pixel gaps";

    const QColor fixed[16] = {{255, 0, 0}, {255, 0, 255}, {0, 0, 255}, {0, 255, 255},
                              {0, 255, 0}, {255, 255, 0}, {255, 255, 255}, {192, 192, 192},
                              {128, 0, 0}, {128, 0, 128}, {0, 0, 128}, {0, 128, 128},
                              {0, 128, 0}, {128, 128, 0}, {160, 160, 164}, {128, 128, 128}};
    // One shot of the bar; each cell's centre pixel must show its colour.
    const QImage bars = Shot(*picker->FixedBar());
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(picker->FixedBar()->CellColor(i), fixed[i]) << i;
        EXPECT_EQ(bars.pixelColor(picker->FixedBar()->CellRect(i).center()), fixed[i]) << "cell " << i << " shown";
    }
    EXPECT_EQ(picker->SavedBar()->CellColor(2), QColor(1, 2, 3));
    EXPECT_EQ(picker->SavedBar()->CellColor(3), QColor(Qt::white));
}

// Each press below changes the colour once at most: the faders echo the
// change back, and the pressed wheel ignores those echoes.
TEST_F(PickerTest, PressesPickOnTheWheelAndValueBarOnly)
{
    const auto picker = Shown(false);
    CColorCircle* wheel = picker->Wheel();
    const QPoint c = wheel->Centre();
    const int r = CColorCircle::kRadius;
    // The centre gives saturation 0, so grey at value 200. The top of the rim is hue 90, halfway
    // into the second sector, so red is 200 × 0.5 = 100.
    const QColor start(200, 100, 50);   // HSV (20, 191, 200)
    struct Case { const char* what; QPoint press; QColor picked; };
    const Case cases[] = {
        {"centre: no saturation", c, QColor(200, 200, 200)},
        {"rim at 3 o'clock: full red", c + QPoint(r, 0), QColor(200, 0, 0)},
        {"top of the rim: hue 90", c + QPoint(0, -r), QColor(100, 200, 0)},
        {"wheel area outside the disc", wheel->WheelArea().topLeft(), start},
        {"swatch without dragging", wheel->SwatchRect().center(), start},
        {"outside the wheel area", QPoint(2, 2), start},
        {"value bar bottom row", wheel->ValueBarRect().bottomLeft(), QColor(0, 0, 0)},
    };
    for (const Case& k : cases) {
        // The second argument true sets the colour silently, so the spy sees only the press.
        picker->SetColor(start, true);
        QSignalSpy changed(picker.get(), &CColorPicker::colorChanged);
        QTest::mousePress(wheel, Qt::LeftButton, {}, k.press);
        QTest::mouseRelease(wheel, Qt::LeftButton, {}, k.press);
        EXPECT_EQ(picker->Color(), k.picked) << k.what;
        EXPECT_EQ(FaderColor(*picker), k.picked) << k.what;
        // A press that leaves the start colour must emit nothing; any other emits exactly once.
        EXPECT_EQ(Colors(changed), k.picked == start ? QList<QColor>() : QList<QColor>({k.picked})) << k.what;
    }
    // The picker was built with drag false, so even the swatch press starts no drag.
    EXPECT_EQ(seams->drags.size(), 0);
}

TEST_F(PickerTest, DragStepsOnTheWheelEmitOnceEach)
{
    const auto picker = Shown(false);
    CColorCircle* wheel = picker->Wheel();
    const QPoint c = wheel->Centre();
    QSignalSpy changed(picker.get(), &CColorPicker::colorChanged);
    QSignalSpy redMoved(picker->RedFader(), &CSliderCtrl::valueChanged);

    // The picker starts on white, so the wheel's value is 255 for every pick in this test.
    SendMouse(wheel, QEvent::MouseButtonPress, c + QPoint(40, 0));
    ASSERT_EQ(changed.count(), 1);
    changed.clear();
    redMoved.clear();
    // Offset (−30, −40) is 50 pixels out. 50/80 × 255 = 159.4 gives 159, and atan2(40, −30) =
    // 126.87° gives 126.
    const QPoint step = c + QPoint(-30, -40);   // hue 126, saturation 159
    SendMouse(wheel, QEvent::MouseMove, step);
    const QColor expected = ToColor(HsvToRgb(WheelPick(step, c, CColorCircle::kRadius, 255)));
    EXPECT_EQ(Colors(changed), QList<QColor>({expected})) << "one step, one report";
    EXPECT_EQ(redMoved.count(), 2) << "the red fader followed (spin box and slider)";
    EXPECT_EQ(FaderColor(*picker), expected);
    // The cursor is placed from the wheel's own HSV with radius 80, so it follows the pick after
    // truncation.
    EXPECT_EQ(wheel->CursorPoint(), WheelPoint(wheel->Hsv().hue, wheel->Hsv().saturation, 80, c));

    // After the release, a move back to the centre must not pick.
    SendMouse(wheel, QEvent::MouseButtonRelease, step);
    SendMouse(wheel, QEvent::MouseMove, c);
    EXPECT_EQ(changed.count(), 1) << "released: moves pick nothing";
}

TEST_F(PickerTest, ValueBarDragStopsAtItsEnds)
{
    const auto picker = Shown(false);
    CColorCircle* wheel = picker->Wheel();
    picker->SetColor(QColor(200, 100, 50), true);
    const QRect bar = wheel->ValueBarRect();
    SendMouse(wheel, QEvent::MouseButtonPress, bar.center());
    // The press at the bar's centre grabs the bar; a drag 30 pixels above it caps the value at
    // 255.
    SendMouse(wheel, QEvent::MouseMove, QPoint(bar.center().x(), bar.top() - 30));
    EXPECT_EQ(wheel->Hsv(), (HsvColor{20, 191, 255})) << "above the top: full value";
    EXPECT_EQ(picker->Color(), ToColor(HsvToRgb({20, 191, 255})));
    // The marker is an 8-pixel band from 4 above to 3 below the row of its value.
    EXPECT_EQ(wheel->ValueMarkerRect(), QRect(QPoint(bar.left(), bar.top() - 4), QPoint(bar.right(), bar.top() + 3)));
    // The x position is ignored while the bar is held, and 30 below the bottom caps the value at
    // 0.
    SendMouse(wheel, QEvent::MouseMove, QPoint(bar.center().x() + 200, bar.bottom() + 30));
    EXPECT_EQ(wheel->Hsv(), (HsvColor{20, 191, 0})) << "below the bottom: black";
    SendMouse(wheel, QEvent::MouseButtonRelease, bar.center());
}

TEST_F(PickerTest, TheWheelPictureShowsWhatAPickGives)
{
    const auto picker = Shown(false);
    CColorCircle* wheel = picker->Wheel();
    const QPoint c = wheel->Centre();
    for (const QPoint offset : {QPoint(30, -20), QPoint(-50, 10), QPoint(5, 60), QPoint(-20, -70), QPoint(70, 5)}) {
        const QPoint p = c + offset;
        // The shot is taken before the click, so the pixel under the point must equal the colour
        // the click then picks.
        const QColor shown = Shot(*wheel).pixelColor(p);
        QTest::mouseClick(wheel, Qt::LeftButton, {}, p);
        EXPECT_EQ(picker->Color(), shown) << offset.x() << "," << offset.y();
    }
}

TEST_F(PickerTest, FadersMoveTheColourAndItsMarkers)
{
    const auto picker = Shown(false);
    CColorCircle* wheel = picker->Wheel();
    // Green and blue are zeroed first, so red alone gives (128, 0, 0): hue 0, full saturation,
    // value 128.
    picker->GreenFader()->SetValue(0);
    picker->BlueFader()->SetValue(0);
    QSignalSpy changed(picker.get(), &CColorPicker::colorChanged);
    picker->RedFader()->SetValue(128);
    EXPECT_EQ(picker->Color(), QColor(128, 0, 0));
    EXPECT_EQ(wheel->Hsv(), (HsvColor{0, 255, 128}));
    EXPECT_EQ(wheel->CursorPoint(), wheel->Centre() + QPoint(80, 0)) << "cursor on the rim at 3 o'clock";
    const QRect bar = wheel->ValueBarRect();
    // The marker top is the value's row, counted up from the bottom by height × 128/255 in integer
    // division, minus 3.
    EXPECT_EQ(wheel->ValueMarkerRect().top(), bar.bottom() - bar.height() * 128 / 255 - 3);
    ASSERT_FALSE(changed.isEmpty());
    for (const QColor& reported : Colors(changed))
        EXPECT_EQ(reported, QColor(128, 0, 0)) << "repeats carry the same colour";

    changed.clear();
    // true sets the colour silently; false reports it, possibly more than once, always with the
    // new colour.
    picker->SetColor(QColor(0, 0, 90), true);
    EXPECT_EQ(changed.count(), 0) << "silent";
    EXPECT_EQ(FaderColor(*picker), QColor(0, 0, 90));
    picker->SetColor(QColor(10, 20, 30), false);
    ASSERT_GE(changed.count(), 1);
    for (const QColor& reported : Colors(changed))
        EXPECT_EQ(reported, QColor(10, 20, 30));
}

TEST_F(PickerTest, CellClicksPickAndOnlySavedCellsSave)
{
    const auto picker = Shown(false);
    CColorPresetBar* fixed = picker->FixedBar();
    CColorPresetBar* saved = picker->SavedBar();
    // The fake menu picks the item whose text is "Save".
    seams->choose = QStringLiteral("Save");
    QSignalSpy changed(picker.get(), &CColorPicker::colorChanged);

    // A right click on a fixed cell picks its colour and opens no menu.
    QTest::mouseClick(fixed, Qt::RightButton, {}, fixed->CellRect(3).center());
    EXPECT_EQ(picker->Color(), QColor(0, 255, 255)) << "a right click on a fixed cell picks";
    EXPECT_TRUE(seams->menus.isEmpty()) << "fixed colours offer no save";
    EXPECT_FALSE(changed.isEmpty());

    picker->SetColor(QColor(12, 34, 56), true);
    // A right click on saved cell 13 offers one "Save" item. Choosing it stores the current colour
    // in the cell, its picture and the settings record, without changing the pick.
    QTest::mouseClick(saved, Qt::RightButton, {}, saved->CellRect(13).center());
    ASSERT_EQ(seams->menus.size(), 1);
    EXPECT_EQ(seams->menus[0].texts, QStringList({QStringLiteral("Save")}));
    EXPECT_EQ(seams->menus[0].iconsShown, QList<bool>({true}));
    EXPECT_EQ(saved->CellColor(13), QColor(12, 34, 56));
    EXPECT_EQ(Shot(*saved).pixelColor(saved->CellRect(13).center()), QColor(12, 34, 56));
    EXPECT_EQ(settings.m_storedColors[13], QColor(12, 34, 56)) << "the settings record at once";
    EXPECT_EQ(picker->Color(), QColor(12, 34, 56)) << "saving picks nothing";

    // With no choice set, the menu closes unchosen and cell 4 keeps white.
    seams->choose.clear();
    picker->SetColor(QColor(99, 99, 99), true);
    QTest::mouseClick(saved, Qt::RightButton, {}, saved->CellRect(4).center());
    EXPECT_EQ(settings.m_storedColors[4], QColor(Qt::white)) << "menu dismissed";

    // Left and middle clicks on a saved cell both pick its colour.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
        picker->SetColor(Qt::black, true);
        QTest::mouseClick(saved, button, {}, saved->CellRect(13).center());
        EXPECT_EQ(picker->Color(), QColor(12, 34, 56)) << "button " << button;
    }

    // The next picker shows the saved colour, and so does the settings file.
    const auto next = Shown(false);
    // A new picker reads cell 13 from the same settings record. The record, written to the scoped
    // directory and read back, keeps it too.
    EXPECT_EQ(next->SavedBar()->CellColor(13), QColor(12, 34, 56));
    ASSERT_TRUE(settings.Write());
    AppSettings reread(scoped.dir.path());
    reread.Read();
    EXPECT_EQ(reread.m_storedColors[13], QColor(12, 34, 56)) << "ClrPresets in the file";
}

// Reads one "image/ov-preset" payload as the preset lists do.
struct PresetDrop
{
    // The fields follow the stream order Decode reads: picture, type, name, icon path, variant,
    // then four 32-bit colours.
    QPixmap picture;
    // type and variant start at -1, a value none of the checks expect, so a field the stream
    // leaves unread fails.
    qint32 type = -1;
    QString name;
    QString iconPath;
    qint32 variant = -1;
    quint32 colors[4] = {};
};

// Reads the fields in stream order. An Ok status and an exhausted stream mean the payload holds
// exactly these fields, no more and no fewer.
PresetDrop Decode(const QByteArray& payload)
{
    PresetDrop d;
    QDataStream in(payload);
    in >> d.picture >> d.type >> d.name >> d.iconPath >> d.variant;
    for (quint32& color : d.colors)
        in >> color;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    return d;
}

TEST_F(PickerTest, SwatchAndCellsDragColourPresets)
{
    // Built with drag true, so the swatch and the cells start preset drags.
    const auto picker = Shown(true);
    CColorCircle* wheel = picker->Wheel();
    picker->SetColor(QColor(0x12, 0x34, 0x56), true);

    // A press on the swatch starts the drag at once, without a move; the seam records it.
    QTest::mousePress(wheel, Qt::LeftButton, {}, wheel->SwatchRect().center());
    ASSERT_EQ(seams->drags.size(), 1);
    const FakeControlSeams::Drag& drag = seams->drags[0];
    EXPECT_EQ(drag.formats, QStringList({QStringLiteral("image/ov-preset")}));
    EXPECT_EQ(drag.actions, Qt::MoveAction);
    // The 48 by 48 picture is held at its centre.
    EXPECT_EQ(drag.hotSpot, QPoint(24, 24));
    EXPECT_EQ(drag.pixmap.size(), QSize(48, 48));
    const PresetDrop d = Decode(drag.payload);
    EXPECT_EQ(d.picture.size(), QSize(48, 48));
    EXPECT_EQ(d.picture.toImage().pixelColor(10, 10), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(d.type, 1);
    EXPECT_EQ(d.name, QStringLiteral("Color"));
    EXPECT_TRUE(d.iconPath.isEmpty());
    EXPECT_EQ(d.variant, 0);
    // The first colour is the QRgb 0xAARRGGBB value with full alpha; the other three are 0.
    EXPECT_EQ(d.colors[0], 0xFF123456u);
    EXPECT_EQ(d.colors[1], 0u);
    EXPECT_EQ(d.colors[2], 0u);
    EXPECT_EQ(d.colors[3], 0u);
    EXPECT_EQ(drag.payload, ColorPresetPayload(QColor(0x12, 0x34, 0x56)));

    // The drop swallowed the release: the faders still move the colour.
    EXPECT_FALSE(wheel->IsPressed());
    picker->RedFader()->SetValue(200);
    EXPECT_EQ(picker->Color(), QColor(200, 0x34, 0x56));

    // A cell drags on the first move with the button held, once.
    CColorPresetBar* fixed = picker->FixedBar();
    // The press on cell 5 picks yellow at once.
    SendMouse(fixed, QEvent::MouseButtonPress, fixed->CellRect(5).center());
    EXPECT_EQ(picker->Color(), QColor(255, 255, 0));
    SendMouse(fixed, QEvent::MouseMove, fixed->CellRect(5).center() + QPoint(1, 0));
    SendMouse(fixed, QEvent::MouseMove, fixed->CellRect(5).center() + QPoint(2, 0));
    // Two moves with the button held give one drag, and the cell is left unselected afterwards.
    ASSERT_EQ(seams->drags.size(), 2);
    EXPECT_EQ(Decode(seams->drags[1].payload).colors[0], 0xFFFFFF00u);
    EXPECT_EQ(fixed->SelectedCell(), -1);
}

// With drag false, a press and move on the swatch or across saved cells records no drag.
TEST_F(PickerTest, WithoutDraggingNothingDrags)
{
    const auto picker = Shown(false);
    CColorCircle* wheel = picker->Wheel();
    SendMouse(wheel, QEvent::MouseButtonPress, wheel->SwatchRect().center());
    SendMouse(wheel, QEvent::MouseMove, wheel->SwatchRect().center() + QPoint(3, 3));
    SendMouse(wheel, QEvent::MouseButtonRelease, wheel->SwatchRect().center());
    CColorPresetBar* saved = picker->SavedBar();
    SendMouse(saved, QEvent::MouseButtonPress, saved->CellRect(0).center());
    SendMouse(saved, QEvent::MouseMove, saved->CellRect(1).center());
    EXPECT_TRUE(seams->drags.isEmpty());
}

// The colour dimmer dialog, driven through the dialog seam as the profile
// channel editor opens it.
class ColorDimmerTest : public PickerTest
{
protected:
    // The ends of the dimmer gradient: gradient swatch 0 holds low and swatch 1 holds high.
    const QColor low{10, 0, 40};
    const QColor high{250, 200, 0};
};

TEST_F(ColorDimmerTest, OpensOnTheHighColourWithTheTopSwatchFramed)
{
    CColorDimmerDlg dialog(low, high, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Color Dimmer"));
    // 450 x 346, or what this platform's fonts need.
    EXPECT_GE(dialog.width(), 450);
    EXPECT_GE(dialog.height(), 346);
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.windowFlags() & Qt::Tool);
    CGradientColorCtrl* gradient = dialog.Gradient();
    EXPECT_EQ(dialog.Picker()->Color(), high);
    EXPECT_EQ(gradient->Selected(), 1);

    const QImage shot = Shot(*gradient);
    const QRect top = gradient->SwatchRect(1);
    const QRect bottom = gradient->SwatchRect(0);
    // The top swatch starts 10 pixels below the control's top, and the bottom swatch ends 10
    // pixels above its bottom.
    EXPECT_EQ(top.top(), 10);
    EXPECT_EQ(bottom.bottom(), gradient->height() - 1 - 10);
    EXPECT_EQ(shot.pixelColor(top.center()), high);
    EXPECT_EQ(shot.pixelColor(bottom.center()), low);
    // Only the selected top swatch has black in its first row, the dashed frame.
    EXPECT_TRUE(HasColor(shot, QRect(top.topLeft(), QSize(top.width(), 1)), Qt::black)) << "dashed frame on top";
    EXPECT_FALSE(HasColor(shot, QRect(bottom.topLeft(), QSize(bottom.width(), 1)), Qt::black));
    // High red is 250 and low red is 10, so red falls from the top of the gradient to its bottom.
    const QRect bar = gradient->GradientRect();
    EXPECT_GT(shot.pixelColor(bar.center().x(), bar.top() + 2).red(),
              shot.pixelColor(bar.center().x(), bar.bottom() - 2).red()) << "high colour at the top";
}

TEST_F(ColorDimmerTest, TheSelectedSwatchFollowsThePicker)
{
    CColorDimmerDlg dialog(low, high, nullptr);
    dialog.show();
    CGradientColorCtrl* gradient = dialog.Gradient();
    QSignalSpy selected(gradient, &CGradientColorCtrl::selChanged);
    QSignalSpy changed(dialog.Picker(), &CColorPicker::colorChanged);

    // A click on the swatch already selected emits no selChanged.
    QTest::mouseClick(gradient, Qt::LeftButton, {}, gradient->SwatchRect(1).center());
    EXPECT_EQ(selected.count(), 0) << "already selected";

    // Selecting swatch 0 emits selChanged once and loads the low colour into the picker without a
    // colorChanged report.
    QTest::mouseClick(gradient, Qt::LeftButton, {}, gradient->SwatchRect(0).center());
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(gradient->Selected(), 0);
    EXPECT_EQ(dialog.Picker()->Color(), low) << "the low colour loaded";
    EXPECT_EQ(changed.count(), 0) << "silently";
    EXPECT_EQ(gradient->Color(0), low);
    EXPECT_EQ(gradient->Color(1), high);

    // A fader change edits only the selected swatch's colour, and the control repaints it.
    dialog.Picker()->GreenFader()->SetValue(77);
    EXPECT_EQ(gradient->Color(0), QColor(10, 77, 40)) << "only the low colour changes";
    EXPECT_EQ(gradient->Color(1), high);
    EXPECT_EQ(Shot(*gradient).pixelColor(gradient->SwatchRect(0).center()), QColor(10, 77, 40));

    // A click on the gradient bar between the swatches leaves the selection unchanged.
    QTest::mouseClick(gradient, Qt::LeftButton, {}, gradient->GradientRect().center());
    EXPECT_EQ(gradient->Selected(), 0) << "the bar itself selects nothing";
}

TEST_F(ColorDimmerTest, OnlyOkGivesTheColoursBack)
{
    struct Case { const char* button; bool accepted; };
    for (const Case& c : {Case{"ok", true}, Case{"cancel", false}}) {
        // This seam answer runs in place of the modal loop. While swatch 1 is selected it sets
        // high red to 1, then selects swatch 0 and sets low blue to 2. It then clicks Ok or Cancel
        // and returns the dialog's result.
        seams->dialogAnswer = [&](QDialog* shown) {
            auto* dialog = static_cast<CColorDimmerDlg*>(shown);
            dialog->show();
            CGradientColorCtrl* gradient = dialog->Gradient();
            dialog->Picker()->RedFader()->SetValue(1);          // high colour
            QTest::mouseClick(gradient, Qt::LeftButton, {}, gradient->SwatchRect(0).center());
            dialog->Picker()->BlueFader()->SetValue(2);         // low colour
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QTest::mouseClick(buttons->button(c.accepted ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                              Qt::LeftButton);
            return dialog->result();
        };
        QColor lowColor = low;
        QColor highColor = high;
        // Edit writes both colours back only when accepted; after Cancel they keep their starting
        // values.
        EXPECT_EQ(CColorDimmerDlg::Edit(lowColor, highColor, nullptr), c.accepted) << c.button;
        EXPECT_EQ(lowColor, c.accepted ? QColor(10, 0, 2) : low) << c.button;
        EXPECT_EQ(highColor, c.accepted ? QColor(1, 200, 0) : high) << c.button;
    }
    // One dialog run for each of the two cases.
    EXPECT_EQ(seams->dialogs, 2);
}

} // namespace

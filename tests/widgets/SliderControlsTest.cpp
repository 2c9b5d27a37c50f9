/*
 * Drives the fader controls the way a user does, with keys, clicks and presses on shown windows,
 * and checks both the signals they send and the pixels they paint. CSliderCtrl pairs a COVSlider
 * with a spin box that follow each other. COVSlider can pass arrow keys on to partner sliders, and
 * a press jumps it to the pointer. The two mode toggles take clicks only in some states of the
 * test show's project. Helpers at the top gather signal values and make a window active so focus
 * behaves as it does for the user. ImageProbe does the pixel checks.
 */
#include "ImageProbe.h"
#include "OVSlider.h"
#include "PresetModeCtrl.h"
#include "SliderCtrl.h"
#include "SliderModeCtrl.h"
#include "Scene.h"
#include "Step.h"
#include "TestShow.h"
#include "WideSliderStyle.h"
#include "WholeTexts.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Takes the first argument of each recorded emission as an int, in emission order, so a whole run
// of reports can be compared as one list.
QList<int> Values(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& args : spy)
        values.append(args.at(0).toInt());
    return values;
}

// A shown, active window, so that focus moves as it does for the user.
void ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    // Later focus and key checks depend on this window being active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The slider and the spin box each forward their change to valueChanged, so one user step gives
// two emissions of the same value, and this count is checked.
TEST(SliderCtrlTest, EachPartReportsOneChangeTwiceAndTheOtherFollows)
{
    CSliderCtrl fader(QStringLiteral("R"), false);
    ShowActive(fader);
    QSignalSpy changed(&fader, &CSliderCtrl::valueChanged);

    fader.Slider()->setFocus();
    // The fader starts at 0, so one Up step on the vertical slider makes it 1.
    QTest::keyClick(fader.Slider(), Qt::Key_Up);
    EXPECT_EQ(Values(changed), QList<int>({1, 1})) << "one slider step, reported by both slots";
    EXPECT_EQ(fader.SpinBox()->text(), QStringLiteral("1"));

    changed.clear();
    fader.SpinBox()->setFocus();
    // Selecting all first makes the typed digits replace the text; typing "42" passes through 4,
    // and each value is reported twice, giving 4, 4, 42, 42.
    fader.SpinBox()->selectAll();
    QTest::keyClicks(fader.SpinBox(), QStringLiteral("42"));
    EXPECT_EQ(Values(changed), QList<int>({4, 4, 42, 42})) << "each keystroke is a change";
    EXPECT_EQ(fader.Slider()->value(), 42);
}

TEST(SliderCtrlTest, SetValueReportsOnlyAChange)
{
    CSliderCtrl fader(QString(), false);
    QSignalSpy changed(&fader, &CSliderCtrl::valueChanged);
    fader.SetValue(0);
    EXPECT_EQ(changed.count(), 0) << "the value already shown";
    fader.SetValue(128);
    EXPECT_EQ(Values(changed), QList<int>({128, 128}));
    EXPECT_EQ(fader.Slider()->value(), 128);
    // Setting 128 again adds nothing, so the count stays at the 2 emissions from the first 128.
    fader.SetValue(128);
    EXPECT_EQ(changed.count(), 2);
    // 300 is above the default top of 255 and is clamped.
    fader.SetValue(300);
    EXPECT_EQ(fader.Value(), 255) << "levels stop at 255";
}

TEST(SliderCtrlTest, LayoutOfCaptionAndWideForm)
{
    struct Case { QString caption; bool wide; int sliderWidth; };
    // Two cases: a narrow fader with a caption and a 20 px slider, and a wide fader without a
    // caption, with a 40 px slider drawn by CWideSliderStyle.
    for (const Case& c : {Case{QStringLiteral("Int."), false, 20}, Case{QString(), true, 40}}) {
        CSliderCtrl fader(c.caption, c.wide);
        fader.resize(CSliderCtrl::kWidth, 240);
        fader.show();
        const std::string what = c.caption.isEmpty() ? "without caption" : "with caption";
        // 48 and 40 px, or as much wider as this platform's font needs to show 255 whole.
        const int grown = fader.SpinBox()->width() - 40;
        // grown is how far the spin box exceeds 40 px; the fader must grow by the same amount
        // beyond 48, so a 44 px spin box means a 52 px fader.
        EXPECT_GE(grown, 0) << what;
        EXPECT_EQ(fader.width(), 48 + grown) << what;
        EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(&fader)), "") << what;
        EXPECT_FALSE(fader.SpinBox()->hasFrame()) << what;
        EXPECT_EQ(fader.Slider()->width(), c.sliderWidth) << what;
        EXPECT_EQ(fader.Slider()->orientation(), Qt::Vertical) << what;
        EXPECT_EQ(dynamic_cast<CWideSliderStyle*>(fader.Slider()->style()) != nullptr, c.wide) << what;
        const QList<QLabel*> labels = fader.findChildren<QLabel*>();
        if (c.caption.isEmpty()) {
            EXPECT_TRUE(labels.isEmpty());
            // 2 px of spacing and the 2 px margin under the slider.
            EXPECT_EQ(fader.height() - fader.Slider()->geometry().bottom() - 1, 2 + 2);
        } else {
            ASSERT_EQ(labels.size(), 1);
            EXPECT_EQ(labels[0]->text(), c.caption);
            EXPECT_EQ(labels[0]->alignment(), Qt::AlignCenter);
        }
        // The frame round the spin box and the gradient behind it.
        const QImage shot = Shot(fader);
        // Grey 160 frames the spin box: the column just left of it, at its vertical centre, and
        // the fader's top-left pixel must both be that grey.
        const QRect spin = fader.SpinBox()->geometry();
        EXPECT_EQ(shot.pixelColor(spin.left() - 1, spin.center().y()), QColor(160, 160, 160)) << what;
        EXPECT_EQ(shot.pixelColor(0, 0), QColor(160, 160, 160)) << what;
    }
}

// A range with longer numbers widens the fader to show them whole; a
// preset's shorter range later leaves it as wide, so the faders beside it
// stay where they are.
TEST(SliderCtrlTest, ARangeWidensTheFaderForItsNumbersAndNeverNarrowsIt)
{
    // Only the caption is given here, so the wide flag takes its default.
    CSliderCtrl fader(QStringLiteral("Int."));
    fader.show();
    const int levels = fader.width();
    fader.SetRange(0, 65535);
    // processEvents lets pending layout events run before the width is read.
    QApplication::processEvents();
    EXPECT_EQ(fader.Slider()->maximum(), 65535);
    EXPECT_EQ(fader.SpinBox()->maximum(), 65535);
    // 65535 has five digits where 255 has three, so the spin box, and with it the fader, must grow
    // wider.
    EXPECT_GT(fader.width(), levels);
    EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(&fader)), "");
    const int wide = fader.width();
    // 10-19 needs only two digits, yet the width stays at the widened value.
    fader.SetRange(10, 19);
    QApplication::processEvents();
    EXPECT_EQ(fader.Slider()->minimum(), 10);
    EXPECT_EQ(fader.width(), wide);
}

// A caption wider than the fader is cut at its end and shown whole in the
// tool tip; the fader keeps its width and a track to drag along.
TEST(SliderCtrlTest, LongCaptionIsCutAtItsEnd)
{
    CSliderCtrl fader(QStringLiteral("Saturation level"));
    // A short fader, 100 px high, so the caption and the slider compete for room.
    fader.resize(CSliderCtrl::kWidth, 100);
    fader.show();
    const QList<QLabel*> labels = fader.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    // U+2026 is the horizontal ellipsis; the text before it must be a prefix of the full caption.
    EXPECT_TRUE(labels[0]->text().endsWith(QChar(0x2026))) << labels[0]->text().toStdString();
    EXPECT_TRUE(QStringLiteral("Saturation level").startsWith(labels[0]->text().chopped(1)));
    EXPECT_EQ(labels[0]->toolTip(), QStringLiteral("Saturation level"));
    // The label's minimum size hint fits its width, so the cut caption does not push the layout
    // wider.
    EXPECT_LE(labels[0]->minimumSizeHint().width(), labels[0]->width());
    EXPECT_EQ(fader.width(), CSliderCtrl(QString()).width()) << "the width its levels need, whatever the caption";
    // Even at 100 px high, the slider keeps at least 64 px to drag along.
    EXPECT_GE(fader.Slider()->minimumHeight(), 64);
}

// Vertical 0-255 sliders, one with partners as the pan/tilt panel links them.
class OVSliderKeysTest : public ::testing::Test
{
protected:
    // All three sliders are vertical, range 0-255, start at 100, and are stacked in one shown
    // window; focus starts on slider, the one under test.
    void SetUp() override
    {
        auto* column = new QVBoxLayout(&window);
        for (COVSlider* s : {&slider, &leftRight, &upDown}) {
            s->setOrientation(Qt::Vertical);
            s->setRange(0, 255);
            s->setValue(100);
            s->setParent(&window);
            column->addWidget(s);
        }
        ShowActive(window);
        slider.setFocus();
    }

    // window must be declared before the sliders: members are destroyed in reverse order, so each
    // slider is destroyed and leaves window's children before window deletes its children. In the
    // other order, window would delete sliders that are also destroyed as members.
    QWidget window;
    COVSlider slider;
    COVSlider leftRight;
    COVSlider upDown;
};

TEST_F(OVSliderKeysTest, ArrowsWithoutPartnersMoveThisSlider)
{
    // One step per arrow key: 100 becomes 101, then two Downs make it 99.
    QTest::keyClick(&slider, Qt::Key_Up);
    EXPECT_EQ(slider.value(), 101);
    QTest::keyClick(&slider, Qt::Key_Down);
    QTest::keyClick(&slider, Qt::Key_Down);
    EXPECT_EQ(slider.value(), 99);
    EXPECT_TRUE(slider.hasFocus());
}

TEST_F(OVSliderKeysTest, ArrowsWithPartnersMoveThePartnerAndGiveItTheFocus)
{
    // With partners set, Up and Down go to upDown, and Left and Right go to leftRight.
    slider.SetLeftRightPartner(&leftRight);
    slider.SetUpDownPartner(&upDown);
    struct Case { Qt::Key key; COVSlider* partner; int value; const char* what; };
    for (const Case& c : {Case{Qt::Key_Up, &upDown, 101, "Up"}, Case{Qt::Key_Down, &upDown, 99, "Down"},
                          Case{Qt::Key_Right, &leftRight, 101, "Right"},
                          Case{Qt::Key_Left, &leftRight, 99, "Left"}}) {
        // Each case resets its partner to 100 and gives the focus back to slider, since the
        // previous key moved the focus to a partner.
        c.partner->setValue(100);
        slider.setFocus();
        QTest::keyClick(&slider, c.key);
        EXPECT_EQ(c.partner->value(), c.value) << c.what;
        EXPECT_TRUE(c.partner->hasFocus()) << c.what;
        EXPECT_EQ(slider.value(), 100) << c.what << ": this slider stays";
    }
}

TEST_F(OVSliderKeysTest, APartnerThatIsGoneGivesBackTheUsualKeys)
{
    auto* partner = new COVSlider(Qt::Vertical, &window);
    // The partner is deleted after it was set, and the next Up must reach this slider as if no
    // partner had been set.
    slider.SetUpDownPartner(partner);
    delete partner;
    QTest::keyClick(&slider, Qt::Key_Up);
    EXPECT_EQ(slider.value(), 101);
    EXPECT_TRUE(slider.hasFocus());
}

TEST_F(OVSliderKeysTest, PlusAndMinusStepByFiveWithinTheRange)
{
    slider.SetUpDownPartner(&upDown);   // partners play no part here
    struct Case { int from; Qt::Key key; int to; };
    // Plus and Minus step by 5 and stop at the range ends: 253 + 5 stops at 255, and 2 - 5 stops
    // at 0.
    for (const Case& c : {Case{100, Qt::Key_Plus, 105}, Case{253, Qt::Key_Plus, 255},
                          Case{100, Qt::Key_Minus, 95}, Case{2, Qt::Key_Minus, 0}}) {
        slider.setValue(c.from);
        QTest::keyClick(&slider, c.key);
        EXPECT_EQ(slider.value(), c.to) << c.from;
    }
    // upDown still at 100 shows that Plus and Minus are not passed on to partners.
    EXPECT_EQ(upDown.value(), 100);
}

// The value whose handle starts at the pointer: what the user pressed on.
TEST(OVSliderMouseTest, PressJumpsTheHandleToThePointerAndFollowsIt)
{
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        COVSlider slider(orientation);
        slider.setRange(0, 255);
        slider.resize(orientation == Qt::Horizontal ? QSize(300, 24) : QSize(24, 300));
        slider.show();
        // Fills in the style option the slider would paint with at the given value and asks the
        // style for the handle rect. It returns the handle's leading edge (left when horizontal,
        // top when vertical) at 12 px across, the middle of the 24 px thickness.
        auto handleEdge = [&](int value) {
            QStyleOptionSlider option;
            option.initFrom(&slider);
            option.orientation = orientation;
            option.minimum = 0;
            option.maximum = 255;
            option.sliderPosition = option.sliderValue = value;
            // Vertical sliders put the minimum at the bottom, hence upsideDown, as QSlider sets it
            // for a vertical slider that is not inverted.
            option.upsideDown = orientation == Qt::Vertical;
            option.subControls = QStyle::SC_All;
            const QRect handle =
                slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
            return orientation == Qt::Horizontal ? QPoint(handle.left(), 12) : QPoint(12, handle.top());
        };
        const QPoint far = handleEdge(230);
        const QPoint near = handleEdge(40);
        slider.setValue(0);
        QSignalSpy moved(&slider, &QSlider::valueChanged);

        // One press puts the value straight at 230 rather than paging toward it, and holds the
        // slider down.
        QTest::mousePress(&slider, Qt::LeftButton, {}, far);
        EXPECT_EQ(slider.value(), 230) << "one press, no paging";
        EXPECT_TRUE(slider.isSliderDown());
        // The move carries the left button as held, as a drag would.
        QMouseEvent move(QEvent::MouseMove, near, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&slider, &move);
        EXPECT_EQ(slider.value(), 40);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, near);
        EXPECT_FALSE(slider.isSliderDown());
        EXPECT_EQ(slider.value(), 40);
        // Two changes in all: 0 to 230 on the press, then 230 to 40 on the move; the release adds
        // none.
        EXPECT_EQ(moved.count(), 2);
    }
}

TEST(WideSliderStyleTest, DrawsTheTrackAndTheCursorAtTheHandle)
{
    CSliderCtrl fader(QString(), true);
    fader.resize(CSliderCtrl::kWidth, 300);
    fader.show();
    COVSlider* slider = fader.Slider();
    const QColor orange(229, 121, 72);   // the index line of the cursor picture
    // Sets the value and returns the first row of the slider's picture that holds the cursor's
    // orange, or -1 if no row does.
    auto cursorRows = [&](int value) {
        fader.SetValue(value);
        const QImage shot = Shot(*slider);
        int first = -1;
        for (int y = 0; y < shot.height(); ++y)
            if (HasColor(shot, QRect(0, y, shot.width(), 1), orange)) {
                first = y;
                break;
            }
        return first;
    };
    // At 255 the cursor must be within 30 px of the top, and at 0 within 30 px of the bottom.
    const int top = cursorRows(255);
    const int bottom = cursorRows(0);
    ASSERT_GE(top, 0) << "the cursor picture is compiled in and drawn";
    EXPECT_LT(top, 30);
    EXPECT_GT(bottom, slider->height() - 30);

    // Across the middle: outline, inner outline, fill, inner outline, outline.
    const QImage shot = Shot(*slider);
    const int y = slider->height() / 2;
    int left = 0;
    // Scans the middle row from the left for the first outline-grey pixel. From there the track
    // runs 16 px: grey, dark 100, twelve of light 200, dark 100, grey, at offsets 0, 1, 2-13, 14
    // and 15.
    while (left < shot.width() && shot.pixelColor(left, y) != QColor(160, 160, 160))
        ++left;
    ASSERT_LT(left + 15, shot.width());
    EXPECT_EQ(shot.pixelColor(left + 1, y), QColor(100, 100, 100));
    EXPECT_EQ(CountColor(shot, QRect(left + 2, y, 12, 1), QColor(200, 200, 200)), 12);
    EXPECT_EQ(shot.pixelColor(left + 14, y), QColor(100, 100, 100));
    EXPECT_EQ(shot.pixelColor(left + 15, y), QColor(160, 160, 160)) << "a track 16 px wide";
    // The track's middle, left + 8, must lie within 1 px of the slider's horizontal centre.
    EXPECT_NEAR(left + 8, slider->width() / 2, 1) << "centred on the groove";
}

// The click rule of the activation toggles, on the document of the test.
class ModeToggleTest : public ::testing::Test
{
protected:
    // Adds a program named "P" to the test show and gives it the requested number of new steps,
    // then returns it.
    CScene* Program(int steps)
    {
        CScene* program = show.project.NewProgram(0, QStringLiteral("P"));
        for (int i = 0; i < steps; ++i)
            program->m_steps.append(new CStep(program, false));
        return program;
    }

    // Each test gets a fresh show, so projects do not carry over between tests.
    TestShow show;
};

TEST_F(ModeToggleTest, ClicksAreTakenOnlyWhileAProgramIsEdited)
{
    // arrange sets up the project for a case; taken says whether a click changes the toggles.
    struct Case { const char* what; std::function<void()> arrange; bool taken; };
    const Case cases[] = {
        {"no current item", [&] { show.project.m_currentItem = nullptr; }, false},
        {"a scene with a step", [&] {
             CScene* scene = show.project.NewScene(0, QStringLiteral("S"));
             scene->m_steps.append(new CStep(scene, false));
         }, false},
        {"a program without steps", [&] { Program(0); }, false},
        {"a program without steps in an effect editor", [&] { Program(0); show.project.m_editingBlocked = 1; }, true},
        {"a program with a step", [&] { Program(1); }, true},
        {"a program while rendering", [&] { Program(1); show.project.m_renderGuard = 1; }, false},
    };
    for (const Case& c : cases) {
        // Both flags are cleared before each case, because some cases set them and the show is
        // shared by the whole loop.
        show.project.m_editingBlocked = 0;
        show.project.m_renderGuard = 0;
        c.arrange();
        CSliderModeCtrl fader;
        CPresetModeCtrl preset;
        // Both toggles get their own fixed height and 48 px of width, so the click at (20, 7)
        // falls inside each.
        fader.resize(48, CSliderModeCtrl::kHeight);
        preset.resize(48, CPresetModeCtrl::kHeight);
        QSignalSpy faderChanged(&fader, &CSliderModeCtrl::modeChanged);
        QSignalSpy presetChanged(&preset, &CPresetModeCtrl::modeChanged);
        QTest::mouseClick(&fader, Qt::LeftButton, {}, QPoint(20, 7));
        QTest::mouseClick(&preset, Qt::LeftButton, {}, QPoint(20, 7));
        EXPECT_EQ(fader.Mode(), c.taken) << c.what;
        EXPECT_EQ(faderChanged.count(), c.taken ? 1 : 0) << c.what;
        // A taken click moves the preset toggle from its starting kOff to kOn.
        EXPECT_EQ(preset.GetState(), c.taken ? CPresetModeCtrl::kOn : CPresetModeCtrl::kOff) << c.what;
        EXPECT_EQ(presetChanged.count(), c.taken ? 1 : 0) << c.what;
    }
}

TEST_F(ModeToggleTest, ClicksCycleTheStatesAndSettingThemIsSilent)
{
    Program(1);
    CSliderModeCtrl fader;
    QSignalSpy faderChanged(&fader, &CSliderModeCtrl::modeChanged);
    // SetMode emits nothing; the first click then turns the mode off and the second turns it back
    // on.
    fader.SetMode(true);
    EXPECT_EQ(faderChanged.count(), 0);
    QTest::mouseClick(&fader, Qt::LeftButton);
    QTest::mouseClick(&fader, Qt::LeftButton);
    ASSERT_EQ(faderChanged.count(), 2);
    EXPECT_FALSE(faderChanged[0][0].toBool());
    EXPECT_TRUE(faderChanged[1][0].toBool());

    CPresetModeCtrl preset;
    QSignalSpy presetChanged(&preset, &CPresetModeCtrl::modeChanged);
    preset.SetState(CPresetModeCtrl::kMixed);
    EXPECT_EQ(presetChanged.count(), 0);
    // Starting from kMixed, clicks go to kOn, kOff, then kOn again, and each click emits once:
    // true for kOn, false for kOff.
    struct Step { int after; bool reported; };
    for (const Step& s : {Step{CPresetModeCtrl::kOn, true}, Step{CPresetModeCtrl::kOff, false},
                          Step{CPresetModeCtrl::kOn, true}}) {
        presetChanged.clear();
        QTest::mouseClick(&preset, Qt::LeftButton);
        EXPECT_EQ(preset.GetState(), s.after);
        ASSERT_EQ(presetChanged.count(), 1);
        EXPECT_EQ(presetChanged[0][0].toBool(), s.reported);
    }
}

// The toggles' faces: text colour by state, the preset toggle framed.
TEST(ModeTogglePaintTest, TextColourByState)
{
    // Expected text colours: state 0 green, state 1 dark, state 2 peach; grey is the outline.
    const QColor green(0, 255, 0), dark(50, 50, 50), peach(247, 182, 131), grey(160, 160, 160);
    CPresetModeCtrl preset;
    preset.resize(60, CPresetModeCtrl::kHeight);
    struct Case { int state; QColor ink; };
    for (const Case& c : {Case{0, green}, Case{1, dark}, Case{2, peach}}) {
        preset.SetState(c.state);
        const QImage shot = Shot(preset);
        EXPECT_TRUE(HasColor(shot, shot.rect(), c.ink)) << c.state;
        // Only green and peach are checked for absence in the other states.
        for (const QColor& other : {green, peach})
            EXPECT_TRUE(other == c.ink || !HasColor(shot, shot.rect(), other)) << c.state;
        // Grey at both side columns on row 7 is the preset toggle's outline.
        EXPECT_EQ(shot.pixelColor(0, 7), grey);
        EXPECT_EQ(shot.pixelColor(59, 7), grey);
    }
    CSliderModeCtrl fader;
    fader.resize(60, CSliderModeCtrl::kHeight);
    fader.SetMode(true);
    QImage shot = Shot(fader);
    EXPECT_TRUE(HasColor(shot, shot.rect(), green));
    // The slider toggle has no grey at the same spot.
    EXPECT_NE(shot.pixelColor(0, 7), grey) << "no outline";
    fader.SetColors(QColor(255, 0, 0), QColor(255, 200, 200));
    fader.SetMode(false);
    shot = Shot(fader);
    EXPECT_TRUE(HasColor(shot, shot.rect(), dark));
    // Given (255, 0, 0) and (255, 200, 200), the top pixel's green is above 180, which matches the
    // second colour's 200, and the bottom's is below 20, which matches the first's 0; so the
    // second colour runs along the top.
    EXPECT_GT(shot.pixelColor(0, 0).green(), 180) << "top colour at the top";
    EXPECT_LT(shot.pixelColor(0, CSliderModeCtrl::kHeight - 1).green(), 20) << "bottom colour at the bottom";
}

} // namespace

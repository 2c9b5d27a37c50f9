// The text editor, driven as a user drives it: typing, the font dialog, the
// direction control with the offsets it frees or fixes, colours and speed.
#include "TextEffectWnd.h"

#include "ColorChooser.h"
#include "ColorPresetCtrl.h"
#include "ControlSeams.h"
#include "Effect.h"
#include "MatrixEditorRig.h"
#include "MatrixPattern.h"
#include "MatrixPreviewWnd.h"
#include "SliderCtrl.h"

#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Grid size for the rig and the editor; the tests also use it for the offset spin ranges and the
// scroll step counts.
constexpr int kRows = 8;
constexpr int kColumns = 24;

// rig is declared before wnd, so it is constructed first and the window is handed a generator and
// matrix that already exist; swapping the members would pass it unbuilt objects.
struct Editor
{
    explicit Editor(CColorPresetCtrl* colorCtrl = nullptr)
        : rig(kRows, kColumns), wnd(&rig.generator, rig.matrix.get(), colorCtrl, false)
    {
    }
    // Looks a child up by its object name; the result is null if no child of that type carries the
    // name.
    template <class T> T* Find(const char* name) { return wnd.findChild<T*>(QLatin1String(name)); }
    const CMatrixTextEffect& Effect() { return *wnd.Effect(); }
    int Steps() const { return rig.generator.GetStepCount(); }
    // Replaces the whole text the way a user would: select all and delete, then type, so every
    // keystroke goes through the line edit's own signals. An empty string only clears.
    void Type(const QString& text)
    {
        auto* edit = Find<QLineEdit>("text");
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Centres of the direction control's five areas.
    void Direction(int d)
    {
        // The index is the direction number the effect stores: 0 centre, 1 left, 2 right, 3 top, 4
        // bottom, as points in the control's own coordinates.
        const QPoint at[] = {{50, 50}, {20, 50}, {80, 50}, {50, 20}, {50, 80}};
        QTest::mouseClick(Find<QWidget>("direction"), Qt::LeftButton, Qt::NoModifier, at[d]);
    }

    MatrixEditorRig rig;
    CTextEffectWnd wnd;
};

// Answers the font dialog: accepts with a font, or cancels.
class FontAnswer : public CControlSeams
{
public:
    // A null font makes every answer a cancel.
    explicit FontAnswer(const QFont* font) : m_font(font) {}
    // Counts each dialog it is handed, so a test can see the dialog was raised. Anything that is
    // not a font dialog, and every call without a font, is rejected without touching the dialog;
    // on accept the font is set before accept() so the window can read it back from the dialog.
    int Exec(QDialog* dialog) override
    {
        ++asked;
        auto* fonts = qobject_cast<QFontDialog*>(dialog);
        if (!fonts || !m_font)
            return QDialog::Rejected;
        fonts->setCurrentFont(*m_font);
        fonts->accept();
        return QDialog::Accepted;
    }
    int asked = 0;

private:
    const QFont* m_font;
};

// Installs the seams for one scope and clears them on destruction, so later tests run with no
// seams installed.
struct SeamsGuard
{
    explicit SeamsGuard(std::shared_ptr<CControlSeams> s) { SetControlSeams(std::move(s)); }
    ~SeamsGuard() { SetControlSeams(nullptr); }
};

} // namespace

// Default direction 0 stands still, so the effect is one step; the horizontal spin reaches down to
// -24 and the vertical up to 8, the grid's own size.
TEST(TextEffectWndTest, OpensOnTheDefaultTextStill)
{
    Editor e;
    EXPECT_EQ(e.Find<QLineEdit>("text")->text(), QStringLiteral("Enter your text here"));
    EXPECT_EQ(e.Find<QLineEdit>("text")->alignment(), Qt::AlignCenter);
    EXPECT_EQ(e.Find<QPushButton>("font")->size(), QSize(32, 32));
    EXPECT_EQ(e.Find<QSpinBox>("horizontal")->minimum(), -kColumns);
    EXPECT_EQ(e.Find<QSpinBox>("vertical")->maximum(), kRows);
    EXPECT_EQ(e.Find<CColorChooser>("colors")->NumColors(), 2);
    EXPECT_EQ(e.Steps(), 1);
    EXPECT_TRUE(e.wnd.Preview()->IsRunning());
}

TEST(TextEffectWndTest, AnEmptyTextGivesOneFrameOfBackground)
{
    Editor e;
    // Clearing the text leaves nothing to draw: one step, and every target black at step 0, the
    // default background 0,0,0.
    e.Type(QString());
    EXPECT_TRUE(e.Effect().m_text.isEmpty());
    ASSERT_EQ(e.Steps(), 1);
    for (const auto& t : e.rig.generator.GetColorTargets())
        ASSERT_EQ(t->m_red[0] + t->m_green[0] + t->m_blue[0], 0);
}

TEST(TextEffectWndTest, DirectionsScrollAndFixTheOffsetAlongTheScroll)
{
    Editor e;
    auto* horizontal = e.Find<QSpinBox>("horizontal");
    auto* vertical = e.Find<QSpinBox>("vertical");
    e.Type(QStringLiteral("i"));
    // Offsets are set while still, so the direction changes below have something to reset or keep.
    horizontal->setValue(3);
    vertical->setValue(-2);
    EXPECT_EQ(e.Effect().m_hOffset, 3);

    // A narrow text scrolled sideways runs over 2 C frames.
    e.Direction(1);
    EXPECT_EQ(e.Effect().m_direction, 1);
    // Scrolling left zeroes and locks the horizontal offset while the vertical one keeps its -2.
    // With 24 columns the run is 48 steps, and the preview restarts at step 0.
    EXPECT_EQ(e.Effect().m_hOffset, 0);
    EXPECT_EQ(horizontal->value(), 0);
    EXPECT_FALSE(horizontal->isEnabled());
    EXPECT_TRUE(vertical->isEnabled());
    EXPECT_EQ(e.Effect().m_vOffset, -2);
    EXPECT_EQ(e.Steps(), 2 * kColumns);
    EXPECT_EQ(e.wnd.Preview()->GetCurrent(), 0);

    // Scrolling down frees the horizontal spin again and zeroes and locks the vertical one.
    e.Direction(4);
    EXPECT_EQ(e.Effect().m_direction, 4);
    EXPECT_EQ(vertical->value(), 0);
    EXPECT_FALSE(vertical->isEnabled());
    EXPECT_TRUE(horizontal->isEnabled());
    // A vertical run is the grid height plus the rendered text's height, measured here with the
    // same renderer and font as the effect.
    const int h = CMatrixPattern::RenderText(kRows, kColumns, QStringLiteral("i"), e.Effect().m_font,
                                             {}, {}, true).height();
    EXPECT_EQ(e.Steps(), kRows + h);

    // Back to still: both offsets editable and one step again.
    e.Direction(0);
    EXPECT_TRUE(horizontal->isEnabled());
    EXPECT_TRUE(vertical->isEnabled());
    EXPECT_EQ(e.Steps(), 1);
}

TEST(TextEffectWndTest, FontDialogChangesTheFontOnlyWhenAccepted)
{
    Editor e;
    // Scrolling first makes the step count depend on the text's width, so a font change shows up
    // in Steps().
    e.Direction(1);
    const int steps = e.Steps();
    auto cancel = std::make_shared<FontAnswer>(nullptr);
    {
        // The guard's scope ends before the checks, so the seams are gone by then.
        SeamsGuard guard(cancel);
        QTest::mouseClick(e.Find<QPushButton>("font"), Qt::LeftButton);
    }
    // The dialog was raised once, and cancelling left the step count alone.
    EXPECT_EQ(cancel->asked, 1);
    EXPECT_EQ(e.Steps(), steps);

    const QFont big(QStringLiteral("Arial"), 20);
    auto accept = std::make_shared<FontAnswer>(&big);
    {
        SeamsGuard guard(accept);
        QTest::mouseClick(e.Find<QPushButton>("font"), Qt::LeftButton);
    }
    EXPECT_EQ(e.Effect().m_font.pointSize(), 20);
    EXPECT_GT(e.Steps(), steps);   // a wider picture scrolls longer
}

TEST(TextEffectWndTest, TextColourComesBackQuantised)
{
    // A colour editor is needed here: clicking a chooser cell aims it at that cell, and SetColor
    // then writes to the effect.
    CColorPresetCtrl colorCtrl(false, false, false, false);
    Editor e(&colorCtrl);
    // Stems wide enough to hold the colour itself, not only its antialiased edges.
    QFont bold(QStringLiteral("Arial"), 20);
    bold.setBold(true);
    // This guard lasts to the end of the test, so every dialog here gets the bold font.
    SeamsGuard guard(std::make_shared<FontAnswer>(&bold));
    QTest::mouseClick(e.Find<QPushButton>("font"), Qt::LeftButton);
    e.Type(QStringLiteral("IIII"));
    // Cell 0 is the text colour.
    QTest::mouseClick(e.Find<CColorChooser>("colors"), Qt::LeftButton, Qt::NoModifier,
                      e.Find<CColorChooser>("colors")->CellRect(0).center());
    colorCtrl.SetColor(100, 100, 100, 0, false);
    EXPECT_EQ(e.Effect().m_textColor, SColor({100, 100, 100, 0}));
    EXPECT_EQ(e.Effect().m_backColor, SColor({0, 0, 0, 0}));
    // The brightest target at step 0 lies inside a glyph. The effect stores 100,100,100 exactly,
    // but the output reads 99,101,99.
    const CEffectTarget* brightest = nullptr;
    for (const auto& t : e.rig.generator.GetColorTargets())
        if (!brightest || t->m_red[0] > brightest->m_red[0])
            brightest = t.get();
    EXPECT_EQ(SColor({brightest->m_red[0], brightest->m_green[0], brightest->m_blue[0], 0}),
              SColor({99, 101, 99, 0}));

    // The background cell takes the next colour.
    QTest::mouseClick(e.Find<CColorChooser>("colors"), Qt::LeftButton, Qt::NoModifier,
                      e.Find<CColorChooser>("colors")->CellRect(1).center());
    colorCtrl.SetColor(0, 0, 255, 0, false);
    EXPECT_EQ(e.Effect().m_backColor, SColor({0, 0, 255, 0}));
    EXPECT_EQ(e.Effect().m_textColor, SColor({100, 100, 100, 0}));
    // Target 0 shows the background, now blue, while the text colour stays as it was.
    EXPECT_EQ(e.rig.generator.GetColorTargets()[0]->m_blue[0], 255);
}

TEST(TextEffectWndTest, SpeedAndIntensity)
{
    Editor e;
    auto* speed = e.wnd.findChild<CSliderCtrl*>(QStringLiteral("speed"));
    // Default step time 120 ms gives speed 8. The cases, 10 → 40 ms and 1 → 400 ms, fit step time
    // = 40 × (11 − speed), and the preview's interval follows the effect.
    EXPECT_EQ(speed->Value(), 11 - 120 / 40);
    for (auto c : {std::pair<int, int>{10, 40}, {1, 400}}) {
        speed->SpinBox()->setValue(c.first);
        EXPECT_EQ(e.Effect().m_stepTime, c.second);
        EXPECT_EQ(e.wnd.Preview()->m_interval, c.second);
    }
    // Intensity scales the raw table into the output: 240 at 50 gives 120. The raw value is kept,
    // so a later change scales from it again.
    CEffectTarget& first = *e.rig.generator.GetColorTargets()[0];
    first.m_rawRed[0] = 240;
    e.wnd.findChild<CSliderCtrl*>(QStringLiteral("intensity"))->SpinBox()->setValue(50);
    EXPECT_EQ(first.m_red[0], 120);
    EXPECT_EQ(first.m_rawRed[0], 240);
}

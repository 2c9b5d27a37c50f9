// The GIF editor and its picker: the five folders beside the program (the
// build writes them), thumbnails five to a row, one chosen at a time, and
// every frame of the chosen file a step.
#include "GifEffectWnd.h"

#include "Effect.h"
#include "GifEffectsTab.h"
#include "GifEffectsWnd.h"
#include "GifViewerCtrl.h"
#include "MatrixEditorRig.h"
#include "MatrixPreviewWnd.h"
#include "SliderCtrl.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QMovie>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The editor finds its folders from the program's directory, as the program does.
class GifEffectWndTest : public ::testing::Test
{
protected:
    // Saves the working directory so TearDown can put it back. The change into the program
    // directory must succeed before any editor is built, or its folders are not found, so a
    // failure stops the test here.
    void SetUp() override
    {
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(ORVANE_PROGRAM_DIR)));
    }
    // Restores the directory saved in SetUp, so no test leaves the process in the program
    // directory for the next one.
    void TearDown() override { QDir::setCurrent(m_previous); }

    // Absolute path of a file under System/Effects, such as "Particles/Bubbles.gif". The folder
    // windows list absolute paths, so the tests compare against this form.
    static QString Gif(const char* relative)
    {
        return QDir(QStringLiteral(ORVANE_PROGRAM_DIR "/System/Effects")).absoluteFilePath(QLatin1String(relative));
    }
    // Finds a thumbnail by where its file sits in the folder's path list. This relies on Viewers()
    // being in the same order as Paths(). It returns nullptr when the file is not listed.
    static CGifViewerCtrl* Viewer(CGifEffectWnd& wnd, int tab, const char* relative)
    {
        CGifEffectsWnd* folder = wnd.Tab(tab)->EffectsWnd();
        const int i = folder->Paths().indexOf(Gif(relative));
        return i < 0 ? nullptr : folder->Viewers()[size_t(i)];
    }

private:
    QString m_previous;
};

// Reads the pixel one in from the left edge, half way down. The next test checks it is grey
// 50,50,50 on a thumbnail not chosen and pure red on the chosen one.
QRgb FramePixel(QWidget* w)
{
    return w->grab().toImage().pixel(1, w->height() / 2);
}

} // namespace

TEST_F(GifEffectWndTest, OffersTheFiveFoldersAsTabs)
{
    // 10 rows by 12 columns, so the effect below gets 120 targets.
    MatrixEditorRig rig(10, 12);
    CGifEffectWnd wnd(&rig.generator, rig.matrix.get(), nullptr, false);
    QTabWidget* tabs = wnd.Tabs();
    EXPECT_GE(tabs->width(), 382) << "the fixed width, or the whole row of tabs where the font needs more";
    ASSERT_EQ(tabs->count(), 5);
    const char* titles[] = {"Particles", "Spirals", "Anim", "Neon", "Other"};
    // How many files each folder holds, in tab order: three in Particles and two in each of the
    // others.
    const int files[] = {3, 2, 2, 2, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tabs->tabText(i), QLatin1String(titles[i]));
        EXPECT_EQ(wnd.Tab(i)->EffectsWnd()->Paths().size(), files[i]) << titles[i];
    }
    EXPECT_EQ(wnd.Tab(0)->EffectsWnd()->Paths()[0], Gif("Particles/Bubbles.gif"));
    EXPECT_EQ(wnd.Effect()->m_targetCount, 120);
    EXPECT_EQ(wnd.Effect()->m_stepTime, 120);
    // Every thumbnail plays.
    for (CGifViewerCtrl* v : wnd.Tab(1)->EffectsWnd()->Viewers()) {
        EXPECT_EQ(v->size(), QSize(64, 84));
        EXPECT_EQ(v->Movie()->state(), QMovie::Running);
    }
}

TEST_F(GifEffectWndTest, PickingAThumbnailPlaysEveryFrameOfItOnTheMatrix)
{
    MatrixEditorRig rig(8, 6);
    CGifEffectWnd wnd(&rig.generator, rig.matrix.get(), nullptr, false);
    // Nothing is rendered until a thumbnail is picked.
    EXPECT_EQ(rig.generator.GetStepCount(), 0);

    struct Case { int tab; const char* file; int steps; };
    // Each file's frame count becomes the step count: 10, 12, and 1 for a still. The clicks follow
    // one another, so the last file chosen is the still Dots.gif.
    for (const Case& c : {Case{0, "Particles/Bubbles.gif", 10}, Case{1, "Spirals/Spiral.gif", 12},
                          Case{4, "Others/Dots.gif", 1}}) {
        CGifViewerCtrl* viewer = Viewer(wnd, c.tab, c.file);
        ASSERT_NE(viewer, nullptr) << c.file;
        QTest::mouseClick(viewer, Qt::LeftButton);
        EXPECT_EQ(wnd.Effect()->m_file, Gif(c.file));
        EXPECT_EQ(rig.generator.GetStepCount(), c.steps) << c.file;
        EXPECT_TRUE(wnd.Preview()->IsRunning());
    }
    // The still's top-left dot is red: the cells it covers lean to red.
    int red = 0;
    // For each of the 48 targets, how far red leads green in the first step. The largest lead must
    // pass 50.
    for (const auto& t : rig.generator.GetColorTargets())
        red = std::max(red, t->m_red[0] - t->m_green[0]);
    EXPECT_GT(red, 50);
}

TEST_F(GifEffectWndTest, OneThumbnailIsChosenPerTab)
{
    MatrixEditorRig rig(4, 4);
    CGifEffectWnd wnd(&rig.generator, rig.matrix.get(), nullptr, false);
    QSignalSpy chosen(wnd.Tab(0), &CGifEffectsTab::selChanged);
    CGifViewerCtrl* bubbles = Viewer(wnd, 0, "Particles/Bubbles.gif");
    CGifViewerCtrl* snow = Viewer(wnd, 0, "Particles/Snow.gif");
    // Taken before any click, so it holds the colour of a thumbnail that is not chosen.
    const QRgb grey = FramePixel(bubbles);

    QTest::mouseClick(bubbles, Qt::LeftButton);
    EXPECT_TRUE(bubbles->IsSelected());
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(qRed(FramePixel(bubbles)), 255);
    EXPECT_EQ(qGreen(FramePixel(bubbles)), 0);
    EXPECT_EQ(grey, qRgb(50, 50, 50));

    // Pressing the chosen one again says nothing.
    QTest::mouseClick(bubbles, Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 1);

    // Choosing another file in the same tab emits once more and turns the first thumbnail grey
    // again.
    QTest::mouseClick(snow, Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 2);
    EXPECT_FALSE(bubbles->IsSelected());
    EXPECT_EQ(FramePixel(bubbles), grey);
    EXPECT_EQ(wnd.Effect()->m_file, Gif("Particles/Snow.gif"));

    // A choice in another tab leaves this tab's choice shown.
    QTest::mouseClick(Viewer(wnd, 3, "Neon/Rings.gif"), Qt::LeftButton);
    EXPECT_TRUE(snow->IsSelected());
    EXPECT_EQ(wnd.Effect()->m_file, Gif("Neon/Rings.gif"));
}

TEST_F(GifEffectWndTest, ThumbnailsFillRowsOfFive)
{
    QTemporaryDir dir;
    // Twelve copies named g00 to g11. The text file, the link and the folder named folder.gif made
    // below must add no thumbnails, so exactly 12 are expected.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(QFile::copy(Gif("Anim/Bounce.gif"), dir.filePath(QStringLiteral("g%1.gif").arg(i, 2, 10, QLatin1Char('0')))));
    QFile notAGif(dir.filePath(QStringLiteral("readme.txt")));
    ASSERT_TRUE(notAGif.open(QIODevice::WriteOnly));
    notAGif.close();
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("g00.gif")), dir.filePath(QStringLiteral("link.gif"))));
    QDir(dir.path()).mkdir(QStringLiteral("folder.gif"));

    CGifEffectsWnd folder(dir.path());
    ASSERT_EQ(folder.Viewers().size(), 12u);
    auto* grid = qobject_cast<QGridLayout*>(folder.layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->contentsMargins(), QMargins(6, 6, 6, 6));
    int rows[3] = {};
    // Thumbnail i sits at row i / 5, column i % 5. For example, i = 11 lands at row 2, column 1,
    // which leaves two in the last row.
    for (int i = 0; i < 12; ++i) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(folder.Viewers()[size_t(i)]), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, i / 5);
        EXPECT_EQ(column, i % 5);
        ++rows[row];
    }
    EXPECT_EQ(rows[0], 5);
    EXPECT_EQ(rows[1], 5);
    EXPECT_EQ(rows[2], 2);

    // An index outside the list chooses nothing.
    QSignalSpy chosen(&folder, &CGifEffectsWnd::selChanged);
    // With twelve thumbnails the valid indices are 0 to 11.
    folder.OnSelChanged(12);
    EXPECT_EQ(folder.Selected(), nullptr);
    EXPECT_EQ(chosen.count(), 0);

    QTemporaryDir empty;
    // An empty folder gives an empty list.
    CGifEffectsWnd none(empty.path());
    EXPECT_TRUE(none.Viewers().empty());
}

TEST_F(GifEffectWndTest, FadersReapplyWithoutReadingTheFileAgain)
{
    MatrixEditorRig rig(4, 4);
    CGifEffectWnd wnd(&rig.generator, rig.matrix.get(), nullptr, false);
    QTest::mouseClick(Viewer(wnd, 2, "Anim/Bounce.gif"), Qt::LeftButton);
    ASSERT_EQ(rig.generator.GetStepCount(), 10);
    CEffectTarget& first = *rig.generator.GetColorTargets()[0];
    // Writes a raw value the file could not have produced. If it survives the fader changes, no
    // frame was read again.
    first.m_rawRed[0] = 100;
    wnd.findChild<CSliderCtrl*>(QStringLiteral("intensity"))->SpinBox()->setValue(50);
    // Output is raw times intensity: 100 × 50 / 100 = 50.
    EXPECT_EQ(first.m_red[0], 50);
    wnd.findChild<CSliderCtrl*>(QStringLiteral("saturation"))->SpinBox()->setValue(100);
    EXPECT_EQ(wnd.Effect()->m_saturation, 100);
    EXPECT_EQ(first.m_red[0], 100);    // (100 + 100) / 100 x 0.5
    EXPECT_EQ(first.m_rawRed[0], 100);

    auto* speed = wnd.findChild<CSliderCtrl*>(QStringLiteral("speed"));
    // Speed 10 gives 40 ms steps, and the preview takes that as its interval.
    speed->SpinBox()->setValue(10);
    EXPECT_EQ(wnd.Effect()->m_stepTime, 40);
    EXPECT_EQ(wnd.Preview()->m_interval, 40);
    // One 40 ms tick moves the preview exactly one step, from 0 to 1.
    wnd.UpdateFromEffect(40);
    EXPECT_EQ(wnd.Preview()->GetCurrent(), 1);
}

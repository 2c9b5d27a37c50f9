// Writes pictures of the matrix animation, text and GIF editors with their
// previews playing, for a person to look at. Runs only when
// ORVANE_SCREENSHOT_DIR names a folder (run it on a virtual display, like
// tools/images/shoot.sh); otherwise it is skipped.
#include "GifEffectWnd.h"
#include "GifEffectsTab.h"
#include "GifEffectsWnd.h"
#include "GifViewerCtrl.h"
#include "MatrixEditorRig.h"
#include "MatrixEffectWnd.h"
#include "TextEffectWnd.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr QSize kEditorSize(550, 440);   // inside the 570-wide effects window

void Shoot(CEffectWnd& wnd, const QString& name, int ticks)
{
    wnd.resize(kEditorSize);
    wnd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd));
    for (int i = 0; i < ticks; ++i) {
        wnd.UpdateFromEffect(25);
        QTest::qWait(5);
    }
    const QDir dir(qEnvironmentVariable("ORVANE_SCREENSHOT_DIR"));
    EXPECT_TRUE(wnd.grab().save(dir.filePath(name + QStringLiteral(".png")), "PNG")) << name.toStdString();
}

} // namespace

TEST(MatrixEffectEditorsShotTest, Editors)
{
    if (qEnvironmentVariableIsEmpty("ORVANE_SCREENSHOT_DIR"))
        GTEST_SKIP() << "ORVANE_SCREENSHOT_DIR not set";
    {
        MatrixEditorRig rig(16, 24);
        CMatrixEffectWnd wnd(&rig.generator, rig.matrix.get(), nullptr, false);
        wnd.findChild<QComboBox*>(QStringLiteral("kind"))->setCurrentIndex(1);
        Shoot(wnd, QStringLiteral("MatrixEffectWnd"), 30);
    }
    {
        MatrixEditorRig rig(12, 32);
        CTextEffectWnd wnd(&rig.generator, rig.matrix.get(), nullptr, false);
        auto* edit = wnd.findChild<QLineEdit*>(QStringLiteral("text"));
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Orvane live"));
        QTest::mouseClick(wnd.findChild<QWidget*>(QStringLiteral("direction")), Qt::LeftButton, Qt::NoModifier,
                          QPoint(20, 50));
        Shoot(wnd, QStringLiteral("TextEffectWnd"), 80);
    }
    {
        const QString previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(ORVANE_PROGRAM_DIR)));
        MatrixEditorRig rig(20, 15);
        CGifEffectWnd wnd(&rig.generator, rig.matrix.get(), nullptr, false);
        QTest::mouseClick(wnd.Tab(0)->EffectsWnd()->Viewers()[1], Qt::LeftButton);
        Shoot(wnd, QStringLiteral("GifEffectWnd"), 30);
        QDir::setCurrent(previous);
    }
}

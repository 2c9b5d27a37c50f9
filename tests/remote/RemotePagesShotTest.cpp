// Pictures of the remote's pages inside the tablet frame, for a person to look
// at. Runs only when NIMBRA_SHOTS names a folder to write into (run it on a
// virtual display); otherwise it is skipped.
#include "ColorCircle.h"
#include "ColorPicker.h"
#include "RemoteIcons.h"
#include "RemoteSeams.h"
#include "RemoteSettings.h"
#include "RemoteTestUtil.h"
#include "RemoteUi.h"
#include "SceneList.h"
#include "SceneListWnd.h"

#include <QBoxLayout>
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace nimbra;

namespace {

// The tablet picture with one page in its screen area, as the main window
// will hold it.
class TabletFrame : public QWidget
{
public:
    // The frame takes the tablet picture's size, and the 58-pixel margins on every side put the
    // page in the picture's screen area. Adding the page to the layout makes the frame its parent,
    // so the caller must detach the page before the frame is destroyed.
    explicit TabletFrame(QWidget* page)
        : m_tablet(Picture("Tablet"))
    {
        setFixedSize(m_tablet.size());
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(58, 58, 58, 58);
        layout->addWidget(page);
    }

protected:
    // The tablet picture is drawn at the origin and the close picture 55 pixels in from the right
    // edge and 20 from the top. The page is a child widget, so it is painted afterwards, over the
    // tablet's screen area.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, m_tablet);
        p.drawImage(width() - 55, 20, Picture("Close"));
    }

private:
    QImage m_tablet;
};

// Shows the page inside a frame on the stack and waits until the window is exposed. It then
// handles pending events so that layout and painting are done, and saves the grab into the
// NIMBRA_SHOTS folder under the given name. A failed save reports the full path.
void Write(QWidget* page, const QString& name)
{
    TabletFrame frame(page);
    frame.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QApplication::processEvents();
    const QString file = QDir(qEnvironmentVariable("NIMBRA_SHOTS")).filePath(name);
    EXPECT_TRUE(frame.grab().save(file)) << file.toStdString();
    // The layout made the frame the page's parent. Detaching the page here keeps the frame's
    // destructor from deleting it, because the caller still uses it and deletes it later.
    page->setParent(nullptr);
}

TEST(RemotePagesShot, WritesThePictures)
{
    if (qEnvironmentVariableIsEmpty("NIMBRA_SHOTS"))
        GTEST_SKIP() << "NIMBRA_SHOTS names no folder";

    // Stored looks for scene ids 2 and 5 and program id 1. Scene 5 gets only an icon, because its
    // name is empty and its colour is invalid.
    RemoteSettings settings;
    settings.StoreSceneInfo(2, "Warm verse", GroupIconPath(3, 4), QColor(200, 90, 20));
    settings.StoreSceneInfo(5, QString(), GroupIconPath(4, 5), QColor());
    settings.StoreProgramInfo(1, "Walk-in loop", GroupIconPath(0, 1), QColor());
    const char* const scenes[] = {"Opening", "Verse", "Chorus", "Bridge blue", "Finale", "Black out", "Encore"};
    QList<RemoteItemState> sceneItems;
    // Seven entries with ids 1 to 7; the last field is true only for i == 2, the third entry.
    for (int i = 0; i < 7; ++i)
        sceneItems << RemoteItemState{QString::fromLatin1(scenes[i]), i + 1, 0, i == 2};
    QList<RemoteItemState> programItems = {{"Chase", 1, 0, true}, {"Rainbow", 2, 0, false}, {"Strobe", 3, 0, true}};

    auto* scenePage = new CSceneListWnd(CSceneList::kSceneKind);
    scenePage->List()->Fill(sceneItems, settings);
    Write(scenePage, "scenes.png");
    // The context menu and its fourth group's sub-menu.
    const QDir shots(qEnvironmentVariable("NIMBRA_SHOTS"));
    // Instead of running the menu, the seam pops it up without blocking and grabs it. It then pops
    // up and grabs the sub-menu of action index 8 (the ninth action, counting separators), closes
    // both and returns a null action.
    Seams().execMenu = [&](QMenu& menu, const QPoint&) {
        menu.popup(QPoint(100, 100));
        QApplication::processEvents();
        EXPECT_TRUE(menu.grab().save(shots.filePath("menu.png")));
        QMenu* music = menu.actions().at(8)->menu();
        music->popup(QPoint(300, 100));
        QApplication::processEvents();
        EXPECT_TRUE(music->grab().save(shots.filePath("menu-music.png")));
        music->close();
        menu.close();
        return static_cast<QAction*>(nullptr);
    };
    scenePage->show();
    // A right click at the centre of the first entry's cell opens the context menu, which reaches
    // the seam above.
    remotetest::Click(scenePage->List(), scenePage->List()->Entry(0).cell.center(), Qt::RightButton);
    // Restores the seams, so the lambda that holds references to this test's locals is not called
    // after the test.
    ResetSeams();
    delete scenePage;

    // A list cut at what it holds, scrolled to its end where it says so.
    QList<RemoteItemState> many;
    // The loop runs from 0 to kMaxEntries inclusive, giving one entry more than the list's bound,
    // so the page has to cut the list.
    for (int i = 0; i <= CSceneList::kMaxEntries; ++i)
        many << RemoteItemState{QStringLiteral("Scene %1").arg(i + 1), i + 1, 0, false};
    auto* cutPage = new CSceneListWnd(CSceneList::kSceneKind);
    cutPage->List()->Fill(many, settings);
    {
        TabletFrame frame(cutPage);
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QApplication::processEvents();
        // Scrolling the page's scroll area to its maximum shows the list's end. Events are
        // processed again so the grab sees the new position.
        QScrollBar* bar = cutPage->findChild<QScrollArea*>()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        EXPECT_TRUE(frame.grab().save(shots.filePath("scenes-cut.png")));
        // Same detach as in Write. The block ends the frame's life before the page is deleted.
        cutPage->setParent(nullptr);
    }
    delete cutPage;

    auto* programPage = new CSceneListWnd(CSceneList::kProgramKind);
    programPage->List()->Fill(programItems, settings);
    Write(programPage, "programs.png");
    delete programPage;

    // The picker is on with RGB 255/140/20, dim 80, speed 30 and hold set, all given before the
    // first picture.
    auto* colour = new CColorPicker;
    RemoteColorState color;
    color.on = true;
    color.r = 255;
    color.g = 140;
    color.b = 20;
    RemoteCommandState commands;
    commands.dim = 80;
    commands.speed = 30;
    commands.hold = true;
    colour->SetState(color, commands);
    Write(colour, "colour.png");
    // A click at the centre of the wheel's commands tab rect lets the same picker give a second
    // picture.
    remotetest::Click(colour->Wheel(), colour->Wheel()->CommandsTabRect().center());
    Write(colour, "commands.png");
    delete colour;
}

} // namespace

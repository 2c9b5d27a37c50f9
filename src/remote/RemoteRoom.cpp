#include "RemoteRoom.h"

#include "InputRoom.h"
#include "MemoryRoom.h"
#include "Nimbra.h"
#include "QtTranslation.h"
#include "RemoteSeams.h"
#include "RemoteUi.h"
#include "RoomApplication.h"
#include "StartRoom.h"
#include "TextList.h"

#include <QAccessible>
#include <QApplication>
#include <QColorDialog>
#include <QImage>
#include <QLocale>
#include <QStyle>
#include <QWidget>

#include <new>

namespace nimbra {

namespace {

using MemoryRoom::kMB;

// The window and the threads the toolkit starts beside it (the session bus's
// for accessibility, the network's), some 8 MB of stack each; its pictures,
// at most the screen's, come on top.
constexpr size_t kWindowRoom = 40 * kMB;
// Said where the user's texts cannot be had.
constexpr char kNoMemoryToStart[] = "Not enough memory to start Nimbra Remote.";

} // namespace

QString ProgramTitle()
{
    return QStringLiteral("Nimbra Remote");
}

size_t ReserveBytes()
{
    // Measured on a 1600 x 1000 virtual display with the heap's free chunks
    // taken first: the box 0.8 MB, a scene's menu with its icon menus 1.3 MB,
    // the rename dialog 1.0 MB, the colour dialog 1.8 MB; the window's
    // picture at its 920 x 660, 2.4 MB. Each of them fits in what a press
    // asks for (InputRoom::Room()), so a reserve of that lets the user go on
    // after a refusal; a smaller one would leave every later press refused.
    // Beside it the window drawn again and handed to the display.
    const QSize window = Picture(QStringLiteral("Tablet")).size();
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const qreal scale = app ? app->devicePixelRatio() : 1.0;
    const size_t picture = size_t(4 * window.width() * scale) * size_t(window.height() * scale);
    return InputRoom::Room() + 2 * picture;
}

bool RoomToStart()
{
    return MemoryRoom::Probe(kWindowRoom + 2 * MemoryRoom::ScreenPictureBytes() + ReserveBytes()
                             + MemoryRoom::kBoxRoom);
}

bool TakeReserve()
{
    if (!MemoryRoom::TakeReserve(ReserveBytes()))
        return false;
    MemoryRoom::RetryAllocations();
    return true;
}

void PrepareToolkit(QWidget& window)
{
    // On a desktop with accessibility, its bridge starts the session bus's
    // thread, which a box would otherwise wait for.
    QAccessible::isActive();
    // The icon theme the boxes' warning sign is looked up in.
    QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    {
        // Its shared colours, read from the toolkit's settings.
        QColorDialog colors(&window);
    }
    // Every page keeps the pictures it draws from its first paint on: a
    // picture read short of memory would stay blank for good.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        QImage picture(widget->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        widget->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    }
    // What the start took beyond its estimate shows now: short of room for
    // a press, the reserve is given back at once and the user told.
    MemoryRoom::For(InputRoom::Room());
}

MemoryWords Words(QWidget* window)
{
    return {ProgramTitle(), kTextRemoteMemoryLow, kTextRemoteClickRefused, kTextRemoteKeyRefused,
            [window](const QString& title, const QString& text) { Seams().warn(window, title, text); }};
}

int Start(int& argc, char** argv, const std::function<int(CRoomApplication& app, Nimbra& window)>& run)
{
    StartRoom::PrepareProcess();
    // The window's own texts are English; what it says of memory, its start
    // refused among it, speaks the system's language, as Qt's dialogs do.
    QString refused = QString::fromLatin1(kNoMemoryToStart);
    try {
        SetLanguage(LanguageOfLocale(QLocale::system()));
        if (!GetText(kTextNoMemoryToStartRemote).isEmpty())
            refused = GetText(kTextNoMemoryToStartRemote);
    } catch (const std::bad_alloc&) {
    }
    if (!StartRoom::ForToolkit())
        return StartRoom::Refuse(refused, nullptr);
    CRoomApplication app(argc, argv);
    InstallQtTranslation(QLocale::system());
    const auto box = [](const QString& text) { Seams().warn(nullptr, ProgramTitle(), text); };
    if (!StartRoom::PrepareThreadPool() || !RoomToStart() || !TakeReserve())
        return StartRoom::Refuse(refused, box);
    try {
        Nimbra window;
        window.show();
        PrepareToolkit(window);
        return run(app, window);
    } catch (const std::bad_alloc&) {
        return StartRoom::Refuse(refused, box);
    }
}

} // namespace nimbra

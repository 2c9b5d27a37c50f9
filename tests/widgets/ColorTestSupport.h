// What the colour control tests share: answers of the controls' seams (menus
// choose an action by its text or nothing, drags are recorded instead of run,
// dialogs are driven by a function of the test), a settings record of their
// own for the saved colours, and the mouse drag that drives wheels and bars.
#pragma once

#include "AppSettings.h"
#include "ControlSeams.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QDrag>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QString>
#include <QTemporaryDir>

#include <functional>

class FakeControlSeams : public CControlSeams
{
public:
    struct Menu
    {
        QStringList texts;
        QList<bool> iconsShown;   // per action: it has a picture
    };
    struct Drag
    {
        QStringList formats;
        QByteArray payload;       // of the first format
        QPixmap pixmap;
        QPoint hotSpot;
        Qt::DropActions actions;
    };

    int Exec(QDialog* dialog) override
    {
        ++dialogs;
        return dialogAnswer ? dialogAnswer(dialog) : QDialog::Rejected;
    }

    QAction* ExecMenu(QMenu* menu, const QPoint& globalPos) override
    {
        Q_UNUSED(globalPos)
        Menu shown;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            shown.texts.append(action->text());
            shown.iconsShown.append(!action->icon().isNull());
            if (action->text() == choose)
                chosen = action;
        }
        menus.append(shown);
        if (chosen)
            chosen->trigger();   // as the real menu does before it returns
        return chosen;
    }

    Qt::DropAction ExecDrag(QDrag* drag, Qt::DropActions actions) override
    {
        Drag d;
        d.formats = drag->mimeData()->formats();
        if (!d.formats.isEmpty())
            d.payload = drag->mimeData()->data(d.formats.first());
        d.pixmap = drag->pixmap();
        d.hotSpot = drag->hotSpot();
        d.actions = actions;
        drags.append(d);
        return Qt::IgnoreAction;
    }

    QString choose;                            // menu action to choose; empty: none
    std::function<int(QDialog*)> dialogAnswer;   // null: rejected
    QList<Menu> menus;
    QList<Drag> drags;
    int dialogs = 0;
};

// Installs a fake for the test's lifetime.
class ScopedControlSeams
{
public:
    ScopedControlSeams() : fake(std::make_shared<FakeControlSeams>()) { SetControlSeams(fake); }
    ~ScopedControlSeams() { SetControlSeams(nullptr); }
    FakeControlSeams* operator->() const { return fake.get(); }

    std::shared_ptr<FakeControlSeams> fake;
};

// Mouse events with the button held, as a user's drag sends them (QTest's
// moves carry no buttons).
inline void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos,
                      Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = (type == QEvent::MouseButtonRelease) ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A settings record in a temporary folder, installed as g_settings for the
// object's lifetime.
class ScopedSettings
{
public:
    ScopedSettings() : settings(dir.path()), previous(g_settings) { g_settings = &settings; }
    ~ScopedSettings() { g_settings = previous; }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

    QTemporaryDir dir;
    AppSettings settings;

private:
    AppSettings* previous;
};

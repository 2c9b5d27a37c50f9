#include "RemoteSeams.h"

#include <QColorDialog>
#include <QInputDialog>
#include <QMenu>

namespace nimbra {

namespace {

RemoteSeams RealSeams()
{
    RemoteSeams seams;
    seams.execMenu = [](QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); };
    seams.askText = [](QWidget* parent, const QString& title, const QString& label, QString& text) {
        bool ok = false;
        const QString typed = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
        if (ok)
            text = typed;
        return ok;
    };
    seams.askColor = [](QWidget* parent, const QColor& initial) {
        return QColorDialog::getColor(initial, parent, QString());
    };
    return seams;
}

} // namespace

RemoteSeams& Seams()
{
    static RemoteSeams seams = RealSeams();
    return seams;
}

void ResetSeams()
{
    Seams() = RealSeams();
}

} // namespace nimbra

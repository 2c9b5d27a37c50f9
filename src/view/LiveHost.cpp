/*
 * Paints the live panels' common background and border and keeps a process-wide cache of resource
 * pictures.
 */
#include "LiveHost.h"
#include "LivePanel.h"

#include <QPainter>
#include <QWidget>

CLiveHost::~CLiveHost() = default;

void PaintLivePanel(QWidget* panel)
{
    QPainter painter(panel);
    painter.fillRect(panel->rect(), kLivePanelBackground);
    painter.setPen(kLivePanelBorder);
    painter.drawRect(panel->rect().adjusted(0, 0, -1, -1));
}

const QPixmap& LivePicture(const QString& path)
{
    // Loaded once per process: every panel paints with the same pictures.
    static QHash<QString, QPixmap> pictures;
    // The picture resources are registered once, on the first lookup.
    static const bool registered = [] {
        Q_INIT_RESOURCE(live_images);
        return true;
    }();
    Q_UNUSED(registered)
    auto it = pictures.find(path);
    // A path that fails to load is cached too, as a null pixmap.
    if (it == pictures.end())
        it = pictures.insert(path, QPixmap(path));
    return *it;
}

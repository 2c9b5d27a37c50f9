// The animated thumbnails of one GIF folder, five to a row. One of them at a
// time is the chosen one; choosing another reports its file.
#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

class CGifViewerCtrl;

class CGifEffectsWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPerRow = 5;

    CGifEffectsWnd(const QString& folder, QWidget* parent = nullptr);

    // Absolute paths of the folder's GIF files, in thumbnail order.
    const QStringList& Paths() const { return m_paths; }
    const std::vector<CGifViewerCtrl*>& Viewers() const { return m_viewers; }
    CGifViewerCtrl* Selected() const { return m_selected; }

signals:
    void selChanged(const QString& path);

public slots:
    void OnSelChanged(int index);

private:
    QStringList m_paths;
    std::vector<CGifViewerCtrl*> m_viewers;     // children
    CGifViewerCtrl* m_selected = nullptr;
};

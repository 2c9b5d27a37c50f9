// One tab of the GIF effect's picker: a folder's thumbnails in a scroll
// area; it reports the file chosen there.
#pragma once

#include <QWidget>

class CGifEffectsWnd;

class CGifEffectsTab : public QWidget
{
    Q_OBJECT

public:
    CGifEffectsTab(const QString& folder, QWidget* parent = nullptr);
    CGifEffectsWnd* EffectsWnd() const { return m_wnd; }

signals:
    void selChanged(const QString& path);

private:
    CGifEffectsWnd* m_wnd = nullptr;   // child
};

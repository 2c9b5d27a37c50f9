// The common frame of the scene-editing panels while they are being built: a
// caption strip over a list. The scenes, programs, steps, presets and channels
// windows derive from it, so the main window can lay them out, refresh,
// retranslate and lock them alike; a window with a layout of its own builds
// neither caption nor list.
#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

class CListPanel : public QWidget
{
    Q_OBJECT

public:
    CListPanel(int captionText, QWidget* parent);
    ~CListPanel() override;

    // Caption again from the UI text list (after a language change).
    virtual void Retranslate();
    virtual void Refresh();
    // Editing on or off while the show plays.
    virtual void Lock(bool locked);

protected:
    // A panel without caption and list.
    explicit CListPanel(QWidget* parent);
    QListWidget* List() const { return m_list; }

private:
    int m_captionText = -1;
    QLabel* m_caption = nullptr;
    QListWidget* m_list = nullptr;
};

// The common frame of the scene-editing panels while they are being built: a
// caption strip over a list. The scenes, programs, steps, presets and channels
// windows derive from it, so the main window can lay them out and refresh them.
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
    void Lock(bool locked);

protected:
    QListWidget* List() const { return m_list; }

private:
    int m_captionText;
    QLabel* m_caption;
    QListWidget* m_list;
};

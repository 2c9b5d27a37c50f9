// The remote's side menu: a column of six picture buttons (scenes, programs,
// colour, channels, settings, refresh) at the left edge of the screen area.
// It reports presses; the main widget decides what they mean.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <array>

namespace nimbra {

class CPopupMenu : public QWidget
{
    Q_OBJECT

public:
    enum Button
    {
        kScenes = 0,
        kPrograms = 1,
        kColor = 2,
        kChannels = 3,
        kSettings = 4,
        kRefresh = 5,
    };
    static constexpr int kButtons = 6;
    static constexpr int kWidth = 62;

    explicit CPopupMenu(QWidget* parent = nullptr);

    // Shows or hides a button; the visible ones close up without gaps.
    void SetButtonVisible(int index, bool visible);
    bool ButtonVisible(int index) const { return m_visible[size_t(index)]; }
    QRect ButtonRect(int index) const { return m_buttons[size_t(index)]; }

    // The highlighted button; the main widget sets it when it picks a page itself.
    int selected = kColor;

signals:
    void menuChanged(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_previous = kColor;
    std::array<QRect, kButtons> m_buttons;
    std::array<bool, kButtons> m_visible{{true, true, true, true, true, true}};
};

} // namespace nimbra

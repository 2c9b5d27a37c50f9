// The colour page's four playback buttons: full white, black-out, next and
// pause. White and black-out exclude each other; next lights only while held.
#pragma once

#include <QRect>
#include <QWidget>

#include <array>

namespace nimbra {

class CCommandWnd : public QWidget
{
    Q_OBJECT

public:
    enum Button
    {
        kWhite = 0,
        kBlack = 1,
        kNext = 2,
        kPause = 3,
    };

    explicit CCommandWnd(QWidget* parent = nullptr);

    // Received states, shown without signals.
    void SetState(bool white, bool black, bool pause);

    bool White() const { return m_white; }
    bool Black() const { return m_black; }
    bool Next() const { return m_next; }
    bool Pause() const { return m_pause; }
    QRect ButtonRect(int button) const { return m_buttons[size_t(button)]; }

signals:
    void mousePressed();
    void whiteChanged(bool on);
    void blackChanged(bool on);
    void nextChanged(bool on);
    void pauseChanged(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_white = false;
    bool m_black = false;
    bool m_next = false;
    bool m_pause = false;
    std::array<QRect, 4> m_buttons;
};

} // namespace nimbra

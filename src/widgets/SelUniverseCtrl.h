// The column of universe buttons beside the channel faders and in the DMX
// levels window: one 50 x 22 button per universe, numbered from #1, one of
// them selected. A click on another button selects it and reports it.
#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

class CSelUniverseCtrl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kButtonWidth = 50;
    static constexpr int kButtonHeight = 22;

    CSelUniverseCtrl(int universeCount, QWidget* parent = nullptr);
    ~CSelUniverseCtrl() override;

    int SelectedUniverse() const { return m_selected; }
    int UniverseCount() const { return m_count; }

signals:
    void universeChanged(int universe);   // 0-based

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_selected = 0;
    int m_count = 0;
    QList<QRect> m_buttons;
};

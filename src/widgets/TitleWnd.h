// The caption strip above a panel (profile tab, colour tab, presets list,
// live-board panels, stand-alone page): the title centred on a blue-grey band.
#pragma once

#include <QWidget>

class CTitleWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 20;

    CTitleWnd(const QString& title, QWidget* parent = nullptr);
    ~CTitleWnd() override;

    QString Title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background{219, 219, 232};
    QString m_title;
};

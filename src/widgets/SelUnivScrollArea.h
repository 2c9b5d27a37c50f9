// Holds the universe buttons in a column 52 px wide that grows a vertical
// scroll bar (and the width for it) when the buttons do not fit. Owners
// connect to the selector's universeChanged.
#pragma once

#include <QScrollArea>

class CSelUniverseCtrl;

class CSelUnivScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kWidth = 52;   // the buttons and the area's frame

    CSelUnivScrollArea(int universeCount, QWidget* parent = nullptr);
    ~CSelUnivScrollArea() override;

    CSelUniverseCtrl* Selector() const { return m_selector; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CSelUniverseCtrl* m_selector = nullptr;   // the area's widget
};

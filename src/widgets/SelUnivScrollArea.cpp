#include "SelUnivScrollArea.h"

#include "SelUniverseCtrl.h"

#include <QResizeEvent>
#include <QScrollBar>

CSelUnivScrollArea::CSelUnivScrollArea(int universeCount, QWidget* parent) : QScrollArea(parent)
{
    m_selector = new CSelUniverseCtrl(universeCount, this);
    setWidget(m_selector);
}

CSelUnivScrollArea::~CSelUnivScrollArea() = default;

void CSelUnivScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The viewport's new size (Qt routes the viewport's resize here): the
    // room the buttons have inside the frame.
    const QSize size = event->size();
    if (m_selector->UniverseCount() * CSelUniverseCtrl::kButtonHeight > size.height()) {
        // A hidden bar's own geometry means nothing yet; its extent is what it will take.
        const int wanted = verticalScrollBar()->sizeHint().width() + kWidth;
        if (size.width() != wanted) {
            setFixedWidth(wanted);
            setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        }
    } else if (size.width() != kWidth) {
        setFixedWidth(kWidth);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

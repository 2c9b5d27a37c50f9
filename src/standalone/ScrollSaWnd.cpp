/*
 * Puts the stand-alone page in a resizable scroll area that fills this container edge to edge, so
 * the page scrolls when the window is smaller than it.
 */
#include "ScrollSaWnd.h"

#include "StandAloneWnd.h"

#include <QHBoxLayout>
#include <QScrollArea>

CScrollSaWnd::CScrollSaWnd(CDeviceManager* devices, QWidget* mainWindow) : QWidget(nullptr)
{
    Q_UNUSED(mainWindow)
    m_page = new CStandAloneWnd(devices, this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_page);
    scroll->setWidgetResizable(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

CScrollSaWnd::~CScrollSaWnd() = default;

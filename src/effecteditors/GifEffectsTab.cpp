/*
 * Puts one folder's thumbnail grid in a resizable scroll area with no margins and passes its
 * selChanged on unchanged as the tab's own.
 */
#include "GifEffectsTab.h"

#include "GifEffectsWnd.h"

#include <QBoxLayout>
#include <QScrollArea>

CGifEffectsTab::CGifEffectsTab(const QString& folder, QWidget* parent) : QWidget(parent)
{
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    m_wnd = new CGifEffectsWnd(folder);
    area->setWidget(m_wnd);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    connect(m_wnd, &CGifEffectsWnd::selChanged, this, &CGifEffectsTab::selChanged);
}

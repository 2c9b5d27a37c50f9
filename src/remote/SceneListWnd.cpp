/*
 * Puts one list of the given kind in a scroll area that fills this widget without margins.
 */
#include "SceneListWnd.h"

#include "SceneList.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace nimbra {

CSceneListWnd::CSceneListWnd(quint8 kind, QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_list(new CSceneList(kind))
{
    // Resizable, so the list takes the viewport's width and scrolls over the minimum height it
    // sets.
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_list);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scroll);
}

} // namespace nimbra

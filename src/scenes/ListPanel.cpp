/*
 * Builds the caption-over-list frame. The captioned constructor lays a bold, styled caption strip
 * above a list that takes all spare height, then sets the caption text at once. The bare
 * constructor builds neither, so Retranslate and Lock test for null and do nothing for such
 * panels, and Refresh does nothing for any panel.
 */
#include "ListPanel.h"

#include "TextList.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

CListPanel::CListPanel(int captionText, QWidget* parent)
    : QWidget(parent), m_captionText(captionText), m_caption(new QLabel(this)),
      m_list(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setContentsMargins(6, 3, 6, 3);
    m_caption->setAutoFillBackground(true);
    m_caption->setStyleSheet(QStringLiteral(
        "QLabel { font-weight: bold; color: rgb(40,40,60);"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 rgb(240,240,255), stop:1 rgb(200,200,215));"
        " border-bottom: 1px solid rgb(160,160,160); }"));
    layout->addWidget(m_caption);
    layout->addWidget(m_list, 1);
    Retranslate();
}

CListPanel::CListPanel(QWidget* parent) : QWidget(parent)
{
}

CListPanel::~CListPanel() = default;

void CListPanel::Retranslate()
{
    if (m_caption)
        m_caption->setText(GetText(m_captionText));
}

void CListPanel::Refresh()
{
}

void CListPanel::Lock(bool locked)
{
    // Locking disables the whole list widget, scrolling and selection included, not just its
    // editing.
    if (m_list)
        m_list->setEnabled(!locked);
}

/*
 * Lists a folder's GIF files and makes one thumbnail per file in a grid five wide. It keeps at
 * most one thumbnail selected: a press reports the thumbnail's index, which is turned into that
 * file's path.
 */
#include "GifEffectsWnd.h"

#include "GifViewerCtrl.h"

#include <QDir>
#include <QGridLayout>

CGifEffectsWnd::CGifEffectsWnd(const QString& folder, QWidget* parent) : QWidget(parent)
{
    // By name, as the folder lists itself to the user; links are not followed.
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QStringLiteral("*.gif")}, QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    // A missing or empty folder gives no files and so an empty grid.
    for (const QFileInfo& file : files)
        m_paths << file.absoluteFilePath();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_viewers.reserve(size_t(m_paths.size()));
    for (int i = 0; i < m_paths.size(); ++i) {
        auto* viewer = new CGifViewerCtrl(i, m_paths[i], this);
        // Row and column come from the index: file 7 goes to row 1, column 2.
        grid->addWidget(viewer, i / kPerRow, i % kPerRow);
        connect(viewer, &CGifViewerCtrl::selChanged, this, &CGifEffectsWnd::OnSelChanged);
        m_viewers.push_back(viewer);
    }
}

void CGifEffectsWnd::OnSelChanged(int index)
{
    // An index outside the list clears the selection without emitting. The previous choice is
    // unmarked unless it is the one chosen again.
    CGifViewerCtrl* chosen = index >= 0 && index < int(m_viewers.size()) ? m_viewers[size_t(index)] : nullptr;
    if (m_selected && m_selected != chosen)
        m_selected->SetSelected(false);
    m_selected = chosen;
    if (!chosen)
        return;
    chosen->SetSelected(true);
    emit selChanged(m_paths[index]);
}

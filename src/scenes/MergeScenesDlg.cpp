/*
 * Shows every scene of the project as a row with a tick box beside its name, and keeps the ticked
 * scenes in the order they were ticked. Each box carries its scene's index as a property, so one
 * slot serves all boxes. OK and Cancel only close the dialog, and the caller reads the chosen list
 * afterwards.
 */
#include "MergeScenesDlg.h"

#include "Project.h"
#include "Scene.h"
#include "TextList.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int kTextName = 0;
constexpr int kTextMergeScenes = 371;
constexpr int kRowHeight = 20;
const char* const kSceneIndex = "sceneindex";
}

CMergeScenesDlg::CMergeScenesDlg(QWidget* parent, const CProject* project)
    : QDialog(parent), m_project(project ? *project : *g_project), m_table(new QTableWidget(this))
{
    setWindowTitle(GetText(kTextMergeScenes));
    setFixedWidth(300);
    const QList<CScene*>& scenes = m_project.m_scenes;
    m_table->setColumnCount(2);
    m_table->setRowCount(scenes.size());
    m_table->setHorizontalHeaderLabels({QString(), GetText(kTextName)});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(0, 20);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setMinimumSectionSize(kRowHeight);
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int i = 0; i < scenes.size(); ++i) {
        auto* box = new QCheckBox;
        // The row index is read back in OnCheckScene through sender(), since every box is
        // connected to the same slot.
        box->setProperty(kSceneIndex, i);
        connect(box, &QCheckBox::stateChanged, this, &CMergeScenesDlg::OnCheckScene);
        m_table->setCellWidget(i, 0, box);
        m_table->setItem(i, 1, new QTableWidgetItem(scenes[i]->GetName()));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
}

CMergeScenesDlg::~CMergeScenesDlg() = default;

void CMergeScenesDlg::OnCheckScene(int state)
{
    bool ok = false;
    // A call that does not come from a box, or that carries an index outside the current scene
    // list, is ignored.
    const int i = sender() ? sender()->property(kSceneIndex).toInt(&ok) : -1;
    if (!ok || i < 0 || i >= m_project.m_scenes.size())
        return;
    CScene* scene = m_project.m_scenes[i];
    if (state == Qt::Checked) {
        // Ticking appends, so the list follows tick order. Unticking removes the scene wherever it
        // stood, and later ticks go after the rest: ticking A, B and C, unticking A and ticking A
        // again gives B, C, A.
        if (!m_chosen.contains(scene))
            m_chosen.append(scene);
    } else {
        m_chosen.removeAll(scene);
    }
}

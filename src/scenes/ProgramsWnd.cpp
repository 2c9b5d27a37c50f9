#include "ProgramsWnd.h"

#include "Project.h"
#include "Scene.h"

#include <QListWidget>

namespace {
constexpr int kProgramsText = 271;   // "Programs"
}

CProgramsWnd::CProgramsWnd(QWidget* parent) : CListPanel(kProgramsText, parent)
{
    setObjectName(QStringLiteral("programsWnd"));
}

CProgramsWnd::~CProgramsWnd() = default;

void CProgramsWnd::Refresh()
{
    List()->clear();
    if (!g_project)
        return;
    for (const CScene* program : g_project->m_programs)
        List()->addItem(program->m_name);
}

void CProgramsWnd::OnSelChanged()
{
}

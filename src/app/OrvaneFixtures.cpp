// The plan window's add-fixtures command: the dialog works on a copy of the
// patch without blocking the window; Ok writes it into the show, Cancel (or
// the window's close button) drops it.
#include "Orvane.h"

#include "AddFixturesDlg.h"
#include "Fixture.h"
#include "FixturesWnd.h"
#include "MatrixHooks.h"
#include "PatchTab.h"
#include "Universe.h"

void Orvane::OnAddFixtures()
{
    if (m_loading || findChild<CAddFixturesDlg*>())
        return;
    auto* dialog = new CAddFixturesDlg(m_project, kUniverseSize, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    CPatchTab* tab = dialog->GetPatchTab();
    for (CFixture* fixture : qAsConst(m_project.m_patch))
        if (fixture->m_matrixIndex < 0)
            tab->AddPatchEntry(fixture);
    if (const MatrixHooks* hooks = GetMatrixHooks())
        for (CMatrix* matrix : qAsConst(m_project.m_matrices)) {
            QList<CFixture*> members;
            for (CFixture* fixture : qAsConst(m_project.m_patch))
                if (fixture->m_matrixIndex == hooks->number(matrix))
                    members.append(fixture);
            tab->AddPatchMatrix(matrix, members);
        }
    tab->UpdateFirstChannels(true);
    tab->UpdateFixtureCount();

    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const QList<CFixture*> created = dialog->ApplyPatch();
        if (!created.isEmpty() || !dialog->GetPatchTab()->GetRemovedFixtures().isEmpty())
            m_modified = true;
        m_fixturesWnd->PlaceNewFixtures(created);
        SetPatchEditing(false);
        RefreshViews();
        dialog->deleteLater();
    });
    connect(dialog, &QDialog::rejected, this, [this, dialog] {
        dialog->DropPatch();
        SetPatchEditing(false);
        dialog->deleteLater();
    });
    SetPatchEditing(true);
    dialog->show();
}

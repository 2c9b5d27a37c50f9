// The plan window's add-fixtures command: the dialog works on a copy of the
// patch without blocking the window; Ok writes it into the show, Cancel (or
// the window's close button) drops it. The plan window owns the dialog while
// it is open; this file builds it and says what follows an accepted patch.
#include "Orvane.h"

#include "AddFixturesDlg.h"
#include "AssignIdsDlg.h"
#include "ControlSeams.h"
#include "PatchEntry.h"
#include "ChannelsWnd.h"
#include "Fixture.h"
#include "FixturesWnd.h"
#include "MatrixHooks.h"
#include "PatchTab.h"
#include "PresetsWnd.h"
#include "ProgramsWnd.h"
#include "ScenesWnd.h"
#include "Universe.h"
#include "Matrix.h"
#include "MemoryRoom.h"
#include "TextList.h"
#include "WindowRoom.h"

namespace {

constexpr int kTextAddFixtures = 60;   // "Add profile(s)", the dialog's title

// The id dialog on copies of the fixtures, with the tick held the while: the
// test run's lighting is what the outputs send. The ids come back in the
// order of the fixtures given; empty when cancelled.
QList<int> RunAssignIds(const QList<CFixture*>& fixtures, QWidget* parent)
{
    std::vector<std::unique_ptr<CPatchEntry>> copies;
    QList<CPatchEntry*> entries;
    for (CFixture* fixture : fixtures) {
        copies.push_back(std::make_unique<CPatchEntry>(fixture->m_profile, fixture->m_universe, fixture->m_address,
                                                       fixture->m_matrixIndex));
        copies.back()->SetFixture(fixture);
        // The stored address stays as it is, as in the add-fixtures dialog.
        copies.back()->m_first = fixture->m_address;
        entries.append(copies.back().get());
    }
    auto* window = qobject_cast<Orvane*>(parent ? parent->window() : nullptr);
    if (window)
        window->SetPatchEditing(true);
    CAssignIdsDlg dialog(entries, parent);
    const bool accepted = ControlSeams().Exec(&dialog) == QDialog::Accepted;
    if (window)
        window->SetPatchEditing(false);
    QList<int> ids;
    if (!accepted)
        return ids;
    for (CFixture* fixture : fixtures)
        ids.append(fixture->m_id);
    for (int k = 0; k < dialog.GetCount(); ++k) {
        const int at = fixtures.indexOf(dialog.GetFixture(k));
        if (at >= 0)
            ids[at] = dialog.GetId(k);
    }
    return ids;
}

// The document reaches matrices only through these hooks: without them a
// matrix patched in the dialog, or read from a show, would not exist.
const bool kFixturesCallsInstalled = (RegisterMatrixHooks(), CFixturesWnd::AskIds() = RunAssignIds, true);

} // namespace

void Orvane::OnAddFixtures()
{
    if (m_loading || m_fixturesWnd->GetPatchDialog())
        return;
    // One grid per universe: asked before any is built, since a dialog the
    // toolkit half built cannot be taken down again.
    if (!MemoryRoom::For(WindowRoom::AddFixtures(m_project.m_universeCount))) {
        TellNoMemory(GetText(kTextAddFixtures));
        return;
    }
    auto* dialog = new CAddFixturesDlg(m_project, kUniverseSize, m_fixturesWnd);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowFlag(Qt::Tool);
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

    CPatchDialogLink link;
    link.apply = [dialog] { return dialog->ApplyPatch(); };
    link.drop = [dialog] { dialog->DropPatch(); };
    link.setEditing = [this](bool on) { SetPatchEditing(on); };
    link.afterApply = [this] {
        m_project.m_renderGuard = 1;
        m_presetsWnd->Reset();
        m_channelsWnd->Strip()->UpdateFixtures();
        m_project.m_renderGuard = 0;
        m_devices.ClearStandAloneChannelCounts();
        RefreshViews();
        m_modified = true;
    };
    m_fixturesWnd->OpenPatchDialog(dialog, std::move(link));
}

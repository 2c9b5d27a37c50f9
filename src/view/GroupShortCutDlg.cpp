/*
 * Builds a tool dialog with a key list (an empty entry, then F1 to F12) and, when the show has
 * groups, one button per group labelled with its key text. Clicking a button hides it, which marks
 * that group for deletion. Pressing a key selects its name in the list and hides the matching
 * button. On OK the show deletes each hidden group except the one the last key press hid, receives
 * the listed key through SetGroup, and is marked modified.
 */
#include "GroupShortCutDlg.h"

#include "FittedText.h"
#include "KeyNames.h"
#include "PlanDialog.h"
#include "Project.h"
#include "TextList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CGroupShortCutDlg::CGroupShortCutDlg(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    QVBoxLayout* layout = PlanDialogColumn(this, GetText(348), parent);

    auto* keyBox = new QGroupBox(GetText(312), this);
    auto* keyRow = new QHBoxLayout(keyBox);
    keyRow->setContentsMargins(6, 2, 6, 6);
    keyRow->addWidget(new QLabel(GetText(313) + QStringLiteral(" :"), keyBox));
    m_keyList = new QComboBox(keyBox);
    // The empty entry at index 0 stands for no key and is the one selected when construction ends.
    m_keyList->addItem(QString());
    for (int n = 1; n <= 12; ++n)
        m_keyList->addItem(QStringLiteral("F%1").arg(n));
    keyRow->addWidget(m_keyList);
    layout->addWidget(keyBox);

    const bool anyGroup = g_project && !g_project->m_groups.isEmpty();
    if (anyGroup) {
        auto* usedBox = new QGroupBox(
            GetText(347) + QStringLiteral(" (") + GetText(365) + QStringLiteral(")"), this);
        auto* usedRow = new QHBoxLayout(usedBox);
        usedRow->setContentsMargins(6, 2, 6, 6);
        for (const CGroup* group : qAsConst(g_project->m_groups)) {
            auto* button = new QPushButton(group->m_keyText, usedBox);
            button->setFocusPolicy(Qt::NoFocus);
            connect(button, &QPushButton::pressed, this, &CGroupShortCutDlg::OnFxButton);
            usedRow->addWidget(button);
            m_groupButtons.append(button);
        }
        layout->addWidget(usedBox);
    }
    layout->addStretch();
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &CGroupShortCutDlg::OnOk);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    m_keyList->setCurrentIndex(0);
    // The size to start from; a language's texts may need more.
    SetFixedSizeForFonts(this, 360, anyGroup ? 130 : 90);
}

void CGroupShortCutDlg::OnFxButton()
{
    if (auto* button = qobject_cast<QPushButton*>(sender()))
        button->hide();
}

void CGroupShortCutDlg::keyPressEvent(QKeyEvent* event)
{
    const QString name = FindKeyName(event->key());
    // For a key with no listed name, findText gives -1, which leaves the list with no current
    // item, so OnOk would pass an empty text.
    m_keyList->setCurrentIndex(m_keyList->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    for (QPushButton* button : qAsConst(m_groupButtons))
        if (button->text() == name) {
            // Only a button that was still shown is remembered. A group first clicked for removal
            // and then named by its key stays marked for deletion.
            if (!button->isHidden())
                m_keyHidden = button;
            button->hide();
            break;
        }
    // The base handler is not called, so keys such as Escape or Return do not close the dialog
    // here.
    event->accept();
}

void CGroupShortCutDlg::OnOk()
{
    if (g_project) {
        // isHidden, not isVisible: the marks count whether or not the dialog
        // is shown on screen.
        for (QPushButton* button : qAsConst(m_groupButtons))
            if (button->isHidden() && button != m_keyHidden)
                g_project->DeleteGroup(button->text());
        // Runs after the deletions, with an empty text when no key is chosen.
        g_project->SetGroup(m_keyList->currentText());
        if (g_project->GetHost())
            g_project->GetHost()->SetModified();
    }
    accept();
}

/*
 * A modal dialog that edits one fade time and one hold time. The constructor builds the labelled
 * rows and the OK and Cancel buttons, then starts both edits from the given step when there is
 * one. The caller reads FadeTime and HoldTime after OK.
 */
#include "TimeStepDlg.h"

#include "FittedText.h"
#include "OVTimeEdit.h"
#include "Step.h"
#include "TextList.h"
#include "TimeBoxDelegate.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kTextHoldTime = 3;
constexpr int kTextFadeTime = 4;
constexpr int kTextTime = 137;
} // namespace

CTimeStepDlg::CTimeStepDlg(const CStep* step, QWidget* parent)
    : QDialog(parent), m_fade(new COVTimeEdit(this, true)), m_hold(new COVTimeEdit(this, true))
{
    setWindowTitle(GetText(kTextTime));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* grid = new QGridLayout;
    // Each row pairs a label's text id with its edit, so fade is the first row and hold the
    // second.
    const struct { int text; COVTimeEdit* edit; } rows[] = {{kTextFadeTime, m_fade}, {kTextHoldTime, m_hold}};
    for (int row = 0; row < 2; ++row) {
        auto* label = new QLabel(GetText(rows[row].text) + QStringLiteral(":"), this);
        SetFixedWidthForFonts(label, 80);
        grid->addWidget(label, row, 0);
        grid->addWidget(rows[row].edit, row, 1);
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    SetFixedSizeForFonts(this, 260, 100);
    // With no step, both edits keep the time they start with.
    if (step) {
        // MsToTime drops hours, so a fade of 3,700,000 ms (61 min 40 s) opens as 01m 40s.
        m_fade->SetTime(MsToTime(step->m_fade));
        m_hold->SetTime(MsToTime(step->m_hold));
    }
}

CTimeStepDlg::~CTimeStepDlg() = default;

QTime CTimeStepDlg::FadeTime() const
{
    // Returns what is on screen now, whether or not the dialog was accepted.
    return m_fade->GetTime();
}

QTime CTimeStepDlg::HoldTime() const
{
    return m_hold->GetTime();
}

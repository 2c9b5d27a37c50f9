/*
 * Builds a tool-window dialog with a three-line notice, one radio button per interface family, and
 * OK and Cancel buttons. Pressing a radio stores that family's code (2, 3 or 4) in m_choice.
 * m_choice starts at 3, so the second family is checked and returned if the user accepts without
 * pressing a radio. The caller reads the result through GetChoice after the dialog closes.
 */
#include "FirmwareVersionDlg.h"

#include "DevicePage.h"
#include "FittedText.h"
#include "TextList.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Text ids passed to GetText for the title and the three notice lines.
constexpr int kTextUpdateFirmware = 248;
constexpr int kTextNotCompatible = 273;
constexpr int kTextSelectType = 274;
constexpr int kTextDoNotUnplug = 167;

const char* const kFamilies[3] = {"OV 512 / OV 1024 - (SA / IR LED / No button) - 2011/2013",
                                  "OV 512 / OV 1024 - (SA / IR LED / No button) - >2013",
                                  "OV SA 512 / OV SA 1024 - (Buttons + LED Display)"};

} // namespace

CFirmwareVersionDlg::CFirmwareVersionDlg(const QPalette& palette, QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setWindowTitle(GetText(kTextUpdateFirmware));
    setPalette(palette);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    auto* notice = new QLabel(QStringLiteral("%1\n%2\n%3")
                                  .arg(GetText(kTextNotCompatible), GetText(kTextSelectType), GetText(kTextDoNotUnplug)),
                              this);
    notice->setWordWrap(true);   // a sentence longer than the dialog is wide goes on
    layout->addWidget(notice);
    // Member-function pointers in the same order as kFamilies, so radio i is wired to the handler
    // that stores code i + 2.
    void (CFirmwareVersionDlg::*const handlers[3])() = {&CFirmwareVersionDlg::OnRadio01, &CFirmwareVersionDlg::OnRadio02,
                                                     &CFirmwareVersionDlg::OnRadio03};
    for (int i = 0; i < 3; ++i) {
        m_radios[i] = new QRadioButton(ShownInterfaceName(QString::fromLatin1(kFamilies[i])), this);
        connect(m_radios[i], &QRadioButton::pressed, this, handlers[i]);
        layout->addWidget(m_radios[i]);
    }
    // The family shown checked is the one written when OK comes at once.
    m_radios[m_choice - 2]->setChecked(true);
    layout->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The fixed size, or the families' names whole and the notice below.
    SetFixedSizeForFonts(this, 450, 200);
}

// Each handler stores its radio's index plus two, the inverse of the m_choice - 2 index used
// above.
void CFirmwareVersionDlg::OnRadio01() { m_choice = 2; }
void CFirmwareVersionDlg::OnRadio02() { m_choice = 3; }
void CFirmwareVersionDlg::OnRadio03() { m_choice = 4; }

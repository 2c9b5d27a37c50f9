/*
 * Lists the addresses that pass IsAcceptedAddress, taken from the computer or from given entries,
 * one combo row each. The accepted address texts are kept in m_addresses under the same index, so
 * GetSelectedAddress reads the row's address without parsing the shown "name : address" text.
 */
#include "GetNiDlg.h"

#include "FittedText.h"
#include "Orvane.h"
#include "TextList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr int kTextNetworkInterface = 379;
constexpr int kTextSelectInterface = 380;

} // namespace

CGetNiDlg::CGetNiDlg(bool artNet, QWidget* parent) : CGetNiDlg(artNet, SystemAddresses(), parent)
{
}

CGetNiDlg::CGetNiDlg(bool artNet, const AddressEntries& entries, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(GetText(kTextNetworkInterface));
    if (g_mainWindow) {
        setPalette(g_mainWindow->Palette());
        setAutoFillBackground(true);
    }

    auto* label = new QLabel(GetText(kTextSelectInterface) + QStringLiteral(" :"), this);
    m_combo = new QComboBox(this);
    // Rejected addresses get no row, so the rows and m_addresses stay aligned by index.
    for (const auto& entry : entries) {
        if (!IsAcceptedAddress(entry.second, artNet))
            continue;
        m_addresses << entry.second;
        m_combo->addItem(entry.first + QStringLiteral(" : ") + entry.second);
    }
    // With no accepted address the combo has no row and stays at index -1, so GetSelectedAddress
    // returns an empty text.
    m_combo->setCurrentIndex(0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(label);
    layout->addWidget(m_combo);
    layout->addStretch();
    layout->addWidget(buttons);
    SetFixedSizeForFonts(this, 400, 100);
}

CGetNiDlg::AddressEntries CGetNiDlg::SystemAddresses()
{
    AddressEntries entries;
    // One entry per address entry, so an interface with both an IPv4 and an IPv6 address gives two
    // entries with the same name.
    for (const QNetworkInterface& networkInterface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& entry : networkInterface.addressEntries())
            entries.append({networkInterface.humanReadableName(), entry.ip().toString()});
    return entries;
}

bool CGetNiDlg::IsAcceptedAddress(const QString& address, bool artNet)
{
    static const QRegularExpression artNetFilter(
        QRegularExpression::anchoredPattern(QStringLiteral("((2)(\\.|$))(([0-2]?[0-9][0-9]?)(\\.|$)){3}")));
    static const QRegularExpression privateFilter(QRegularExpression::anchoredPattern(
        QStringLiteral("((192|172|10)(\\.|$))(([0-2]?[0-9][0-9]?)(\\.|$)){3}")));
    return (artNet ? artNetFilter : privateFilter).match(address).hasMatch();
}

QString CGetNiDlg::GetSelectedAddress() const
{
    const int row = m_combo->currentIndex();
    // Covers the index -1 of an empty combo.
    return row >= 0 && row < m_addresses.size() ? m_addresses.at(row) : QString();
}

/*
 * Builds the about box from a list of devices. The one-argument constructor takes the main
 * window's list and refreshes the interface label whenever the device manager reports a removal.
 * InterfaceText wraps the lines from InterfaceLines in blank lines, and the label getters expose
 * the two labels whose text can change.
 */
#include "AboutDlg.h"

#include "DeviceManager.h"
#include "InputRoom.h"
#include "Orvane.h"
#include "TextList.h"
#include "UsbDevice.h"

#include <QCommandLinkButton>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kTextClose = 9;
constexpr int kTextAbout = 11;
constexpr int kTextNoDevice = 184;
constexpr int kTextNotResponding = 276;
constexpr int kTextNotice = 434;   // "Orvane lighting software. All rights reserved."
constexpr int kVersion[3] = {1, 4, 0};

// Empty when no main window exists, so the box can be built without one.
DeviceList MainWindowDevices()
{
    return g_mainWindow ? g_mainWindow->Devices().Devices() : DeviceList();
}

QFrame* HorizontalLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// The lambda reruns InterfaceText over the manager's current list; the connection has this as its
// context, so it ends with the dialog.
CAboutDlg::CAboutDlg(QWidget* parent) : CAboutDlg(PlainDevices(MainWindowDevices()), parent)
{
    // An interface that stops answering while the box is open leaves its list.
    if (g_mainWindow)
        connect(&g_mainWindow->Devices(), &CDeviceManager::deviceRemoved, this, [this] {
            m_interfaceLabel->setText(InterfaceText(PlainDevices(MainWindowDevices())));
        });
}

CAboutDlg::CAboutDlg(const std::vector<CUsbDevice*>& devices, QWidget* parent) : QDialog(parent)
{
    const QString product = QLatin1String(kProductName);
    setWindowTitle(QStringLiteral("%1 %2").arg(GetText(kTextAbout), product));
    if (g_mainWindow) {
        setPalette(g_mainWindow->Palette());
        setAutoFillBackground(true);
    }

    auto* logo = new QLabel(this);
    logo->setPixmap(QPixmap(QStringLiteral(":/Orvane/Images/OEM/LogoVeskander.png")));
    auto* productLabel = new QLabel(this);
    productLabel->setAlignment(Qt::AlignCenter);
    // The product name in bold, over "Version 1.4.0" built from kVersion.
    productLabel->setText(QStringLiteral("<b>%1</b><br>").arg(product)
                          + QStringLiteral("Version %1.%2.%3").arg(kVersion[0]).arg(kVersion[1]).arg(kVersion[2]));

    m_interfaceLabel = new QLabel(InterfaceText(devices), this);
    m_interfaceLabel->setAlignment(Qt::AlignCenter);

    m_noticeLabel = new QLabel(GetText(kTextNotice), this);
    m_noticeLabel->setFont(QFont(QStringLiteral("Arial"), 8));

    auto* webButton = new QCommandLinkButton(QLatin1String(kWebSite), this);
    webButton->setFlat(true);
    // The site opens on press, not on release.
    connect(webButton, &QAbstractButton::pressed, this, &CAboutDlg::OnWebSite);

    auto* closeButton = new QPushButton(GetText(kTextClose), this);
    InputRoom::Keep(closeButton);
    connect(closeButton, &QAbstractButton::pressed, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(logo);
    top->addWidget(productLabel);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_noticeLabel);
    bottom->addSpacing(20);
    bottom->addStretch();
    bottom->addWidget(closeButton);

    // Top to bottom: logo and product, web link, a rule, the interface lines, a rule, then the
    // notice and the close button pushed apart by the stretch.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(top);
    layout->addWidget(webButton);
    layout->addWidget(HorizontalLine(this));
    layout->addWidget(m_interfaceLabel);
    layout->addWidget(HorizontalLine(this));
    layout->addLayout(bottom);
}

QString CAboutDlg::InterfaceText(const std::vector<CUsbDevice*>& devices)
{
    // An empty list shows the no-device text between the blank lines, since InterfaceLines then
    // adds nothing.
    QString text = QStringLiteral("\n\n");
    if (devices.empty())
        text += GetText(kTextNoDevice);
    return text + InterfaceLines(devices, QStringLiteral("- Device #%1 : %2\n")) + QStringLiteral("\n\n");
}

QString CAboutDlg::InterfaceLines(const std::vector<CUsbDevice*>& devices, const QString& lineFormat)
{
    QString text;
    // Example: an open device, then one not open but not responding, then one that is neither. The
    // lines are "- Device #1 : <shown model name>" and "- Device #2 : <not-responding text>"; the
    // third gets no line though it holds number 3.
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const CUsbDevice* device = devices[i];
        // arg fills the lowest placeholder, %1, and leaves %2 for the per-device text.
        const QString line = lineFormat.arg(i + 1);
        if (device->IsOpen())
            text += line.arg(ShownInterfaceName(device->ModelName()));
        else if (device->m_notResponding)
            text += line.arg(GetText(kTextNotResponding));
    }
    return text;
}

void CAboutDlg::OnWebSite()
{
    // Without a browser nothing opens; there is nothing to tell the user.
    QDesktopServices::openUrl(QUrl(QStringLiteral("http://%1").arg(QLatin1String(kWebSite))));
}

// The about box of the main window's help menu: product name and version,
// the interfaces connected right now with their model names, the maker's
// notice and a link to the maker's web site.
#pragma once

#include <QDialog>

#include <vector>

class CUsbDevice;
class QLabel;

class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char* kProductName = "Quillon 512";
    static constexpr const char* kWebSite = "www.orvane.example";

    // Lists the main window's interfaces.
    explicit CAboutDlg(QWidget* parent = nullptr);
    CAboutDlg(const std::vector<CUsbDevice*>& devices, QWidget* parent = nullptr);

    // The interface lines as the box shows them.
    static QString InterfaceText(const std::vector<CUsbDevice*>& devices);
    // One line per interface that opened (its shown model name) or is kept
    // not responding, numbered by its place in the list, so an interface
    // without a line still counts; lineFormat holds %1 (number) and %2.
    static QString InterfaceLines(const std::vector<CUsbDevice*>& devices, const QString& lineFormat);

    QLabel* InterfaceLabel() const { return m_interfaceLabel; }
    QLabel* NoticeLabel() const { return m_noticeLabel; }

public slots:
    void OnWebSite();

private:
    QLabel* m_interfaceLabel = nullptr;
    QLabel* m_noticeLabel = nullptr;
};

// The stand-alone window as the main window holds it: the page that programs
// an interface's memory so that it plays the show without a computer, in a
// scroll area. The main window makes it its central widget while the
// stand-alone mode is open. Sa = stand-alone.
#pragma once

#include <QWidget>

class CDeviceManager;
class CStandAloneWnd;

class CScrollSaWnd : public QWidget
{
    Q_OBJECT

public:
    // mainWindow is not used: the main window takes the container as its centre.
    CScrollSaWnd(CDeviceManager* devices, QWidget* mainWindow);
    ~CScrollSaWnd() override;

    CStandAloneWnd* Page() const { return m_page; }

private:
    CStandAloneWnd* m_page;   // owned through the parent chain
};

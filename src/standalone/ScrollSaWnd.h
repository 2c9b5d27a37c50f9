// The stand-alone window: programs an interface's memory so that it plays the
// show without a computer. The main window makes it its central widget while
// the stand-alone mode is open; for now it only says so, its editors come
// with stand-alone programming. Sa = stand-alone.
#pragma once

#include <QScrollArea>

class CDeviceManager;

class CScrollSaWnd : public QScrollArea
{
    Q_OBJECT

public:
    CScrollSaWnd(CDeviceManager* devices, QWidget* mainWindow);
    ~CScrollSaWnd() override;

private:
    CDeviceManager* m_devices;   // the main window's
};

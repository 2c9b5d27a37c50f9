// Opens the stand-alone page as the main window shows it, at a size that
// shows every control; shared by the page's tests.
#pragma once

#include "ScrollSaWnd.h"

#include <QCoreApplication>

#include <memory>

inline std::unique_ptr<CScrollSaWnd> OpenStandAlonePage(CDeviceManager& manager)
{
    auto window = std::make_unique<CScrollSaWnd>(&manager, nullptr);
    window->resize(1280, 900);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

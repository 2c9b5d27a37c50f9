#include "ScrollSaWnd.h"

#include "TextList.h"

#include <QLabel>

namespace {
constexpr int kTextStandAlone = 189;   // "Stand alone mode"
}

CScrollSaWnd::CScrollSaWnd(CDeviceManager* devices, QWidget* mainWindow)
    : QScrollArea(mainWindow), m_devices(devices)
{
    auto* caption = new QLabel(GetText(kTextStandAlone));
    caption->setAlignment(Qt::AlignCenter);
    setWidget(caption);
    setWidgetResizable(true);
}

CScrollSaWnd::~CScrollSaWnd() = default;

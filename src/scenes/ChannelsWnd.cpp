#include "ChannelsWnd.h"

namespace {
constexpr int kChannelsText = 33;   // "Channels"
}

CChannelsWnd::CChannelsWnd(QWidget* parent) : CListPanel(kChannelsText, parent)
{
    setObjectName(QStringLiteral("channelsWnd"));
}

CChannelsWnd::~CChannelsWnd() = default;

#include "PresetsWnd.h"

namespace {
constexpr int kPresetsText = 35;   // "Presets"
}

CPresetsWnd::CPresetsWnd(QWidget* parent) : CListPanel(kPresetsText, parent)
{
    setObjectName(QStringLiteral("presetsWnd"));
}

CPresetsWnd::~CPresetsWnd() = default;

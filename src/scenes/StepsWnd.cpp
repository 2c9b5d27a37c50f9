#include "StepsWnd.h"

namespace {
constexpr int kStepsText = 28;   // "Steps"
}

CStepsWnd::CStepsWnd(bool program, QWidget* parent) : CListPanel(kStepsText, parent), m_program(program)
{
    setObjectName(program ? QStringLiteral("programStepsWnd") : QStringLiteral("sceneStepsWnd"));
}

CStepsWnd::~CStepsWnd() = default;

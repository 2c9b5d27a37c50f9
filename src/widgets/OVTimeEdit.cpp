/*
 * Builds minute, second and millisecond boxes in a row and reports every change as one QTime with
 * the hour at zero. A millisecond edit is reported cut down to a multiple of kQuantumMs at once.
 * The box itself is snapped to that multiple only when editing finishes.
 */
#include "OVTimeEdit.h"

#include "TimeBoxes.h"

#include <QHBoxLayout>
#include <QSpinBox>

namespace {

constexpr int kQuantumMs = 40;
constexpr int kLongMinutes = 43;   // with the range flag
// 960 is the largest multiple of 40 below 1000.
constexpr int kMaxMs = 960;

int ToQuantum(int ms)
{
    // Truncates and never rounds up: 75 gives 40 and 999 gives 960.
    return (ms / kQuantumMs) * kQuantumMs;
}

} // namespace

COVTimeEdit::COVTimeEdit(QWidget* parent, bool range) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_minutes = AddTimeBox(row, range ? kLongMinutes : 59, 1, QStringLiteral(" m"));
    m_seconds = AddTimeBox(row, 59, 1, QStringLiteral(" s"));
    m_milliseconds = AddTimeBox(row, kMaxMs, kQuantumMs, QString());
    connect(m_minutes, QOverload<int>::of(&QSpinBox::valueChanged), this, &COVTimeEdit::OnEditMinChanged);
    connect(m_seconds, QOverload<int>::of(&QSpinBox::valueChanged), this, &COVTimeEdit::OnEditSecChanged);
    connect(m_milliseconds, QOverload<int>::of(&QSpinBox::valueChanged), this, &COVTimeEdit::OnEditMsChanged);
    connect(m_milliseconds, &QSpinBox::editingFinished, this, &COVTimeEdit::OnEditMsFinished);
}

COVTimeEdit::~COVTimeEdit() = default;

void COVTimeEdit::SetTime(const QTime& t)
{
    ShowInRange(m_minutes, t.minute());
    ShowInRange(m_seconds, t.second());
    ShowInRange(m_milliseconds, t.msec());
}

QTime COVTimeEdit::GetTime() const
{
    // Reads the millisecond box as it stands, so while a typed 75 is still in the box this returns
    // 75 ms, though timeChanged reported 40.
    return QTime(0, m_minutes->value(), m_seconds->value(), m_milliseconds->value());
}

void COVTimeEdit::OnEditMinChanged(int v)
{
    Q_UNUSED(v)
    emit timeChanged(GetTime());
}

void COVTimeEdit::OnEditSecChanged(int v)
{
    Q_UNUSED(v)
    emit timeChanged(GetTime());
}

void COVTimeEdit::OnEditMsChanged(int v)
{
    emit timeChanged(QTime(0, m_minutes->value(), m_seconds->value(), ToQuantum(v)));
}

void COVTimeEdit::OnEditMsFinished()
{
    // If the snapped value differs, setValue fires valueChanged and OnEditMsChanged reports the
    // same quantum once more.
    m_milliseconds->setValue(ToQuantum(m_milliseconds->value()));
}

/*
 * Builds an hour box and a minute box in a margin-free row and turns a change in either into one
 * timeChanged that carries both. SetTime feeds the boxes one after the other, so its first report
 * may pair the new hour with the old minute.
 */
#include "OVHourEdit.h"

#include "TimeBoxes.h"

#include <QHBoxLayout>
#include <QSpinBox>

COVHourEdit::COVHourEdit(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // 23 and 59 are the largest hour and minute a QTime accepts, so GetTime builds a valid time.
    m_hours = AddTimeBox(row, 23, 1, QStringLiteral(" h"));
    m_minutes = AddTimeBox(row, 59, 1, QStringLiteral(" m"));
    connect(m_hours, QOverload<int>::of(&QSpinBox::valueChanged), this, &COVHourEdit::OnEditHourChanged);
    connect(m_minutes, QOverload<int>::of(&QSpinBox::valueChanged), this, &COVHourEdit::OnEditMinChanged);
}

COVHourEdit::~COVHourEdit() = default;

void COVHourEdit::SetTime(const QTime& t)
{
    ShowInRange(m_hours, t.hour());
    ShowInRange(m_minutes, t.minute());
}

QTime COVHourEdit::GetTime() const
{
    // Seconds and milliseconds are always zero.
    return QTime(m_hours->value(), m_minutes->value(), 0, 0);
}

void COVHourEdit::OnEditHourChanged(int v)
{
    Q_UNUSED(v)
    emit timeChanged(GetTime());
}

void COVHourEdit::OnEditMinChanged(int v)
{
    Q_UNUSED(v)
    emit timeChanged(GetTime());
}

/*
 * Creates the time editors' spin boxes, each parented to its row's widget and added to that row,
 * and sets a box's value after clamping it into the box's range.
 */
#include "TimeBoxes.h"

#include <QHBoxLayout>
#include <QSpinBox>

namespace {

constexpr int kBoxMaxHeight = 18;

} // namespace

QSpinBox* AddTimeBox(QHBoxLayout* row, int max, int step, const QString& suffix)
{
    auto* box = new QSpinBox(row->parentWidget());
    box->setRange(0, max);
    box->setSingleStep(step);
    box->setWrapping(true);
    box->setSuffix(suffix);
    box->setMaximumHeight(kBoxMaxHeight);
    row->addWidget(box);
    return box;
}

void ShowInRange(QSpinBox* box, int v)
{
    box->setValue(qBound(box->minimum(), v, box->maximum()));
}

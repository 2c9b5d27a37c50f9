// The spin boxes of the time editors: from 0, wrapping, at most 18 px high.
#pragma once

#include <QString>

class QHBoxLayout;
class QSpinBox;

// A box of 0 to max in the given step and suffix, added to the row and
// parented to the row's widget.
QSpinBox* AddTimeBox(QHBoxLayout* row, int max, int step, const QString& suffix);

// Shows v held within the box's range: a wrapping box would otherwise turn a
// value past its end into its start (59 minutes into 0).
void ShowInRange(QSpinBox* box, int v);

// The table of a steps window: one row per step, several rows selectable,
// row numbers shown; scene and program steps differ in their row colour.
#pragma once

#include <QTableWidget>

class CStepsTableWnd : public QTableWidget
{
    Q_OBJECT

public:
    CStepsTableWnd(bool program, QWidget* parent);
    ~CStepsTableWnd() override;
};

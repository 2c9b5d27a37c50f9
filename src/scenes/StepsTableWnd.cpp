/*
 * Builds a three-column steps table with 20 px rows, at least 100 px per column and 210 px by
 * default, and whole rows selected. The last column stretches to the table's edge. Alternate rows
 * are tinted green for programs and blue for scenes, in every colour group.
 */
#include "StepsTableWnd.h"

#include <QHeaderView>

namespace {
constexpr int kRowHeight = 20;
}

CStepsTableWnd::CStepsTableWnd(bool program, QWidget* parent) : QTableWidget(0, 3, parent)
{
    setAlternatingRowColors(true);
    const QColor alternate = program ? QColor(180, 255, 180) : QColor(180, 180, 255);
    QPalette colors = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colors.setColor(group, QPalette::AlternateBase, alternate);
    setPalette(colors);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setMinimumSectionSize(100);
    horizontalHeader()->setDefaultSectionSize(210);
}

CStepsTableWnd::~CStepsTableWnd() = default;

// Zooms the fixtures window out step by step, as its zoom-out button does,
// until its scroll area shows the whole plan: the view the wall's whole-plan
// benchmark and measurement run in.
#pragma once

#include "FixturesView.h"
#include "FixturesWnd.h"

#include <QCoreApplication>
#include <QScrollArea>

// False when eight steps do not bring the whole plan in sight.
inline bool ZoomOutToWholePlan(CFixturesWnd& wnd)
{
    auto* scroll = wnd.findChild<QScrollArea*>();
    const CFixturesView* view = wnd.GetView();
    for (int step = 0; step <= 8; ++step) {
        QCoreApplication::processEvents();
        if (scroll && scroll->viewport()->rect().contains(QRect(QPoint(0, 0), view->size())))
            return true;
        if (step < 8)
            wnd.ZoomOut();
    }
    return false;
}

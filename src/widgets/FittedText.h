// Texts in fixed-size controls: what does not fit is cut at its end with an
// ellipsis, never in the middle, and the tool tip then holds it whole. Used
// by the fader captions, the preset entries and the fixed-size dialogs.
// Controls whose whole text the user must read or pick (a choice, a date)
// keep their layout's size instead and grow only where the platform's fonts
// need more.
#pragma once

#include <QFontMetrics>
#include <QString>
#include <QWidget>

#include <algorithm>

// Shows text in widget (a label or a button), cut to width pixels of its font.
template <class Widget>
void SetFittedText(Widget* widget, const QString& text, int width)
{
    const QString shown = widget->fontMetrics().elidedText(text, Qt::ElideRight, width);
    widget->setText(shown);
    widget->setToolTip(shown == text ? QString() : text);
}

// The layout's fixed width, or what the control needs to show its text whole.
inline void SetFixedWidthForFonts(QWidget* widget, int width)
{
    widget->setFixedWidth(std::max(width, widget->sizeHint().width()));
}

// The layout's fixed height, or what the contents need (a group's rows).
inline void SetFixedHeightForFonts(QWidget* widget, int height)
{
    widget->setFixedHeight(std::max(height, widget->minimumSizeHint().height()));
}

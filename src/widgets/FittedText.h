// Texts in fixed-size controls: what does not fit is cut at its end with an
// ellipsis, never in the middle, and the tool tip then holds it whole. Used
// by the fader captions, the preset entries and the fixed-size dialogs.
#pragma once

#include <QFontMetrics>
#include <QString>

// Shows text in widget (a label or a button), cut to width pixels of its font.
template <class Widget>
void SetFittedText(Widget* widget, const QString& text, int width)
{
    const QString shown = widget->fontMetrics().elidedText(text, Qt::ElideRight, width);
    widget->setText(shown);
    widget->setToolTip(shown == text ? QString() : text);
}

// Texts in fixed-size controls: what does not fit is cut at its end with an
// ellipsis, never in the middle, and the tool tip then holds it whole. Used
// by the fader captions and the preset entries. Windows, dialogs and controls
// whose whole text the user must read or pick (a choice, a date, a label)
// start at the size their layout fixes and grow only where this platform's
// fonts or a language's longer texts need more, up to the desktop's room.
#pragma once

#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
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

// A panel's fixed width, or the least its layout needs: its controls grew
// for this platform's fonts.
inline void SetFixedWidthForLayout(QWidget* widget, int width)
{
    widget->setFixedWidth(std::max(width, widget->minimumSizeHint().width()));
}

// The layout's fixed height, or what the contents need (a group's rows).
inline void SetFixedHeightForFonts(QWidget* widget, int height)
{
    widget->setFixedHeight(std::max(height, widget->minimumSizeHint().height()));
}

// Before a window is shown, a control's changed text or size reaches no
// layout by itself: every layout in widget, its children's too, measures
// again.
inline void InvalidateLayouts(QWidget* widget)
{
    // Each control forgets the sizes its layouts keep of it, then each
    // layout its own.
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->updateGeometry();
    for (QLayout* layout : widget->findChildren<QLayout*>())
        layout->invalidate();
    if (widget->layout())
        widget->layout()->invalidate();
}

// A window's or dialog's fixed size, or what its layout needs in either
// direction: its rows, labels and buttons whole, a wrapped text on as many
// lines as it takes at that width. Never more than the desktop's room for
// it (TextWidths.h): where its contents need more they scroll inside it.
// Called again (the language changed), it measures the contents anew.
void SetFixedSizeForFonts(QWidget* widget, int width, int height);

// A tab widget's fixed width, or what its whole row of tabs needs, so that
// the last tab never hides behind scroll arrows. After the tabs are added.
inline void SetFixedTabRowWidthForFonts(QTabWidget* tabs, int width)
{
    tabs->setFixedWidth(std::max(width, tabs->tabBar()->sizeHint().width()));
}

// An edit at least wide enough to show text whole, where the text is the
// language's own (a default to type over) or of a known widest form.
inline void SetMinimumWidthForText(QLineEdit* edit, const QString& text)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    const QSize contents(edit->fontMetrics().horizontalAdvance(text) + 8, edit->fontMetrics().height());
    edit->setMinimumWidth(edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width());
}

// A spin box's fixed width, or what its widest value needs beside its
// arrows (its size hint keeps more room than that).
inline void SetFixedSpinBoxWidthForFonts(QSpinBox* box, int width)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.frame = box->hasFrame();
    option.buttonSymbols = box->buttonSymbols();
    option.rect = QRect(0, 0, width, box->sizeHint().height());
    const int field = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box).width();
    int text = 0;
    for (int value : {box->minimum(), box->maximum()})
        text = std::max(text, box->fontMetrics().horizontalAdvance(box->prefix() + box->locale().toString(value)
                                                                   + box->suffix()));
    // The edit keeps 2 px at each side of its text.
    box->setFixedWidth(std::max(width, text + 4 + width - field));
}

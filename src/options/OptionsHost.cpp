#include "OptionsHost.h"

#include "TextList.h"

#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

COptionsHost::COptionsHost()
{
    Q_INIT_RESOURCE(options_images);
}

COptionsHost::~COptionsHost() = default;

void SetGroupMargins(QLayout* layout)
{
    layout->setContentsMargins(6, 2, 6, 6);
}

QString LabelText(int textId)
{
    return GetText(textId) + QStringLiteral(" :");
}

void FitWidthTo(QLineEdit* edit, const QString& text)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    const QSize contents(edit->fontMetrics().horizontalAdvance(text) + 8, edit->fontMetrics().height());
    edit->setMinimumWidth(edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width());
}

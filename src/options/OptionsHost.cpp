/*
 * Registers the options pictures when a host is built, and gives pages their group margins and
 * label texts.
 */
#include "OptionsHost.h"

#include "TextList.h"

#include <QLayout>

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

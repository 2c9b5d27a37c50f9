/*
 * Picks a preset's picture in a fixed order: the undefined picture for no preset, then the
 * profile's non-null picture, then the preset's existing icon file, then an Undef.png under
 * System/Presets, and last a picture compiled into the resources.
 */
#include "ChannelPictures.h"

#include "Channel.h"
#include "ControlLook.h"
#include "Preset.h"
#include "Profile.h"
#include "UserPicture.h"

#include <QFileInfo>

static void RegisterChannelPictures()
{
    Q_INIT_RESOURCE(channels_images);
}

namespace {

const QPixmap& BuiltIn(const QString& name)
{
    // A function-local static registers the resources once, on the first built-in lookup.
    static const bool registered = (RegisterChannelPictures(), true);
    Q_UNUSED(registered)
    return ControlPicture(QStringLiteral(":/Orvane/Images/Presets/") + name);
}

} // namespace

QPixmap PresetPixmap(const CProfile* profile, const CChannel* channel, const CPreset* preset)
{
    if (!preset)
        return BuiltIn(QStringLiteral("Undef.png"));
    if (profile)
        if (const QPixmap* picture = profile->GetPresetPixmap(channel, preset))
            if (!picture->isNull())
                return *picture;
    if (!preset->m_icon.isEmpty() && QFileInfo::exists(preset->m_icon))
        return QPixmap::fromImage(ReadUserPicture(preset->m_icon).image);
    const QString undefined = QStringLiteral("System/Presets/Undef.png");
    if (QFileInfo::exists(undefined))
        return QPixmap(undefined);
    // Only an icon path ending in "/Dimmer.png" gets the built-in dimmer picture; any other path,
    // empty included, gets the undefined one.
    return BuiltIn(preset->m_icon.endsWith(QStringLiteral("/Dimmer.png")) ? QStringLiteral("Dimmer.png")
                                                                          : QStringLiteral("Undef.png"));
}

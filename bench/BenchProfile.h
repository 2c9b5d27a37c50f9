// Profiles for the benchmark shows: one mode of the given channels, linked
// and analysed, owned by the project. Dimmer channels get a full Dimmer preset.
#pragma once

#include "Channel.h"
#include "ChannelTypes.h"
#include "Profile.h"
#include "Project.h"

#include <memory>
#include <vector>

struct ChannelSpec
{
    int type;
    int partner16 = -1;
    bool lsb = false;
};

inline CProfile* MakeProfile(CProject& project, const std::vector<ChannelSpec>& channels)
{
    auto* profile = new CProfile;
    CMode& mode = *profile->m_modes.front();
    for (const ChannelSpec& def : channels) {
        auto channel = std::make_unique<CChannel>();
        channel->m_type = def.type;
        channel->m_name = QStringLiteral("Channel %1").arg(mode.m_channels.size() + 1);
        channel->m_partner16Index = def.partner16;
        channel->m_msb = def.partner16 >= 0 && !def.lsb;
        channel->m_lsb = def.lsb;
        if (def.type == ChannelType::Dimmer)
            channel->AddDimmerPreset(0, 255, true);
        mode.m_channels.push_back(std::move(channel));
    }
    profile->Relink();
    project.m_profiles.append(profile);
    return profile;
}

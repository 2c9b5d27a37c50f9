// Which channels of a fixture one curve row drives: a pan or tilt row every
// pan or tilt channel of the profile (with its fine channel), a colour row
// the same member of every per-beam colour group, any other row its own
// channel (with its fine channel). The curve editor's preview and level
// restore walk it on the tick, so it visits without building a list.
#pragma once

#include "Channel.h"
#include "ChannelTypes.h"
#include "Fixture.h"
#include "Profile.h"

// visit(const CChannel* coarse, const CChannel* fine): fine may be null.
template <class Visit>
void ForEachCurveChannel(const CFixture& fixture, const CChannel& row, Visit visit)
{
    const CProfile* profile = fixture.m_profile;
    const int type = row.m_type;
    if (profile && (type == ChannelType::Pan || type == ChannelType::Tilt)) {
        for (int i = 0; i < profile->GetChannelCount(); ++i) {
            const CChannel* c = profile->GetChannel(i);
            if (c && c->m_type == type && !c->m_lsb)
                visit(c, c->m_msb ? c->m_partner16 : nullptr);
        }
        return;
    }
    if (profile && type >= ChannelType::Red && type <= ChannelType::White) {
        const CColorGroups& groups = profile->GetColorGroups(false);
        const QList<CChannel*>* member = nullptr;
        switch (type) {
        case ChannelType::Red:
        case ChannelType::Cyan: member = &groups.m_red; break;
        case ChannelType::Green:
        case ChannelType::Magenta: member = &groups.m_green; break;
        case ChannelType::Blue:
        case ChannelType::Yellow: member = &groups.m_blue; break;
        default: member = &groups.m_white; break;
        }
        for (const CChannel* c : *member)
            if (c)
                visit(c, nullptr);
        return;
    }
    visit(&row, row.m_msb ? row.m_partner16 : nullptr);
}

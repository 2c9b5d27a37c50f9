#include "RecordingProjectHost.h"

bool RecordingProjectHost::ReadViewParams(CViewParams& params) const
{
    m_calls << QStringLiteral("ReadViewParams");
    if (!m_hasView)
        return false;
    params = m_viewParams;
    return true;
}

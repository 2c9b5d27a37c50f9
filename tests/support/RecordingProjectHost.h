// A project host for tests: it records every call the document makes into the
// main window and answers with what the test set up (a 2D view or none).
#pragma once

#include "ProjectHost.h"

#include <QStringList>

class RecordingProjectHost : public CProjectHost
{
public:
    bool ReadViewParams(CViewParams& params) const override;

    bool m_hasView = false;              // the fixtures window has a 2D view
    CViewParams m_viewParams;            // what that view reports
    mutable QStringList m_calls;         // one entry per call, by name
};

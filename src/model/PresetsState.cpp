#include "PresetsState.h"

CPresetsState::CPresetsState()
{
    ResetModes();
}

void CPresetsState::ResetModes()
{
    for (int& mode : m_modes)
        mode = 1;
}

/*
 * Stores the generator pointer; the base preview tick does nothing.
 */
#include "EffectWnd.h"

CEffectWnd::CEffectWnd(EffectGenerator* generator, QWidget* parent)
    : QWidget(parent), m_generator(generator)
{
}

void CEffectWnd::UpdateFromEffect(int)
{
}

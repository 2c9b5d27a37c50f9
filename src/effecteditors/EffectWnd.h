// Base of every effect editor: holds the generator the editor renders
// through. The main window calls the open editor's preview tick on every
// 25 ms tick in place of advancing playback.
#pragma once

#include <QWidget>

class EffectGenerator;

class CEffectWnd : public QWidget
{
    Q_OBJECT

public:
    CEffectWnd(EffectGenerator* generator, QWidget* parent = nullptr);

    // Preview tick with the elapsed milliseconds; nothing in the base.
    virtual void UpdateFromEffect(int elapsedMs);
    // True when the generator's tables no longer match the record and must be
    // regenerated before steps are written (the pan/tilt editor's path).
    virtual bool NeedsRegeneration() const { return false; }
    EffectGenerator* GetGenerator() const { return m_generator; }

protected:
    EffectGenerator* m_generator = nullptr;   // the effects window's, not owned
};

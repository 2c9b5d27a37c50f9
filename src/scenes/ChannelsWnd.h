// The Channels tab: one fader per DMX channel of one universe, 512 side by
// side in a horizontally scrolling strip, with the universe selector at its
// right. The faders are built once; a universe switch or a patch change only
// rebinds them to the patched fixtures.
#pragma once

#include "ListPanel.h"

#include <QColor>
#include <array>
#include <vector>

class CDmxSliderCtrl;
class COVScrollArea;
class CSelUnivScrollArea;

class CDmxChannelsWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFaders = 512;
    // Colour pairs (light, dark) of the fixtures shown, alternating A, B, A...
    static const QColor kPairALight;
    static const QColor kPairADark;
    static const QColor kPairBLight;
    static const QColor kPairBDark;

    CDmxChannelsWnd(int universe, QWidget* parent = nullptr);
    ~CDmxChannelsWnd() override;

    int Universe() const { return m_universe; }
    // Gives every fader and preset strip the universe; binds nothing yet.
    void SetUniverse(int universe);
    CDmxSliderCtrl* Fader(int channel) const { return m_faders[size_t(channel)]; }

    // Rebinds every fader to the patch of the shown universe.
    void UpdateFixtures();
    // Shows the document's computed levels without writing anything back.
    void UpdateValues();
    // Toggles from the current program's activation flags (programs tab only).
    void UpdateModes();
    void ShowModeCtrls();
    void HideModeCtrls();
    bool ModeCtrlsShown() const { return m_modesShown; }

private:
    int m_universe = 0;
    bool m_modesShown = false;   // the programs tab is current
    std::array<CDmxSliderCtrl*, kFaders> m_faders{};   // children
};

class CChannelsWnd : public CListPanel
{
    Q_OBJECT

public:
    static constexpr int kMinimumHeight = 260;

    explicit CChannelsWnd(QWidget* parent);
    ~CChannelsWnd() override;

    CDmxChannelsWnd* Strip() const { return m_strip; }
    CSelUnivScrollArea* UniverseSelector() const { return m_selector; }
    COVScrollArea* ScrollArea() const { return m_scrollArea; }

    // The programs tab is current: the activation toggles show and follow
    // the program being edited.
    void SetProgramMode(bool program);
    bool IsProgramMode() const { return m_strip->ModeCtrlsShown(); }

    int GetScrollPos() const;
    void SetScrollPos(int pos);

    // Rebinds when the patch changed since the last look, then shows the
    // levels and, on the programs tab, the activation.
    void Refresh() override;
    void Retranslate() override {}
    void Lock(bool) override {}

public slots:
    void OnUniverseChanged(int universe);

private:
    // True when the patch differs from the one the faders were bound to.
    bool PatchChanged();

    COVScrollArea* m_scrollArea = nullptr;      // children
    CDmxChannelsWnd* m_strip = nullptr;
    CSelUnivScrollArea* m_selector = nullptr;
    std::vector<quintptr> m_boundPatch;         // what the faders were bound to
    std::vector<quintptr> m_patchScratch;       // reused for the comparison
};

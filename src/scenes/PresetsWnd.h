// The presets panel of the main window's lower area: the selected fixtures
// edited by function (colour, pan/tilt, dimmer, each plain and master, or the
// preset channels of a common profile). The main window switches it between
// scene and program mode and refreshes it.
#pragma once

#include "ListPanel.h"

#include <QList>
#include <QString>

#include <memory>

class CChannel;
class CColorPresetCtrl;
class CDimmerPresetWnd;
class CFixture;
class CPanTiltWnd;
class CProfile;
class CSelPresetsWnd;
class COVScrollArea;
class QHBoxLayout;

// Copy of the capability part of the document's presets state.
struct CPresetsFlags
{
    enum {
        kColor, kMasterColor, kPanTilt, kMasterPanTilt, kPresetChannels,
        kSubtractive, kWhite, kFine, kDimmer, kMasterDimmer, kCount
    };
    quint8 m_flags[kCount] = {};
    const CFixture* m_fixture = nullptr;
    const CProfile* m_profile = nullptr;
    // Kept apart: the profile may be gone by the next comparison.
    QString m_libraryPath;
    int m_mode = -1;

    bool operator==(const CPresetsFlags& other) const;
    // Any control to show.
    bool HasControls() const;
};

class CDmxPresetsWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CDmxPresetsWnd(QWidget* parent = nullptr);
    ~CDmxPresetsWnd() override;

    // The controls in the row, left to right.
    QList<QWidget*> RowWidgets() const;
    CColorPresetCtrl* ColorCtrl(bool master) const { return master ? m_masterColor : m_color; }
    CPanTiltWnd* PanTiltCtrl(bool master) const { return master ? m_masterPanTilt : m_panTilt; }
    CDimmerPresetWnd* DimmerCtrl(bool master) const { return master ? m_masterDimmer : m_dimmer; }
    CSelPresetsWnd* CurrentPresets() const;
    int CachedPanels() const { return m_cache.size(); }

    void Clear();
    void Rebuild(const CPresetsFlags& state);
    void DeleteCache();
    void UpdateValues(const CPresetsFlags& state);
    void UpdateModes();
    void ShowModeCtrls();
    void HideModeCtrls();
    bool FocusByKey(int key, const CPresetsFlags& state);
    void Retranslate();

    // The effects window's own colour and pan/tilt controls.
    void AddColorCtrl();
    void RemoveColorCtrl();
    void ShowPanTiltCtrl();
    void HidePanTiltCtrl();

public slots:
    void OnColorChanged(uchar r, uchar g, uchar b, uchar w);
    void OnMasterColorChanged(uchar r, uchar g, uchar b, uchar w);
    void OnPanTiltChanged(uchar pan, uchar tilt, uchar panFine, uchar tiltFine);
    void OnMasterPanTiltChanged(uchar pan, uchar tilt, uchar panFine, uchar tiltFine);
    void OnColorModeChanged(int component, bool on);
    void OnMasterColorModeChanged(int component, bool on);
    void OnPanTiltModeChanged(int axis, bool on);
    void OnMasterPanTiltModeChanged(int axis, bool on);

private:
    void AddDimmers(const CPresetsFlags& state);
    void AddPanTilts(const CPresetsFlags& state);
    void AddColors(const CPresetsFlags& state);
    CColorPresetCtrl* MakeColor(bool subtractive, bool white, bool master);
    CPanTiltWnd* MakePanTilt(bool fine, bool master);
    void Insert(int at, QWidget* control);
    void TakeOut(QWidget*& control);
    void SetModeCtrlsVisible(bool visible);

    QHBoxLayout* m_row = nullptr;
    std::unique_ptr<CChannel> m_dimmerChannel;
    std::unique_ptr<CChannel> m_masterDimmerChannel;
    CColorPresetCtrl* m_color = nullptr;          // children, null when absent
    CColorPresetCtrl* m_masterColor = nullptr;
    CPanTiltWnd* m_panTilt = nullptr;
    CPanTiltWnd* m_masterPanTilt = nullptr;
    CDimmerPresetWnd* m_dimmer = nullptr;
    CDimmerPresetWnd* m_masterDimmer = nullptr;
    bool m_shown[6] = {};
    QList<CSelPresetsWnd*> m_cache;               // children, one per profile and mode
    QList<const CProfile*> m_cacheProfiles;       // what each was built from; compared, never read
    int m_current = -1;
    bool m_modeCtrlsVisible = false;
};

class CPresetsWnd : public CListPanel
{
    Q_OBJECT

public:
    explicit CPresetsWnd(QWidget* parent);
    ~CPresetsWnd() override;

    // Scene mode hides the activation toggles, program mode shows them.
    void SetProgramMode(bool program);
    bool IsProgramMode() const { return m_programMode; }

    void UpdatePresets();
    void Reset();
    void UpdateValues();
    void UpdateModes();
    int GetScrollPos() const;
    void SetScrollPos(int pos);
    void Refresh() override;
    void Retranslate() override;

    CDmxPresetsWnd* DmxPresets() const { return m_dmx; }

    // Keys from the main window while the Presets tab is current.
    Q_INVOKABLE bool HandleKey(int key, bool ctrl);

private:
    bool m_programMode = false;
    bool m_refreshing = false;
    CPresetsFlags m_state;
    COVScrollArea* m_scroll = nullptr;
    CDmxPresetsWnd* m_dmx = nullptr;
};

// The preset selection panels of the presets panel: one entry per preset
// channel of the selected fixtures' profile (its name, a column of preset
// pictures, a value fader, coarse and fine for a 16-bit channel, and the
// program activation toggle), a single entry for all dimmers of a fixture,
// and the row of entries built for one profile and mode.
#pragma once

#include <QList>
#include <QListWidget>
#include <QString>
#include <QWidget>

#include <memory>

class CChannel;
class CFixture;
class CPreset;
class CPresetModeCtrl;
class CProfile;
class CSliderCtrl;
class QLabel;

// The picture column of an entry.
class CSelPresetsList : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 53;

    explicit CSelPresetsList(QWidget* parent = nullptr);
    ~CSelPresetsList() override;
};

class CSelPresetWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidthWithPresets = 113;
    static constexpr int kWidthWithoutPresets = 60;

    // profile null: the pictures come from the presets' own icon files.
    CSelPresetWnd(CChannel* channel, CProfile* profile, bool master, QWidget* parent = nullptr);
    ~CSelPresetWnd() override;

    CChannel* Channel() const { return m_channel; }
    bool IsMaster() const { return m_master; }
    CSelPresetsList* PresetList() const { return m_list; }
    CSliderCtrl* ValueFader() const { return m_fader; }
    CSliderCtrl* FineFader() const { return m_fineFader; }
    CPresetModeCtrl* ModeCtrl() const { return m_modeCtrl; }
    QListWidgetItem* CurrentItem() const { return m_current; }
    // The list row showing preset index i (the first preset sits at the bottom).
    QListWidgetItem* ItemOfPreset(int i) const;
    void ShowModeCtrl(bool show);
    void FocusFader();

public slots:
    virtual void OnPresetChanged(QListWidgetItem* item);
    virtual void OnPresetValueChanged(int v);
    virtual void OnPresetMValueChanged(int v);
    virtual void OnActivModeChanged(bool on);

public:
    // Shows the fixture's levels; writes nothing.
    virtual void UpdateValue(CFixture* fixture);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A preset was picked in the list: range and value follow it.
    virtual void ChoosePreset(const CPreset* preset);
    // Clears the chosen preset and sets both faders to 0 over 0..255.
    void ClearChoice();
    void SetRange(int start, int end);
    void SetFaderValue(CSliderCtrl* fader, int v);
    void LightToggle();
    int PresetCount() const;
    quint8 LevelOf(const CFixture* fixture, const CChannel* channel) const;

    CSelPresetsList* m_list = nullptr;       // children
    CSliderCtrl* m_fader = nullptr;
    CSliderCtrl* m_fineFader = nullptr;      // 16-bit channels only
    CPresetModeCtrl* m_modeCtrl = nullptr;
    QLabel* m_nameLabel = nullptr;
    QListWidgetItem* m_current = nullptr;
    bool m_silent = false;
    bool m_master = false;
    CChannel* m_channel = nullptr;           // not owned
};

// One entry for all dimmer channels of a fixture of one kind (per-beam or
// fixture-wide) that share a preset layout: its fader spans 0..255 and the
// document scales the level into each dimmer's range.
class CDimmerPresetWnd : public CSelPresetWnd
{
    Q_OBJECT

public:
    CDimmerPresetWnd(CChannel* channel, const QList<CChannel*>& dimmers, bool master, QWidget* parent = nullptr);
    ~CDimmerPresetWnd() override;

    void SetDimmer(CChannel* channel, CPreset* preset);
    CPreset* DimmerPreset() const { return m_dimmerPreset; }

    void OnPresetValueChanged(int v) override;
    void OnPresetMValueChanged(int v) override;
    void UpdateValue(CFixture* fixture) override;

    // What the fader shows for a dimmer level over the preset range
    // start..end: the level scaled to 0..255, held at 0 below the range and
    // at 255 above it; 255 for a range of one value.
    static int DisplayLevel(int level, int start, int end);

protected:
    void ChoosePreset(const CPreset* preset) override;

private:
    CPreset* m_dimmerPreset = nullptr;       // not owned
    QList<CChannel*> m_dimmers;              // not owned
};

// The row of entries for the preset channels of one profile in one mode.
class CSelPresetsWnd : public QWidget
{
    Q_OBJECT

public:
    CSelPresetsWnd(CFixture* fixture, QWidget* parent = nullptr);
    ~CSelPresetsWnd() override;

    int ModeIndex() const { return m_mode; }
    const QString& LibraryPath() const { return m_libraryPath; }
    const QList<CSelPresetWnd*>& Entries() const { return m_entries; }

    void UpdateValues(CFixture* fixture);
    void UpdateModes();
    void ShowModeCtrls();
    void HideModeCtrls();
    void FocusType(int channelType);

private:
    void AddDimmerEntries(CProfile* profile, bool master);

    int m_mode = -1;
    QString m_libraryPath;
    std::unique_ptr<CChannel> m_dimmerChannel;   // made when dimmer layouts differ
    QList<CSelPresetWnd*> m_entries;             // children, layout order
};

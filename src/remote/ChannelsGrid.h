// The remote's channels page: 32 channel cells at a time with their level,
// paging through the 512 channels of a universe and through 32 universes.
// It keeps a copy of every level it set or was told; a press on a cell
// opens the level pop-up, whose values the main widget sends.
#pragma once

#include <QRect>
#include <QWidget>

#include <array>

namespace nimbra {

class CChannelSlider;

class ChannelsGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kUniverses = 32;
    static constexpr int kChannels = 512;
    static constexpr int kCells = 32;

    enum Button
    {
        kUniverseDown = 0,
        kUniverseUp = 1,
        kPageBack = 2,
        kPageForward = 3,
        kUniverseBox = 4,
    };

    explicit ChannelsGrid(QWidget* parent = nullptr);

    // A received channel (0-based channel and universe); out of range is ignored.
    void SetChannel(int channel, int universe, int level, bool on);
    // A received universe: levels and on flags of all its channels.
    void SetUniverse(int universe, const quint8* levels, const quint8* on);

    int Universe() const { return m_universe; }
    int FirstChannel() const { return m_firstChannel; }
    int Level(int universe, int channel) const { return m_levels[size_t(universe)][size_t(channel)]; }
    bool IsOn(int universe, int channel) const { return m_on[size_t(universe)][size_t(channel)] != 0; }
    QRect ButtonRect(int button) const;
    QRect Cell(int index) const { return m_cells[size_t(index)]; }
    CChannelSlider* Popup() const { return m_popup; }

signals:
    void mousePressed();

public slots:
    void OnSliderOk(int level);
    void OnSliderOff();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Store(bool on);

    int m_universe = 0;
    int m_firstChannel = 1;
    std::array<std::array<quint8, kChannels>, kUniverses> m_levels{};
    std::array<std::array<quint8, kChannels>, kUniverses> m_on{};
    std::array<QRect, kCells> m_cells;
    CChannelSlider* m_popup;
};

} // namespace nimbra

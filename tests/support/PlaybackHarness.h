// Plays a test show tick by tick the way the main window does (Tick with the
// elapsed milliseconds, then the output stage) and records the computed and
// output levels of chosen channels after every tick, so playback tests read as
// tables of level sequences. Also builds scenes, programs and steps tersely.
#pragma once

#include "TestShow.h"

#include <QList>
#include <QPair>

class CScene;
class CStep;
class CStepFixture;

class PlaybackHarness
{
public:
    explicit PlaybackHarness(TestShow& show);

    // Items appended to the scene or program list, made current.
    CScene* AddScene(const QString& name, int sceneFade = 0, int loops = 0);
    CScene* AddProgram(const QString& name, int sceneFade = 0, int loops = 0);
    // A step appended to the item, its durations updated.
    CStep* AddStep(CScene* item, int fade, int hold);
    // Sets one level in the fixture's record of the step, made on first use;
    // in a program the channel becomes activated.
    CStepFixture* Set(CStep* step, CFixture* fixture, int channel, int level);

    // Channels recorded per tick, in watch order.
    void Watch(int universe, int channel);
    // One main-window tick: Tick(ms), OutputUniverses, then a recorded row.
    void Tick(int ms);
    void Run(int ticks, int ms);
    void ClearRows() { m_rows.clear(); }

    // The recorded sequence of one watched channel.
    QList<int> Computed(int watch = 0) const;
    QList<int> Output(int watch = 0) const;
    // Computed levels of every watched channel in the last row.
    QList<int> LastComputed() const;

    TestShow& show;
    CProject& project;

private:
    struct Row
    {
        QList<int> computed;
        QList<int> output;
    };
    CScene* Owner(const CStep* step) const;

    QList<QPair<int, int>> m_watches;
    QList<Row> m_rows;
};

// The stand-alone settings of one interface with memory: how it plays its
// stored show, which project universes fill its two memory universes, and its
// clock. Owned by the interface record; the device manager keeps the universes
// in step with the ports, and the stand-alone page edits the rest.
#pragma once

#include <QDate>
#include <QTime>
#include <QtGlobal>

struct SaDeviceSettings
{
    int m_mode = 0;               // 0 master, 1 slave
    int m_ioConfig = 0;           // 0, 1 or 2; sent only with a second port
    int m_universe1 = -1;         // project universe written as memory universe 1; -1 none
    int m_universe2 = -1;         // the same for memory universe 2
    int m_channelCount1 = 0;      // channels of memory universe 1 per step
    int m_channelCount2 = 0;
    bool m_16bit = false;         // send the 16-bit channel pairs
    bool m_summerTime = false;    // the interface applies summer time
    bool m_mergeInOut = false;    // merge DMX input into the output
    bool m_hasSecondPort = false;
    quint32 m_memoryCapacity = 0; // bytes, as last read
    quint32 m_memoryNeeded = 0;   // bytes, as last computed
    QTime m_clockTime = QTime::currentTime();
    QDate m_clockDate = QDate::currentDate();
};

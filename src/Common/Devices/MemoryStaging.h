// What the stand-alone page stages in the device manager before each memory
// command: the interface's play settings, its clock, the scene header and
// triggers, the step being written, the channel maps and the DMX timing. The
// commands lay these fields out byte by byte; a link reset clears them.
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

struct SaMemoryConfig
{
    quint16 m_channelCount1 = 0;   // channels per step of memory universe 1, as the table holds them
    quint16 m_channelCount2 = 0;
    quint8 m_tableIndex1 = 13;     // index into the interface's channel-count table
    quint8 m_tableIndex2 = 13;
    quint8 m_sceneCount = 0;
    quint8 m_startScene = 1;       // played at power-up
    quint8 m_ioConfig = 0;         // 2 bits, the interface's own meaning
    bool m_merge = false;          // merge DMX input into the output
    bool m_slave = false;          // false = master
    quint8 m_slaveNumber = 0;      // running number of a slave
    bool m_summerTime = false;     // the interface applies summer time
};

struct SaClockCodes
{
    quint16 m_date = 0;            // PackDeviceDate
    quint16 m_time = 0;            // PackDeviceTime
    quint8 m_weekdayBit = 0;       // PackWeekdayBit
};

struct SaSceneHeader
{
    quint8 m_scene = 0;            // also offset 21 of the scene's commands
    quint16 m_fade = 0;            // 40 ms units
    quint8 m_loops = 0;
    quint8 m_jumpTarget = 0;
    quint8 m_jumpFlag = 0;
    quint16 m_stepCount = 0;
    quint16 m_repeatPeriod = 0;    // hour << 8 | minute
    quint8 m_dayMask = 0;          // PackDayMask
    QString m_name;                // sent to Wi-Fi interfaces only
};

struct SaSceneTriggers
{
    quint8 m_button = 0;
    quint8 m_contact = 0;
    quint16 m_dmxInput = 0;        // PackBytePair(channel, level)
    quint8 m_remote = 0;
    quint16 m_startDate = 0;       // date and time codes
    quint16 m_startTime = 0;
    quint16 m_endDate = 0;
    quint16 m_endTime = 0;
};

struct SaStep
{
    quint16 m_number = 0;
    quint16 m_fade = 0;            // 40 ms units
    quint16 m_hold = 0;            // 40 ms units
};

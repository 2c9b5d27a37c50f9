// Every user option of the main program between runs: the record the main
// window holds, reads once at start-up from "OVP.ini" in the program's folder
// and writes back once at exit. Option pages, the live board, the 2D view and
// the recording and stand-alone windows read and change its fields directly.
#pragma once

#include "Trigger.h"

#include <QColor>
#include <QDate>
#include <QLocale>
#include <QPoint>
#include <QString>
#include <array>

constexpr int kLiveTriggerCount = 6;
constexpr int kStoredColorCount = 16;
constexpr int kStoredPositionCount = 10;
constexpr int kEmptyPosition = 32767;     // pan and tilt of an empty pan/tilt slot
constexpr int kSceneColumnCount = 7;
constexpr int kProgramColumnCount = 6;
constexpr int kSummerFirstYear = 2010;
constexpr int kSummerYearCount = 16;      // 2010 to 2025

// Index of a live-board command in AppSettings::LiveTrigger.
enum LiveCommand
{
    kLiveTriggerBlackout = 0,
    kLiveTriggerFullWhite = 1,
    kLiveTriggerNext = 2,
    kLiveTriggerPause = 3,
    kLiveTriggerDimmer = 4,
    kLiveTriggerSpeed = 5,
};

class AppSettings
{
public:
    // folder: where "OVP.ini" lives; empty means the program's directory.
    explicit AppSettings(const QString& folder = QString());
    ~AppSettings();

    // Loads the file over the current values; what the file lacks or garbles
    // keeps its value. Without an accepted Language line the UI language
    // follows systemLocale.
    void Read(const QLocale& systemLocale = QLocale::system());
    // Replaces the file as a whole; false (old file untouched) when it
    // cannot be written, with the reason in *error when given. *notice:
    // what the file replaced could not keep (WriteFileWhole).
    bool Write(QString* error = nullptr, QString* notice = nullptr) const;

    // Last Sunday of March and of October for each year of the table.
    void FillSummerDates();

    QString m_path;                       // the settings file

    bool m_autoWhite = false;             // colour controls set white automatically
    bool m_stayOnTop = false;             // main window stays on top
    bool m_saTriggers = false;            // stand-alone triggers act on the live board
    bool m_reopenLastShow = true;         // open the last project at start-up
    bool m_liveBoardOnTop = true;
    bool m_liveBoardAtStart = false;      // open the live board at start-up
    bool m_liveBoardLocked = false;       // closing the live board asks for the password
    bool m_view2DColors = false;          // 2D view paints the output colours
    bool m_playSteps = false;             // steps shown while playing

    // A network interface chosen by hand (flag) and its IPv4 address text,
    // for the Wi-Fi interfaces, Art-Net and the remote-control server.
    bool m_ownDeviceInterface = false;
    bool m_ownArtNetInterface = false;
    bool m_ownRemoteInterface = false;
    QString m_deviceInterface;
    QString m_artNetInterface;
    QString m_remoteInterface;

    // Live board panels and buttons.
    bool m_liveColor = true;
    bool m_liveBar = true;
    bool m_liveDimmer = true;
    bool m_liveSpeed = true;
    bool m_buttonInfos = true;
    int m_liveButtonSize = 0;             // 0 default, 1 small, 2 big

    int m_universeCount = 4;              // 1 to kMaxUniverses once read
    int m_lastLiveScene = -1;             // scene last started on the live board, -1 none
    int m_panTiltPrecision = 8;           // 1 to 10
    int m_view2DRefresh = 2;              // 2D view refresh every factor x 40 ms, 1 to 4
    QColor m_themeColor{240, 240, 255};
    int m_liveStartMode = 0;              // 0 nothing, 1 first scene, 2 last live scene
    int m_remoteStartMode = 0;            // 0 by hand, 1 at program start, 2 with the live board
    QString m_lastShowPath;
    QString m_liveBoardPassword;

    // Wi-Fi set-up sent to the interfaces.
    bool m_adHoc = true;                  // own ad-hoc network (else join a router)
    QString m_adHocName = QStringLiteral("ssid");
    QString m_adHocKey = QStringLiteral("4719203856");   // 10 hexadecimal characters
    QString m_routerName = QStringLiteral("ssid");
    QString m_routerKey = QStringLiteral("qmr");
    quint8 m_routerSecurity = 1;          // 0 none, 1 WEP, 2 WPA
    quint8 m_wepKeyIndex = 1;             // 1 to 4
    bool m_dhcp = true;
    QString m_address = QStringLiteral("192.168.0.2");
    QString m_mask = QStringLiteral("255.255.255.0");
    QString m_gateway = QStringLiteral("192.168.0.1");

    // DMX recording.
    int m_recordPeriod = 40;              // ms
    bool m_recordIntoFade = true;         // period as fade time (else as hold time)
    bool m_recordOnChange = false;        // start when the DMX levels change
    bool m_recordStopAfterTime = false;
    int m_recordStopTime = 60;            // s, 0 to 600
    bool m_recordStopAfterSteps = false;
    int m_recordStopSteps = 100;          // 0 to 1000

    // Live board background images; modes 0 stretch, 1 adjust, 2 center.
    bool m_sceneImage = false;
    QString m_sceneImagePath;
    int m_sceneImageMode = 0;
    bool m_programImage = false;
    QString m_programImagePath;
    int m_programImageMode = 0;

    std::array<CTrigger, kLiveTriggerCount> LiveTrigger;   // by LiveCommand
    std::array<QColor, kStoredColorCount> m_storedColors;  // from the colour bars
    std::array<QPoint, kStoredPositionCount> m_storedPositions;   // x pan, y tilt
    std::array<bool, kSceneColumnCount> SceneColumnsVisible;
    std::array<bool, kProgramColumnCount> ProgramColumnsVisible;
    std::array<QDate, kSummerYearCount> m_summerStart;     // entry 0 = 2010; may be null
    std::array<QDate, kSummerYearCount> m_summerEnd;
};

// Chooses the UI language from the locale's language; English for those
// without a translation.
void SelectSystemLanguage(const QLocale& locale = QLocale::system());

extern AppSettings* g_settings;   // set by the main window

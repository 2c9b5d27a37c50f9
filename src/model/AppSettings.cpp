/*
 * Reads and writes the program's settings as one text file of Name=value lines, one line per key
 * of a fixed list. Read maps each line's name to a key with FindKey and parses its value into the
 * members. Most lists are split on '|' and the trigger lists on ';'. Each number is held to its
 * range or left as it was. Write builds a value for every key in the same order and forms, so Read
 * takes back what Write puts out. The constructor fixes the file's path and the defaults that Read
 * later overrides, so it must run before Read.
 */
#include "AppSettings.h"

#include "SummerTime.h"

#include "KeyNames.h"
#include "SettingsFile.h"
#include "TextList.h"
#include "Universe.h"

#include <QCoreApplication>
#include <QStringList>
#include <array>
#include <limits>

AppSettings* g_settings = nullptr;

namespace {

constexpr int kLanguageCount = 12;   // UI languages 0 to 11
// Ranges of the numbers the file carries.
constexpr int kMaxPanTiltPosition = 65535;   // a 16-bit pan or tilt
constexpr int kMinPanTiltPrecision = 1;      // pan/tilt panel grid scale (11 - p) / 10
constexpr int kMaxPanTiltPrecision = 10;
constexpr int kMaxView2DRefresh = 4;         // the plan repaints every factor x 40 ms
constexpr int kMinRecordPeriod = 40;         // DMX recording period, ms
constexpr int kMaxRecordPeriod = 60000;
constexpr int kMaxRecordStopTime = 600;      // s
constexpr int kMaxRecordStopSteps = 1000;


// Shared by Read and Write: a date is read back in the form it was written, and an invalid QDate
// writes as an empty text, which ReadDate takes back as an invalid date.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// In the order Write produces them.
enum Key
{
    kThemeColor,
    kLanguage,
    kNbUniverses,
    kWChanAuto,
    kStayOnTop,
    kPlaySteps,
    kSaTriggers,
    kSelectNI,
    kLastShow,
    kPTPrecision,
    k2DView,
    kNetworkConfig,
    kRecordConfig,
    kLiveBoard,
    kLiveOptions,
    kLiveStart,
    kSPSStart,
    kLiveShortCuts,
    kLiveMidiTriggers,
    kLiveDmxTriggers,
    kLiveBack,
    kSceColumns,
    kPrgColumns,
    kClrPresets,
    kPosPresets,
    kSummerDates,
    // Counts the keys and sizes both kKeyNames and Write's values; a new key goes before it, with
    // its name at the same place in kKeyNames.
    kKeyCount
};

// Indexed by Key: the names must stand in the enum's order, since FindKey returns the index it
// matched and Write pairs names and values by the same index.
const char* const kKeyNames[kKeyCount] = {
    "ThemeColor",  "Language",    "NbUniverses",   "WChanAuto",        "StayOnTop",
    "PlaySteps",   "SaTriggers",  "SelectNI",      "LastShow",         "PTPrecision",
    "2DView",      "NetworkConfig", "RecordConfig", "LiveBoard",       "LiveOptions",
    "LiveStart",   "SPSStart",    "LiveShortCuts", "LiveMidiTriggers", "LiveDmxTriggers",
    "LiveBack",    "SceColumns",  "PrgColumns",    "ClrPresets",       "PosPresets",
    "SummerDates",
};

// Linear, exact, case-sensitive search over the names. A name not in the list gives -1, which
// falls to Read's default case, so unknown lines are ignored.
int FindKey(const QString& name)
{
    for (int k = 0; k < kKeyCount; ++k)
        if (name == QLatin1String(kKeyNames[k]))
            return k;
    return -1;
}

bool IsSet(const QString& text)
{
    // Only a text that reads as the number 1 is set: "0", "2", an empty or an unreadable text all
    // give false, since toInt gives 0 for what it cannot read.
    return text.toInt() == 1;
}

// A number held to its field's range where it is read, so nothing past the
// file sees another; text that is no number leaves value as it was.
void ReadBounded(const QString& text, int& value, int low, int high)
{
    // Example: PTPrecision=15 is bounded to 10, PTPrecision=0 to 1, and PTPrecision=x keeps the
    // current value.
    bool ok = false;
    const int v = text.toInt(&ok);
    if (ok)
        value = qBound(low, v, high);
}

// A choice among low..high; any other number leaves value as it was.
void ReadChoice(const QString& text, int& value, int low, int high)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    // Unlike ReadBounded, an out-of-range number is not clamped: 3 read for a field ranged 0..2
    // leaves the old value.
    if (ok && v >= low && v <= high)
        value = v;
}

void ReadChoice(const QString& text, quint8& value, int low, int high)
{
    // Goes through an int so one range test serves both overloads; value changes only to a number
    // within low..high, so the cast back is exact whenever that range fits in a quint8.
    int v = value;
    ReadChoice(text, v, low, high);
    value = quint8(v);
}

void ReadColor(const QString& text, QColor& color)
{
    bool ok = false;
    // Red is in the low byte, green in the next and blue in the third, as ColorForm writes them:
    // 33023 gives red 255, green 128, blue 0. Bits above the third byte are dropped.
    const uint v = uint(text.toInt(&ok));
    if (ok)
        color = QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

// An empty text is the form of an empty date; other unreadable text keeps it.
void ReadDate(const QString& text, QDate& date)
{
    if (text.isEmpty()) {
        date = QDate();
        return;
    }
    // Text that does not match kDateFormat gives an invalid date here, and the stored date is
    // kept.
    const QDate d = QDate::fromString(text, kDateFormat);
    if (d.isValid())
        date = d;
}

// The value's items when there are exactly count of them.
bool SplitFixed(const QString& value, QChar separator, int count, QStringList& items)
{
    // Either exactly count items or the caller takes nothing from the line. An empty value splits
    // into one empty item.
    items = value.split(separator);
    return items.size() == count;
}

// For lists whose last item is free text (a path, a password): separators
// beyond the fixed items belong to that text, so such a text no longer costs
// the whole line.
bool SplitWithTextTail(const QString& value, int count, QStringList& items)
{
    // Example with count 2: "1|/a|b" splits into three items; the items from index 1 are joined
    // back into "/a|b", giving "1" and "/a|b". Fewer items than count fails.
    items = value.split(QLatin1Char('|'));
    if (items.size() < count)
        return false;
    if (items.size() > count) {
        const QString tail = items.mid(count - 1).join(QLatin1Char('|'));
        items = items.mid(0, count - 1);
        items.append(tail);
    }
    return true;
}

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString ColorForm(const QColor& color)
{
    // The inverse of ReadColor: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
    return QString::number(color.red() + 256 * color.green() + 65536 * color.blue());
}

} // namespace

AppSettings::AppSettings(const QString& folder)
{
    // An empty folder puts the file beside the executable.
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    m_path = dir + QStringLiteral("/OVP.ini");
    // Defaults for lists that a file may give only in part: a preset line with fewer items leaves
    // the remaining presets as set here.
    m_storedColors.fill(QColor(Qt::white));
    m_storedPositions.fill(QPoint(kEmptyPosition, kEmptyPosition));
    SceneColumnsVisible.fill(true);
    ProgramColumnsVisible.fill(true);
    FillSummerDates();
}

AppSettings::~AppSettings() = default;

void AppSettings::FillSummerDates()
{
    // Fills every year of the table from LastSundayOf for months 3 and 10; a SummerDates line
    // overrides these year by year in Read.
    for (int i = 0; i < kSummerYearCount; ++i) {
        const int year = kSummerFirstYear + i;
        m_summerStart[size_t(i)] = LastSundayOf(year, 3);
        m_summerEnd[size_t(i)] = LastSundayOf(year, 10);
    }
}

void AppSettings::Read(const QLocale& systemLocale)
{
    // Without a file, only the language is chosen, from the system locale; every other member
    // keeps its default.
    const SettingsFileText file = ReadSettingsFile(m_path);
    if (!file.exists) {
        SelectSystemLanguage(systemLocale);
        return;
    }

    bool languageRead = false;
    QStringList items;
    for (const QString& line : SettingsLines(file.text)) {
        // Lines with no '=', or with nothing before it, are skipped. The value is everything after
        // the first '=', so it may hold '=' itself.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString value = line.mid(eq + 1);
        // For a key seen twice, the later line wins for each field it sets.
        switch (FindKey(line.left(eq))) {
        case kThemeColor:
            ReadColor(value, m_themeColor);
            break;
        case kLanguage: {
            bool ok = false;
            const int language = value.toInt(&ok);
            // A language outside 0..11 counts as unread, so unless another Language line is valid,
            // the system's language is chosen at the end.
            if (ok && language >= 0 && language < kLanguageCount) {
                SetLanguage(language);
                languageRead = true;
            }
            break;
        }
        case kNbUniverses:
            // The universe buffers are sized from this at start-up.
            ReadBounded(value, m_universeCount, 1, kMaxUniverses);
            break;
        case kWChanAuto:
            m_autoWhite = IsSet(value);
            break;
        case kStayOnTop:
            m_stayOnTop = IsSet(value);
            break;
        case kPlaySteps:
            m_playSteps = IsSet(value);
            break;
        case kSaTriggers:
            m_saTriggers = IsSet(value);
            break;
        case kSelectNI:
            // Three pairs of a flag and a name, in the order device, ArtNet, remote.
            if (SplitFixed(value, QLatin1Char('|'), 6, items)) {
                m_ownDeviceInterface = IsSet(items[0]);
                m_deviceInterface = items[1];
                m_ownArtNetInterface = IsSet(items[2]);
                m_artNetInterface = items[3];
                m_ownRemoteInterface = IsSet(items[4]);
                m_remoteInterface = items[5];
            }
            break;
        case kLastShow:
            // The path is free text, so any separators in it stay part of it.
            if (SplitWithTextTail(value, 2, items)) {
                m_reopenLastShow = IsSet(items[0]);
                m_lastShowPath = items[1];
            }
            break;
        case kPTPrecision:
            ReadBounded(value, m_panTiltPrecision, kMinPanTiltPrecision, kMaxPanTiltPrecision);
            break;
        case k2DView:
            if (SplitFixed(value, QLatin1Char('|'), 2, items)) {
                m_view2DColors = IsSet(items[0]);
                ReadBounded(items[1], m_view2DRefresh, 0, kMaxView2DRefresh);
            }
            break;
        case kNetworkConfig:
            if (SplitFixed(value, QLatin1Char('|'), 11, items)) {
                m_adHoc = IsSet(items[0]);
                m_adHocName = items[1];
                m_adHocKey = items[2];
                m_routerName = items[3];
                m_routerKey = items[4];
                ReadChoice(items[5], m_routerSecurity, 0, 2);
                ReadChoice(items[6], m_wepKeyIndex, 1, 4);
                m_dhcp = IsSet(items[7]);
                m_address = items[8];
                m_mask = items[9];
                m_gateway = items[10];
            }
            break;
        case kRecordConfig:
            if (SplitFixed(value, QLatin1Char('|'), 7, items)) {
                ReadBounded(items[0], m_recordPeriod, kMinRecordPeriod, kMaxRecordPeriod);
                m_recordIntoFade = IsSet(items[1]);
                m_recordOnChange = IsSet(items[2]);
                m_recordStopAfterTime = IsSet(items[3]);
                ReadBounded(items[4], m_recordStopTime, 0, kMaxRecordStopTime);
                m_recordStopAfterSteps = IsSet(items[5]);
                ReadBounded(items[6], m_recordStopSteps, 0, kMaxRecordStopSteps);
            }
            break;
        case kLiveBoard:
            // The password is the tail and may hold '|'.
            if (SplitWithTextTail(value, 4, items)) {
                m_liveBoardOnTop = IsSet(items[0]);
                m_liveBoardAtStart = IsSet(items[1]);
                m_liveBoardLocked = IsSet(items[2]);
                m_liveBoardPassword = items[3];
            }
            break;
        case kLiveOptions:
            if (SplitFixed(value, QLatin1Char('|'), 6, items)) {
                m_liveColor = IsSet(items[0]);
                m_liveBar = IsSet(items[1]);
                m_liveDimmer = IsSet(items[2]);
                m_liveSpeed = IsSet(items[3]);
                m_buttonInfos = IsSet(items[4]);
                ReadChoice(items[5], m_liveButtonSize, 0, 2);
            }
            break;
        case kLiveStart:
            if (SplitFixed(value, QLatin1Char('|'), 2, items)) {
                ReadChoice(items[0], m_liveStartMode, 0, 2);
                // The stored scene may be -1 but no lower; a lower number becomes -1.
                ReadBounded(items[1], m_lastLiveScene, -1, std::numeric_limits<int>::max());
            }
            break;
        case kSPSStart:
            ReadChoice(value, m_remoteStartMode, 0, 2);
            break;
        case kLiveShortCuts:
            // Items match LiveTrigger by index, as Write lists them; a key text that FindKeyCode
            // does not know clears that trigger instead of being parsed.
            if (SplitFixed(value, QLatin1Char('|'), kLiveTriggerCount, items)) {
                for (int i = 0; i < kLiveTriggerCount; ++i) {
                    CTrigger& trigger = LiveTrigger[size_t(i)];
                    if (FindKeyCode(items[i]) < 0)
                        trigger.Reset();
                    else
                        trigger.ParseShortCut(items[i]);
                }
            }
            break;
        case kLiveMidiTriggers:
            // These two lists are split on ';', as Write joins them; each item is parsed by its
            // trigger.
            if (SplitFixed(value, QLatin1Char(';'), kLiveTriggerCount, items))
                for (int i = 0; i < kLiveTriggerCount; ++i)
                    LiveTrigger[size_t(i)].ParseMidi(items[i]);
            break;
        case kLiveDmxTriggers:
            if (SplitFixed(value, QLatin1Char(';'), kLiveTriggerCount, items))
                for (int i = 0; i < kLiveTriggerCount; ++i)
                    LiveTrigger[size_t(i)].ParseDmx(items[i]);
            break;
        case kLiveBack:
            if (SplitFixed(value, QLatin1Char('|'), 6, items)) {
                m_sceneImage = IsSet(items[0]);
                m_sceneImagePath = items[1];
                ReadChoice(items[2], m_sceneImageMode, 0, 2);
                m_programImage = IsSet(items[3]);
                m_programImagePath = items[4];
                ReadChoice(items[5], m_programImageMode, 0, 2);
            }
            break;
        case kSceColumns:
            if (SplitFixed(value, QLatin1Char('|'), kSceneColumnCount, items))
                for (int i = 0; i < kSceneColumnCount; ++i)
                    SceneColumnsVisible[size_t(i)] = IsSet(items[i]);
            break;
        case kPrgColumns:
            if (SplitFixed(value, QLatin1Char('|'), kProgramColumnCount, items))
                for (int i = 0; i < kProgramColumnCount; ++i)
                    ProgramColumnsVisible[size_t(i)] = IsSet(items[i]);
            break;
        case kClrPresets: {
            items = value.split(QLatin1Char('|'));
            // Fewer items than presets set only the first ones, and extra items are ignored; an
            // unreadable number keeps that preset's colour.
            const int count = qMin(items.size(), kStoredColorCount);
            for (int i = 0; i < count; ++i)
                ReadColor(items[i], m_storedColors[size_t(i)]);
            break;
        }
        case kPosPresets: {
            items = value.split(QLatin1Char('|'));
            const int count = qMin(items.size(), kStoredPositionCount);
            for (int i = 0; i < count; ++i) {
                const int semi = items[i].indexOf(QLatin1Char(';'));
                // An item with no ';', or with ';' first (no pan), is skipped. Pan and tilt are
                // each bounded to 0..65535, and an unreadable one keeps its old value.
                if (semi < 1)
                    continue;
                QPoint& position = m_storedPositions[size_t(i)];
                int pan = position.x();
                int tilt = position.y();
                ReadBounded(items[i].left(semi), pan, 0, kMaxPanTiltPosition);
                ReadBounded(items[i].mid(semi + 1), tilt, 0, kMaxPanTiltPosition);
                position = QPoint(pan, tilt);
            }
            break;
        }
        case kSummerDates: {
            items = value.split(QLatin1Char('|'));
            const int count = qMin(items.size(), kSummerYearCount);
            for (int i = 0; i < count; ++i) {
                // Write gives an empty start date as a leading ";", so that
                // form is read too.
                const int semi = items[i].indexOf(QLatin1Char(';'));
                // An item without ';' keeps both dates of its year; a part that does not match
                // kDateFormat keeps that date.
                if (semi < 0)
                    continue;
                ReadDate(items[i].left(semi), m_summerStart[size_t(i)]);
                ReadDate(items[i].mid(semi + 1), m_summerEnd[size_t(i)]);
            }
            break;
        }
        default:
            break;
        }
    }
    // Checked after all lines, so one valid Language line anywhere in the file is enough.
    if (!languageRead)
        SelectSystemLanguage(systemLocale);
}

bool AppSettings::Write(QString* error, QString* notice) const
{
    // Triggers go in LiveTrigger order, so item i of each list is read back into trigger i.
    QStringList shortCuts, midi, dmx;
    for (const CTrigger& trigger : LiveTrigger) {
        shortCuts << trigger.m_keyText;
        midi << trigger.MidiForm();
        dmx << trigger.DmxForm();
    }
    QStringList sceneColumns, programColumns, colors, positions, dates;
    for (bool shown : SceneColumnsVisible)
        sceneColumns << Flag(shown);
    for (bool shown : ProgramColumnsVisible)
        programColumns << Flag(shown);
    for (const QColor& color : m_storedColors)
        colors << ColorForm(color);
    for (const QPoint& position : m_storedPositions)
        positions << QStringLiteral("%1;%2").arg(position.x()).arg(position.y());
    for (int i = 0; i < kSummerYearCount; ++i)
        dates << m_summerStart[size_t(i)].toString(kDateFormat) + QLatin1Char(';')
                     + m_summerEnd[size_t(i)].toString(kDateFormat);

    const QChar bar(QLatin1Char('|'));
    // One value per key, filled by index; a key not filled below would be written with an empty
    // value.
    std::array<QString, kKeyCount> values;
    values[kThemeColor] = ColorForm(m_themeColor);
    values[kLanguage] = QString::number(GetLanguage());
    values[kNbUniverses] = QString::number(m_universeCount);
    values[kWChanAuto] = Flag(m_autoWhite);
    values[kStayOnTop] = Flag(m_stayOnTop);
    values[kPlaySteps] = Flag(m_playSteps);
    values[kSaTriggers] = Flag(m_saTriggers);
    values[kSelectNI] = QStringList{Flag(m_ownDeviceInterface), m_deviceInterface,
                                    Flag(m_ownArtNetInterface), m_artNetInterface,
                                    Flag(m_ownRemoteInterface), m_remoteInterface}
                            .join(bar);
    // The path goes last, as the tail that Read keeps whole.
    values[kLastShow] = Flag(m_reopenLastShow) + bar + m_lastShowPath;
    values[kPTPrecision] = QString::number(m_panTiltPrecision);
    values[k2DView] = Flag(m_view2DColors) + bar + QString::number(m_view2DRefresh);
    values[kNetworkConfig] = QStringList{Flag(m_adHoc), m_adHocName, m_adHocKey, m_routerName,
                                         m_routerKey, QString::number(m_routerSecurity),
                                         QString::number(m_wepKeyIndex), Flag(m_dhcp),
                                         m_address, m_mask, m_gateway}
                                 .join(bar);
    values[kRecordConfig] = QStringList{QString::number(m_recordPeriod), Flag(m_recordIntoFade),
                                        Flag(m_recordOnChange), Flag(m_recordStopAfterTime),
                                        QString::number(m_recordStopTime),
                                        Flag(m_recordStopAfterSteps),
                                        QString::number(m_recordStopSteps)}
                                .join(bar);
    values[kLiveBoard] = QStringList{Flag(m_liveBoardOnTop), Flag(m_liveBoardAtStart),
                                     Flag(m_liveBoardLocked), m_liveBoardPassword}
                             .join(bar);
    values[kLiveOptions] = QStringList{Flag(m_liveColor), Flag(m_liveBar), Flag(m_liveDimmer),
                                       Flag(m_liveSpeed), Flag(m_buttonInfos),
                                       QString::number(m_liveButtonSize)}
                               .join(bar);
    values[kLiveStart] = QString::number(m_liveStartMode) + bar + QString::number(m_lastLiveScene);
    values[kSPSStart] = QString::number(m_remoteStartMode);
    values[kLiveShortCuts] = shortCuts.join(bar);
    values[kLiveMidiTriggers] = midi.join(QLatin1Char(';'));
    values[kLiveDmxTriggers] = dmx.join(QLatin1Char(';'));
    values[kLiveBack] = QStringList{Flag(m_sceneImage), m_sceneImagePath,
                                    QString::number(m_sceneImageMode), Flag(m_programImage),
                                    m_programImagePath, QString::number(m_programImageMode)}
                            .join(bar);
    values[kSceColumns] = sceneColumns.join(bar);
    values[kPrgColumns] = programColumns.join(bar);
    values[kClrPresets] = colors.join(bar);
    values[kPosPresets] = positions.join(bar);
    values[kSummerDates] = dates.join(bar);

    QString text;
    // Lines in Key order, each Name=value ending in a newline.
    for (int k = 0; k < kKeyCount; ++k)
        text += QLatin1String(kKeyNames[k]) + QLatin1Char('=') + values[k] + QLatin1Char('\n');

    // The text goes out as UTF-8; the result, and what goes into error and notice, come from
    // WriteSettingsFile.
    return WriteSettingsFile(m_path, text.toUtf8(), error, notice);
}

void SelectSystemLanguage(const QLocale& locale)
{
    // Maps the locale to a language number through LanguageOfLocale and sets it.
    SetLanguage(LanguageOfLocale(locale));
}

#include "Project.h"

#include "Fixture.h"
#include "KeyNames.h"
#include "MatrixHooks.h"
#include "MemoryGrowth.h"
#include "PlayingScene.h"
#include "Profile.h"
#include "ProjectXmlFile.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"
#include "StepMemory.h"
#include "TextList.h"
#include "XmlEncoding.h"

#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int kSplashHoldMs = 4000;      // how long a reader error stays on the splash
constexpr int kMatrixCellSize = 20;      // cell size the file's matrix cell rectangles are built with

constexpr int kTextWarning = 70;         // "Warning"
constexpr int kTextUniverses1 = 336;     // the show uses more universes than set up: adjust?
constexpr int kTextUniverses2 = 337;     // a restart applies it
constexpr int kTextNotRead = 424;        // "The file could not be read."
constexpr int kTextCannotRead = 425;     // "Cannot read the file %1."

const QString kOVName = QStringLiteral("OVName");
const QString kOVUniverse = QStringLiteral("OVUniverse");
const QString kOVFade = QStringLiteral("OVFade");
const QString kOVTHour = QStringLiteral("OVTHour");
const QString kOVTMin = QStringLiteral("OVTMin");
const char* const kDayAttrs[7] = {"OVTSunday", "OVTMonday", "OVTTuesday", "OVTWednesday",
                                  "OVTThursday", "OVTFriday", "OVTSaturday"};

// Hands the heap pages that a replaced show and a file's tree left free back
// to the system, when enough lies free to pay for a walk of the whole heap
// and the faults that bring pages back later. Step records need none of it:
// their blocks are kept for the next show or given back whole (StepMemory.h).
void ReturnFreedMemory()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    constexpr size_t kWorthTrimming = size_t(32) << 20;
    const struct mallinfo2 heap = mallinfo2();
    if (heap.fordblks >= kWorthTrimming)
        malloc_trim(0);
#elif defined(__GLIBC__)
    malloc_trim(0);
#endif
}

QTime TimeOf(int ms)
{
    return ms < 0 ? QTime() : QTime::fromMSecsSinceStartOfDay(ms);
}

// ---------------------------------------------------------------- writing

class Writer
{
public:
    Writer(CProject& doc, CProjectXmlFile& xml) : m_doc(doc), m_xml(xml) {}

    void Params();
    void Patch();
    void Items(bool programs);
    void Groups();

private:
    void Item(const CScene& item);
    void Schedule(const CSaTrigger& t);
    void Steps(const CScene& item);

    CProject& m_doc;
    CProjectXmlFile& m_xml;
    std::vector<int> m_ids;           // the step's owners, as SIds lists them
    std::vector<int> m_previousIds;   // the step before's
    QByteArray m_levels;
};

void Writer::Params()
{
    const CViewParams& view = m_doc.m_view;
    m_xml.AddParams();
    m_xml.SetIntAttribute(QStringLiteral("OVSceneRectX"), view.m_sceneRect.width());
    m_xml.SetIntAttribute(QStringLiteral("OVSceneRectY"), view.m_sceneRect.height());
    m_xml.SetBoolAttribute(QStringLiteral("OVSceneMoveLocked"), view.m_moveLocked);
    m_xml.SetBoolAttribute(QStringLiteral("OVSceneDrawGrid"), view.m_drawGrid);
    m_xml.SetBoolAttribute(QStringLiteral("OVSceneMagnetGrid"), view.m_magnetGrid);
    m_xml.SetColorAttribute(QStringLiteral("OVSceneColorBack"), view.m_backColor);
    m_xml.SetBoolAttribute(QStringLiteral("OVSceneDrawImageBack"), view.m_drawImageBack);
    m_xml.SetAttribute(QStringLiteral("OVSceneImageBack"), view.m_imageBack);
    m_xml.SetIntAttribute(QStringLiteral("OVSceneImageMode"), view.m_imageMode);
    if (m_doc.m_defaultStartScene)
        m_xml.SetIntAttribute(QStringLiteral("OVDefaultStartScene"), m_doc.m_defaultStartScene->m_listIndex);
    if (!m_doc.m_dmxConfig.isEmpty()) {
        QStringList records;
        for (const CDmxConfig& c : qAsConst(m_doc.m_dmxConfig))
            records << QStringLiteral("%1;%2;%3;%4;%5;%6")
                           .arg(c.m_portAMode).arg(c.m_portBMode).arg(c.m_universeA)
                           .arg(c.m_universeB).arg(c.m_saUniverseA).arg(c.m_saUniverseB);
        m_xml.SetAttribute(QStringLiteral("OVDmxConfig"), records.join(QLatin1Char('|')));
    }
    m_xml.SetIntAttribute(QStringLiteral("OVDmxMode"), m_doc.m_dmxMode);
    // Tells "Device" chosen from no choice at all, which takes the default
    // routing; Art-Net named is a choice already.
    if (m_doc.m_dmxModeChosen && m_doc.m_dmxMode == 0)
        m_xml.SetIntAttribute(QStringLiteral("OVDmxModeChosen"), 1);
}

void Writer::Patch()
{
    if (m_doc.m_patch.isEmpty())
        return;
    // One library entry per matrix, and per profile for plain fixtures, in
    // the order of each entry's first fixture. Entries are told apart by the
    // profile itself: two profiles may share a name (the same file name in
    // two folders), and a damaged file may give two matrices one id; merged,
    // the fixtures of one would be written with the channels of the other.
    // A hash keeps the grouping linear in the patch size.
    QList<QList<CFixture*>> entries;
    QHash<QPair<const CProfile*, int>, int> entryOf;
    for (CFixture* fixture : qAsConst(m_doc.m_patch)) {
        if (!fixture->m_profile)
            continue;
        const QPair<const CProfile*, int> key(fixture->m_profile, qMax(fixture->m_matrixIndex, -1));
        auto it = entryOf.find(key);
        if (it == entryOf.end()) {
            it = entryOf.insert(key, entries.size());
            entries.append(QList<CFixture*>());
        }
        entries[*it].append(fixture);
    }

    m_xml.AddPatch(m_doc.m_patch.size());
    const MatrixHooks* hooks = GetMatrixHooks();
    for (const QList<CFixture*>& entry : qAsConst(entries)) {
        const CFixture* first = entry.first();
        m_xml.AddFixtureLibrary(first->m_profile->GetName(), first->m_matrixIndex);
        WriteProfile(m_xml, *first->m_profile, false);
        if (first->m_matrixIndex >= 0) {
            if (const CMatrix* matrix = m_doc.FindMatrix(first->m_matrixIndex)) {
                const MatrixDescription form = hooks->describe(matrix);
                const QPoint position = hooks->itemPos(matrix);
                m_xml.AddMatrix(form.m_columns, form.m_rows);
                m_xml.SetIntAttribute(QStringLiteral("OVMatrixPosX"), position.x());
                m_xml.SetIntAttribute(QStringLiteral("OVMatrixPosY"), position.y());
                m_xml.SetBoolAttribute(QStringLiteral("OVDrawPicture"), form.m_drawPicture);
                m_xml.SetBoolAttribute(QStringLiteral("OVDrawFull"), form.m_drawFull);
            }
        }
        for (const CFixture* f : entry) {
            m_xml.AddFixture(f->m_name);
            m_xml.SetIntAttribute(QStringLiteral("OVAddress"), f->m_address);
            m_xml.SetIntAttribute(kOVUniverse, f->m_universe);
            m_xml.SetIntAttribute(QStringLiteral("OVId"), f->m_id);
            m_xml.SetIntAttribute(QStringLiteral("OVPosX"), f->m_position.x());
            m_xml.SetIntAttribute(QStringLiteral("OVPosY"), f->m_position.y());
            m_xml.SetBoolAttribute(QStringLiteral("OVInvPan"), f->m_invertPan);
            m_xml.SetBoolAttribute(QStringLiteral("OVInvTilt"), f->m_invertTilt);
            m_xml.SetBoolAttribute(QStringLiteral("OVDrawPicture"), f->m_drawPicture);
            m_xml.SetBoolAttribute(QStringLiteral("OVDrawFull"), f->m_drawFull);
        }
    }
}

void Writer::Items(bool programs)
{
    const QList<CScene*>& items = programs ? m_doc.m_programs : m_doc.m_scenes;
    if (items.isEmpty())
        return;
    m_xml.AddSceneSection(programs, items.size());
    for (const CScene* item : items)
        Item(*item);
}

void Writer::Item(const CScene& item)
{
    const bool program = item.IsProgram();
    m_xml.AddScene(program, item.m_name);
    m_xml.SetIntAttribute(kOVFade, item.m_sceneFade);
    m_xml.SetIntAttribute(QStringLiteral("OVLoop"), item.m_loopCount);
    m_xml.SetBoolAttribute(QStringLiteral("OVLive"), item.m_live);
    m_xml.SetBoolAttribute(QStringLiteral("OVMemory"), item.m_memory);
    m_xml.SetIntAttribute(QStringLiteral("OVPosition"), item.m_position);
    item.m_trigger.Write(m_xml);
    m_xml.SetBoolAttribute(QStringLiteral("OVDefaultButPic"), item.m_defaultButtonPicture);
    if (!item.m_buttonPicturePath.isEmpty())
        m_xml.SetAttribute(QStringLiteral("OVButPic"), item.m_buttonPicturePath);
    if (program) {
        m_xml.SetBoolAttribute(QStringLiteral("OVReleaseProg"), item.m_releaseProgram);
        m_xml.AddActivUniverses(m_doc.m_universeCount);
        const size_t masks = qMin(item.m_activationMasks.size(), m_doc.m_activeUniverses.size());
        for (size_t u = 0; u < masks; ++u) {
            const UniverseBuffer& mask = item.m_activationMasks[u];
            // A mask on a universe without fixtures is still written, so no
            // activation is lost.
            const bool used = std::any_of(mask.begin(), mask.end(), [](quint8 b) { return b != 0; });
            if (m_doc.m_activeUniverses[u] || used)
                m_xml.AddActivUniverse(int(u), EncodeActivationBuffer(mask.data()));
        }
    } else {
        m_xml.SetIntAttribute(QStringLiteral("OVJump"), item.m_jumpTarget ? item.m_jumpTarget->m_listIndex : -1);
        m_xml.SetBoolAttribute(QStringLiteral("OVAutoJump"), item.m_autoJump);
        m_xml.SetBoolAttribute(QStringLiteral("OVPlaySound"), item.m_playSound);
        if (!item.m_soundPath.isEmpty())
            m_xml.SetAttribute(QStringLiteral("OVSound"), item.m_soundPath);
        Schedule(item.m_schedule);
    }
    Steps(item);
}

void Writer::Schedule(const CSaTrigger& t)
{
    const bool set = t.m_button >= 0 || t.m_contact >= 0 || t.m_remoteKey || t.m_inChannel || t.m_inLevel
                     || t.m_repeat || t.m_scheduleEnabled;
    if (!set)
        return;
    m_xml.AddTrigger();
    if (t.m_button >= 0)
        m_xml.SetIntAttribute(QStringLiteral("OVTButton"), t.m_button);
    if (t.m_contact >= 0)
        m_xml.SetIntAttribute(QStringLiteral("OVTContact"), t.m_contact);
    if (t.m_remoteKey)
        m_xml.SetByteAttribute(QStringLiteral("OVTRemote"), t.m_remoteKey);
    if (t.m_inChannel)
        m_xml.SetByteAttribute(QStringLiteral("OVTInChan"), t.m_inChannel);
    if (t.m_inLevel)
        m_xml.SetByteAttribute(QStringLiteral("OVTInLevel"), t.m_inLevel);
    if (t.m_scheduleEnabled)
        for (int d = 0; d < 7; ++d)
            m_xml.SetBoolAttribute(QLatin1String(kDayAttrs[d]), t.m_days[d]);
    if (t.m_repeat)
        m_xml.AddTriggerTime(QStringLiteral("OVTRepeat"), TimeOf(t.m_repeatTime));
    if (t.m_scheduleEnabled) {
        m_xml.AddTriggerTime(QStringLiteral("OVTStartTime"), TimeOf(t.m_startTime));
        m_xml.AddTriggerDate(QStringLiteral("OVTStartDate"), t.m_fromDate);
        if (t.m_dateRange) {
            m_xml.AddTriggerTime(QStringLiteral("OVTEndTime"), TimeOf(t.m_endTime));
            m_xml.AddTriggerDate(QStringLiteral("OVTEndDate"), t.m_toDate);
        }
    }
}

void Writer::Steps(const CScene& item)
{
    m_xml.AddSteps(item.m_steps.size());
    // Kept across steps and items, so a step of thousands of records builds
    // its owners and levels without a heap call per record.
    std::vector<int>& ids = m_ids;
    std::vector<int>& previous = m_previousIds;
    QByteArray& levels = m_levels;
    bool first = true;
    for (const CStep* step : item.m_steps) {
        m_xml.AddStep(step->m_fade, step->m_hold);
        ids.clear();
        levels.resize(0);
        for (const CStepFixture* sf : step->m_fixtures) {
            const CFixture* f = sf->m_fixture;
            if (!f)
                continue;
            // Exactly one byte per channel of the fixture as patched now, so the
            // file always reopens against its own patch.
            const int n = f->GetChannelCount();
            if (f->m_profile) {
                ids.push_back(f->m_id);
                ids.push_back(n);
            } else {
                ids.push_back(-1);
                ids.push_back(f->m_universe);
                ids.push_back(f->m_address);
            }
            const int kept = qMin(n, sf->m_levels.size());
            levels.append(sf->m_levels.constData(), kept);
            if (kept < n)
                levels.append(n - kept, '\0');
        }
        if (first || ids != previous)
            m_xml.AddStepData(QList<int>(ids.begin(), ids.end()), levels);
        else
            m_xml.AddStepData(levels);
        std::swap(previous, ids);
        first = false;
    }
}

void Writer::Groups()
{
    if (m_doc.m_groups.isEmpty())
        return;
    m_xml.AddGroups(m_doc.m_groups.size());
    for (const CGroup* group : qAsConst(m_doc.m_groups)) {
        QStringList parts;
        for (int i = 0; i < group->m_fixtures.size(); ++i) {
            QStringList fields{QString::number(group->m_fixtures[i]->m_id)};
            if (i < group->m_beamSelections.size())
                for (bool on : group->m_beamSelections[i])
                    fields << (on ? QStringLiteral("1") : QStringLiteral("0"));
            parts << fields.join(QLatin1Char(';'));
        }
        m_xml.AddGroup(group->m_keyText, parts.join(QLatin1Char('|')));
    }
}

// ---------------------------------------------------------------- reading

// One owner of a run of step level bytes, as SIds names it.
struct StepEntry
{
    CFixture* fixture;   // null: a fixture or channel the file names but the show lacks
    int bytes;
    int channels;        // the fixture's channel count, 0 without a fixture
};

class Reader
{
public:
    Reader(CProject& doc, CProjectXmlFile& xml, COpenReport& report) : m_doc(doc), m_xml(xml), m_report(report) {}

    void Params();
    bool Patch();
    void Items(bool programs);
    void Groups();
    void DefaultStartScene();

private:
    int Int(const QString& name, int fallback = 0) const
    {
        int value = fallback;
        m_xml.GetIntAttribute(name, value);
        return value;
    }
    bool Bool(const QString& name, bool fallback = false) const
    {
        bool value = fallback;
        m_xml.GetBoolAttribute(name, value);
        return value;
    }
    void Flag(const QString& name, quint8& flag) const
    {
        bool value = false;
        if (m_xml.GetBoolAttribute(name, value))
            flag = value ? 1 : 0;
    }
    // A missing time keeps the field's value from the constructor; a
    // negative one means nothing and plays as 0; one beyond the play clock
    // is shortened to what it counts. owner names the item for the report.
    int Time(const QString& name, int fallback, const QString& owner)
    {
        const int ms = Int(name, fallback);
        if (ms > kMaxTimeMs) {
            m_report.Add(COpenReport::kTimeShortened, owner);
            return kMaxTimeMs;
        }
        return qMax(ms, 0);
    }

    void PatchEntry(const CXmlElement& entry);
    void Item(const CXmlElement& element, bool program);
    void Activation(const CXmlElement& element, CScene& item);
    void Schedule(const CXmlElement& element, CSaTrigger& t);
    void Step(const CXmlElement& element, CScene& item, std::vector<StepEntry>& kept);
    void OldStep(const CXmlElement& fixts, CScene& item, CStep& step);
    // A record in a place of its own, of levels checked against the fixture.
    void AddRecord(CScene& item, CStep& step, CFixture* fixture, const char* levels, int size);
    void AddRecords(CScene& item, CStep& step, const char* levels);

    CProject& m_doc;
    CProjectXmlFile& m_xml;
    COpenReport& m_report;
    QHash<int, CFixture*> m_fixturesById;   // first fixture of each id, as FindFixture finds it
    // The records a step is about to get; kept from step to step so that
    // reading a step allocates nothing per record.
    struct Made
    {
        CFixture* fixture;
        int at;      // first of its bytes in the step's levels
        int bytes;
    };
    std::vector<Made> m_made;
};

void Reader::Params()
{
    if (!m_xml.GotoParams())
        return;
    CViewParams& view = m_doc.m_view;
    view.m_sceneRect = QRect(QPoint(0, 0), QPoint(Int(QStringLiteral("OVSceneRectX")) - 1,
                                                   Int(QStringLiteral("OVSceneRectY")) - 1));
    Flag(QStringLiteral("OVSceneMoveLocked"), view.m_moveLocked);
    Flag(QStringLiteral("OVSceneDrawGrid"), view.m_drawGrid);
    Flag(QStringLiteral("OVSceneMagnetGrid"), view.m_magnetGrid);
    m_xml.GetColorAttribute(QStringLiteral("OVSceneColorBack"), view.m_backColor);
    Flag(QStringLiteral("OVSceneDrawImageBack"), view.m_drawImageBack);
    m_xml.GetStringAttribute(QStringLiteral("OVSceneImageBack"), view.m_imageBack);
    m_xml.GetIntAttribute(QStringLiteral("OVSceneImageMode"), view.m_imageMode);
    m_doc.m_defaultStartSceneIndex = Int(QStringLiteral("OVDefaultStartScene"), -1);
    if (view.m_imageBack.isEmpty())
        view.m_drawImageBack = 0;

    QString config;
    if (m_xml.GetStringAttribute(QStringLiteral("OVDmxConfig"), config)) {
        const int last = m_doc.m_universeCount - 1;
        for (const QString& part : config.split(QLatin1Char('|'))) {
            const QStringList fields = part.split(QLatin1Char(';'));
            if (fields.size() != 6)
                continue;
            int v[6];
            for (int i = 0; i < 6; ++i)
                v[i] = fields[i].toInt();
            m_doc.m_dmxConfig.append(CDmxConfig{v[0], v[1], qMin(v[2], last), qMin(v[3], last),
                                                qMin(v[4], last), qMin(v[5], last)});
        }
    }
    // The main window switches on the mode; anything else would send nowhere.
    const int mode = Int(QStringLiteral("OVDmxMode"), m_doc.m_dmxMode);
    m_doc.m_dmxMode = mode >= 0 && mode <= 2 ? mode : 0;
    // Files without the flag chose only when they name Art-Net.
    m_doc.m_dmxModeChosen = m_doc.m_dmxMode != 0 || Int(QStringLiteral("OVDmxModeChosen"), 0) == 1;
}

// False when the patch uses a universe at or above the configured count.
bool Reader::Patch()
{
    if (!m_xml.GotoPatch())
        return true;
    const CXmlElement patch = m_xml.Current();
    for (CXmlElement entry = patch.FirstChildElement(QStringLiteral("OVFixtures")); !entry.IsNull();
         entry = entry.NextSiblingElement(QStringLiteral("OVFixtures")))
        PatchEntry(entry);

    int highest = -1;
    for (const CFixture* f : qAsConst(m_doc.m_patch))
        highest = qMax(highest, f->m_universe);
    if (highest < m_doc.m_universeCount)
        return true;
    if (CProjectHost* host = m_doc.GetHost()) {
        host->CloseSplash();
        if (host->AskYesNo(GetText(kTextWarning),
                           GetText(kTextUniverses1) + QLatin1Char('\n') + GetText(kTextUniverses2)))
            host->SetSettingsUniverseCount(qMin(highest + 1, kMaxUniverses));
    }
    return false;
}

void Reader::PatchEntry(const CXmlElement& entry)
{
    const CXmlElement library = entry.FirstChildElement(QStringLiteral("OVLibrary"));
    if (library.IsNull())
        return;
    m_xml.SetCurrent(library);
    const int matrixId = Int(QStringLiteral("OVMatrixId"), -1);
    int columns = 0;
    int rows = 0;
    QPoint matrixPos;
    bool drawPicture = false;
    bool drawFull = false;
    if (matrixId >= 0) {
        const CXmlElement matrix = library.FirstChildElement(QStringLiteral("OVMatrix"));
        if (!matrix.IsNull()) {
            m_xml.SetCurrent(matrix);
            columns = Int(QStringLiteral("OVMatrixSizeX"));
            rows = Int(QStringLiteral("OVMatrixSizeY"));
            matrixPos = QPoint(Int(QStringLiteral("OVMatrixPosX")), Int(QStringLiteral("OVMatrixPosY")));
            drawPicture = Bool(QStringLiteral("OVDrawPicture"));
            drawFull = Bool(QStringLiteral("OVDrawFull"));
            m_xml.SetCurrent(library);
        }
    }
    auto* profile = new CProfile;
    m_doc.m_profiles.append(profile);
    ReadProfileAll(m_xml, *profile);
    profile->Relink();

    CMatrix* matrix = nullptr;
    QRect symbol;
    const MatrixHooks* hooks = GetMatrixHooks();
    // A size that no plan could hold is garbled rather than a matrix.
    if (matrixId >= 0 && columns > 0 && rows > 0 && columns <= kUniverseSize && rows <= kUniverseSize && hooks) {
        matrix = hooks->load(profile, matrixId, columns, rows, drawPicture ? 1 : 0, drawFull ? 1 : 0, matrixPos);
        if (matrix)
            m_doc.m_matrices.append(matrix);
        symbol = profile->GetSymbolRect(kMatrixCellSize, kMatrixCellSize);
    }

    const int channels = profile->GetChannelCount();
    for (CXmlElement e = entry.FirstChildElement(QStringLiteral("OVFixture")); !e.IsNull();
         e = e.NextSiblingElement(QStringLiteral("OVFixture"))) {
        m_xml.SetCurrent(e);
        QString name;
        m_xml.GetStringAttribute(kOVName, name);
        const int address = Int(QStringLiteral("OVAddress"));
        const int universe = Int(kOVUniverse);
        const int id = Int(QStringLiteral("OVId"));
        const QPoint position(Int(QStringLiteral("OVPosX")), Int(QStringLiteral("OVPosY")));
        const bool invertPan = Bool(QStringLiteral("OVInvPan"));
        const bool invertTilt = Bool(QStringLiteral("OVInvTilt"));
        // Every level writer indexes the universe buffer by address + channel.
        // Left out, its id is unknown, and its step data are skipped with it.
        if (universe < 0 || address < 0 || address > kUniverseSize - channels) {
            m_report.Add(COpenReport::kFixtureOutside, name);
            continue;
        }
        auto* fixture = new CFixture(address, universe, id, -1, name, profile, invertPan, invertTilt,
                                     Bool(QStringLiteral("OVDrawPicture")), Bool(QStringLiteral("OVDrawFull")),
                                     position);
        m_doc.m_patch.append(fixture);
        if (!m_fixturesById.contains(id))
            m_fixturesById.insert(id, fixture);
        if (invertPan || invertTilt) {
            m_doc.m_invertedFixtures.append(fixture);
            m_doc.m_inversion = 1;
        }
        if (matrix) {
            fixture->m_matrixIndex = matrixId;
            const QRect cell(position, QPoint(position.x() + symbol.right() - symbol.left(),
                                              position.y() + symbol.bottom() - symbol.top()));
            hooks->addMember(matrix, fixture, cell);
        }
    }
    if (matrix)
        hooks->sortCells(matrix);
}

void Reader::Items(bool programs)
{
    if (!m_xml.GotoScenes(programs))
        return;
    const CXmlElement section = m_xml.Current();
    for (CXmlElement e = section.FirstChildElement(QStringLiteral("OVScene")); !e.IsNull();
         e = e.NextSiblingElement(QStringLiteral("OVScene")))
        Item(e, programs);
    if (programs)
        return;
    const int count = m_doc.m_scenes.size();
    for (CScene* scene : qAsConst(m_doc.m_scenes))
        if (scene->m_jumpIndex >= 0 && scene->m_jumpIndex < count)
            scene->m_jumpTarget = m_doc.m_scenes[scene->m_jumpIndex];
}

void Reader::Item(const CXmlElement& element, bool program)
{
    m_xml.SetCurrent(element);
    QString name;
    m_xml.GetStringAttribute(kOVName, name);
    auto owned = std::make_unique<CScene>(name, program ? kProgramKind : kSceneKind);
    CScene& item = *owned;
    item.m_sceneFade = Time(kOVFade, item.m_sceneFade, name);
    int loops = 0;
    if (m_xml.GetIntAttribute(QStringLiteral("OVLoop"), loops))
        item.m_loopCount = quint16(loops);
    Flag(QStringLiteral("OVLive"), item.m_live);
    Flag(QStringLiteral("OVMemory"), item.m_memory);
    m_xml.GetIntAttribute(QStringLiteral("OVPosition"), item.m_position);
    item.m_trigger.Read(m_xml);
    Flag(QStringLiteral("OVDefaultButPic"), item.m_defaultButtonPicture);
    m_xml.GetStringAttribute(QStringLiteral("OVButPic"), item.m_buttonPicturePath);
    if (program) {
        Flag(QStringLiteral("OVReleaseProg"), item.m_releaseProgram);
        Activation(element.FirstChildElement(QStringLiteral("OVActivUniverses")), item);
    } else {
        item.m_jumpIndex = Int(QStringLiteral("OVJump"), -1);
        if (item.m_jumpIndex < 0)
            Flag(QStringLiteral("OVAutoJump"), item.m_autoJump);
        else
            item.m_autoJump = 0;
        Flag(QStringLiteral("OVPlaySound"), item.m_playSound);
        m_xml.GetStringAttribute(QStringLiteral("OVSound"), item.m_soundPath);
        const CXmlElement trigger = element.FirstChildElement(QStringLiteral("OVTrigger"));
        if (!trigger.IsNull())
            Schedule(trigger, item.m_schedule);
    }

    std::vector<StepEntry> kept;
    const CXmlElement steps = element.FirstChildElement(QStringLiteral("OVSteps"));
    for (CXmlElement e = steps.FirstChildElement(QStringLiteral("OVStep")); !e.IsNull();
         e = e.NextSiblingElement(QStringLiteral("OVStep")))
        Step(e, item, kept);
    // A pass longer than the play clock counts is cut where it is played.
    item.UpdateDuration();
    // A device or a pipe named as the picture would block the reader; only
    // regular files can be pictures.
    if (item.m_defaultButtonPicture || QFileInfo(item.m_buttonPicturePath).isFile())
        item.LoadButtonPicture();
    (program ? m_doc.m_programs : m_doc.m_scenes).append(owned.release());
}

void Reader::Activation(const CXmlElement& element, CScene& item)
{
    for (CXmlElement e = element.FirstChildElement(QStringLiteral("OVActivUniverse")); !e.IsNull();
         e = e.NextSiblingElement(QStringLiteral("OVActivUniverse"))) {
        m_xml.SetCurrent(e);
        int universe = -1;
        QString mask;
        if (!m_xml.GetIntAttribute(kOVUniverse, universe)
            || !m_xml.GetStringAttribute(QStringLiteral("OVActivBuffer"), mask))
            continue;
        if (universe < 0 || universe >= m_doc.m_universeCount || size_t(universe) >= item.m_activationMasks.size())
            continue;
        DecodeActivationBuffer(mask, item.m_activationMasks[size_t(universe)].data());
    }
}

void Reader::Schedule(const CXmlElement& element, CSaTrigger& t)
{
    m_xml.SetCurrent(element);
    t.m_scheduleEnabled = 1;
    t.m_dateRange = 1;
    m_xml.GetIntAttribute(QStringLiteral("OVTButton"), t.m_button);
    m_xml.GetIntAttribute(QStringLiteral("OVTContact"), t.m_contact);
    m_xml.GetByteAttribute(QStringLiteral("OVTRemote"), t.m_remoteKey);
    m_xml.GetByteAttribute(QStringLiteral("OVTInChan"), t.m_inChannel);
    m_xml.GetByteAttribute(QStringLiteral("OVTInLevel"), t.m_inLevel);
    for (int d = 0; d < 7; ++d)
        Flag(QLatin1String(kDayAttrs[d]), t.m_days[d]);

    // A time child with both values gives ms since midnight; -1 otherwise.
    const auto time = [&](const QString& tag, int& ms) {
        const CXmlElement e = element.FirstChildElement(tag);
        int h = 0;
        int m = 0;
        m_xml.SetCurrent(e);
        if (e.IsNull() || !m_xml.GetIntAttribute(kOVTHour, h) || !m_xml.GetIntAttribute(kOVTMin, m))
            return false;
        ms = h >= 0 && h < 24 && m >= 0 && m < 60 ? (h * 60 + m) * 60000 : -1;
        return true;
    };
    const auto date = [&](const QString& tag, QDate& d) {
        const CXmlElement e = element.FirstChildElement(tag);
        int y = 0;
        int mo = 0;
        int day = 0;
        m_xml.SetCurrent(e);
        if (e.IsNull() || !m_xml.GetIntAttribute(QStringLiteral("OVTYear"), y)
            || !m_xml.GetIntAttribute(QStringLiteral("OVTMonth"), mo)
            || !m_xml.GetIntAttribute(QStringLiteral("OVTDay"), day))
            return false;
        d = QDate(y, mo, day);
        return true;
    };
    int repeat = -1;
    if (time(QStringLiteral("OVTRepeat"), repeat)) {
        t.m_repeat = 1;
        t.m_repeatTime = repeat;
    }
    const bool startTime = time(QStringLiteral("OVTStartTime"), t.m_startTime);
    const bool startDate = date(QStringLiteral("OVTStartDate"), t.m_fromDate);
    if (!startTime || !startDate)
        t.m_scheduleEnabled = 0;
    const bool endTime = time(QStringLiteral("OVTEndTime"), t.m_endTime);
    const bool endDate = date(QStringLiteral("OVTEndDate"), t.m_toDate);
    if (!endTime || !endDate)
        t.m_dateRange = 0;
}

void Reader::AddRecord(CScene& item, CStep& step, CFixture* fixture, const char* levels, int size)
{
    auto record = std::make_unique<CStepFixture>(fixture, &item, levels, size);
    step.m_fixtures.append(record.get());
    record.release();
}

// The step's records, made side by side in one run of places, so the step
// names them by the first alone.
void Reader::AddRecords(CScene& item, CStep& step, const char* levels)
{
    const size_t count = m_made.size();
    if (count == 0)
        return;
    auto* first = static_cast<CStepFixture*>(StepMemory::TakeRun(count));
    if (!first) {
        // More records than a block holds: each in a place of its own.
        for (const Made& made : m_made)
            AddRecord(item, step, made.fixture, levels + made.at, made.bytes);
        return;
    }
    size_t placed = 0;   // places holding a record of the step
    try {
        for (const Made& made : m_made) {
            step.m_fixtures.append(::new (first + placed) CStepFixture(made.fixture, &item, levels + made.at,
                                                                         made.bytes));
            ++placed;   // the next place: no list grows
        }
    } catch (...) {
        StepMemory::ReturnRun(first + placed, count - placed);
        throw;
    }
}

void Reader::Step(const CXmlElement& element, CScene& item, std::vector<StepEntry>& kept)
{
    m_xml.SetCurrent(element);
    auto* step = new CStep(&item, false);
    item.m_steps.append(step);
    step->m_fade = Time(kOVFade, step->m_fade, item.m_name);
    step->m_hold = Time(QStringLiteral("OVWait"), step->m_hold, item.m_name);

    const CXmlElement data = element.FirstChildElement(QStringLiteral("SData"));
    if (data.IsNull()) {
        OldStep(element.FirstChildElement(QStringLiteral("OVStepFixts")), item, *step);
        return;
    }
    m_xml.SetCurrent(data);
    QByteArray levels;
    // A step whose levels do not decode keeps its times, without levels; its
    // SIds still serve the steps after it.
    bool decoded = true;
    m_xml.GetStepLevelsAttribute(QStringLiteral("SLvl"), levels, decoded);
    if (!decoded)
        m_report.Add(COpenReport::kStepLevels, item.m_name);
    QString idText;
    if (m_xml.GetStringAttribute(QStringLiteral("SIds"), idText)) {
        kept.clear();
        const QList<int> ids = DecodeIdList(idText);
        kept.reserve(size_t(ids.size() / 2));
        for (int i = 0; i < ids.size();) {
            if (ids[i] == -1) {
                if (i + 2 >= ids.size())
                    break;
                // Null for a place outside the universes: skipped with its byte.
                CFixture* channel = m_doc.GetFreeChannel(ids[i + 1], ids[i + 2]);
                kept.push_back(StepEntry{channel, 1, channel ? 1 : 0});
                i += 3;
            } else {
                if (i + 1 >= ids.size())
                    break;
                CFixture* fixture = m_fixturesById.value(ids[i], nullptr);
                kept.push_back(StepEntry{fixture, ids[i + 1], fixture ? fixture->GetChannelCount() : 0});
                i += 2;
            }
        }
    }
    if (!decoded)
        return;
    int at = 0;
    // Past a byte count that the levels cannot hold, where the following
    // records start is unknown: they are left out too.
    bool lost = false;
    m_made.clear();
    for (const StepEntry& entry : kept) {
        lost = lost || entry.bytes < 0 || entry.bytes > levels.size() - at;
        // A fixture's bytes must be one per channel, or the record would be
        // read past its end.
        if (lost || (entry.fixture && entry.bytes != entry.channels)) {
            if (entry.fixture)
                m_report.Add(COpenReport::kStepMismatch, item.m_name);
        } else if (entry.fixture) {
            m_made.push_back(Made{entry.fixture, at, entry.bytes});
        }
        if (!lost)
            at += entry.bytes;
    }
    AddRecords(item, *step, levels.constData());
}

void Reader::OldStep(const CXmlElement& fixts, CScene& item, CStep& step)
{
    for (CXmlElement e = fixts.FirstChildElement(QStringLiteral("OVStepFixt")); !e.IsNull();
         e = e.NextSiblingElement(QStringLiteral("OVStepFixt"))) {
        m_xml.SetCurrent(e);
        int id = 0;
        QString text;
        if (!m_xml.GetIntAttribute(QStringLiteral("OVId"), id)
            || !m_xml.GetStringAttribute(QStringLiteral("OVDmxBuffer"), text))
            continue;
        const QByteArray levels = DecodeDecimalBytes(text);
        CFixture* fixture = id == -1 ? m_doc.GetFreeChannel(Int(kOVUniverse), Int(QStringLiteral("OVAddress")))
                                     : m_fixturesById.value(id, nullptr);
        if (!fixture)
            continue;
        if (levels.size() != fixture->GetChannelCount()) {
            m_report.Add(COpenReport::kStepMismatch, item.m_name);
            continue;
        }
        AddRecord(item, step, fixture, levels.constData(), levels.size());
    }
}

void Reader::Groups()
{
    if (!m_xml.GotoGroups())
        return;
    const CXmlElement section = m_xml.Current();
    for (CXmlElement e = section.FirstChildElement(QStringLiteral("OVGroup")); !e.IsNull();
         e = e.NextSiblingElement(QStringLiteral("OVGroup"))) {
        m_xml.SetCurrent(e);
        QString key;
        QString beams;
        if (!m_xml.GetStringAttribute(QStringLiteral("OVShortCut"), key)
            || !m_xml.GetStringAttribute(QStringLiteral("OVBeams"), beams))
            continue;
        auto group = std::make_unique<CGroup>();
        group->m_shortcutCode = FindKeyCode(key);
        group->m_keyText = group->m_shortcutCode < 0 ? QString() : key;
        for (const QString& part : beams.split(QLatin1Char('|'))) {
            const QStringList fields = part.split(QLatin1Char(';'));
            if (fields.size() < 2)
                continue;
            CFixture* fixture = m_fixturesById.value(fields[0].toInt(), nullptr);
            if (!fixture)
                continue;
            QList<bool> flags;
            for (int i = 1; i < fields.size(); ++i)
                flags.append(fields[i].toInt() != 0);
            group->m_fixtures.append(fixture);
            group->m_beamSelections.append(flags);
        }
        if (!group->m_fixtures.isEmpty())
            m_doc.m_groups.append(group.release());
    }
}

void Reader::DefaultStartScene()
{
    const int index = m_doc.m_defaultStartSceneIndex;
    if (index >= 0 && index < m_doc.m_scenes.size())
        m_doc.m_defaultStartScene = m_doc.m_scenes[index];
}

} // namespace

bool CProject::LoadSections(CProjectXmlFile& xml, QString* error)
{
    m_openReport.Clear();
    // The show's records fill blocks of their own, so the blocks of the
    // show it replaces come out empty when that goes.
    StepMemory::CShowRead reading;
    try {
        xml.CacheProjectSections();
        Reader reader(*this, xml, m_openReport);
        reader.Params();
        // The question box has told the user why.
        if (!reader.Patch())
            return false;
        reader.Items(false);
        reader.Items(true);
        reader.Groups();
        reader.DefaultStartScene();
        return true;
    } catch (const std::bad_alloc&) {
        if (error)
            *error = GetText(kTextNoMemoryToOpen);
    } catch (...) {
        if (error)
            *error = GetText(kTextNotRead);
    }
    return false;
}

bool CProject::Open(const QString& path)
{
    auto xml = std::make_unique<CProjectXmlFile>();
    QString error;
    bool loaded = false;
    m_openReport.Clear();
    // The file is read into a document of its own, so a file that fails
    // leaves this show, and what plays of it, untouched.
    std::unique_ptr<CProject> staging;
    // A show that grows the memory in use is not begun while memory is low.
    if (!MemoryRoom::ToGrow(MemoryGrowth::kActionRoom)) {
        error = GetText(kTextNoMemoryToOpen);
    } else if (xml->Open(path, &error)) {
        staging = std::make_unique<CProject>();
        staging->InitUniverses(m_universeCount);
        staging->m_host = m_host;
        staging->m_view = m_view;
        loaded = staging->LoadSections(*xml, &error);
    } else if (error.isEmpty()) {
        error = GetText(kTextCannotRead).arg(path);
    }
    // The show holds copies of its own: the tree goes before the old show does.
    xml.reset();

    if (loaded) {
        StopPlayback();
        Clear();
        TakeDocument(*staging);
        m_openReport = staging->m_openReport;
        UpdateActiveUniverses(true);
    }
    staging.reset();
    ReturnFreedMemory();
    if (!loaded && m_host && !error.isEmpty()) {
        m_host->ShowSplashMessage(error);
        m_host->WaitSplash(kSplashHoldMs);
    }
    if (m_host)
        m_host->RefreshAllViews();
    return loaded;
}

bool CProject::Save(const QString& path, QString* error, QString* notice, bool* noMemory)
{
    if (noMemory)
        *noMemory = false;
    bool saved = false;
    try {
        // One zlib stream serves every step of the save.
        CStepLevelEncoder encoder;
        auto xml = std::make_unique<CProjectXmlFile>();
        xml->CreateRoot();
        if (m_host && !m_host->KeepsViewParams())
            SyncViewParams();
        for (int i = 0; i < m_scenes.size(); ++i)
            m_scenes[i]->m_listIndex = i;
        for (CScene* scene : qAsConst(m_scenes))
            scene->m_jumpIndex = scene->m_jumpTarget ? scene->m_jumpTarget->m_listIndex : -1;
        if (m_host)
            m_host->StoreDeviceConfig();

        Writer writer(*this, *xml);
        writer.Params();
        writer.Patch();
        writer.Items(false);
        writer.Items(true);
        writer.Groups();
        saved = xml->Save(path, error, notice);
    } catch (const std::bad_alloc&) {
        // The tree, the text and the encoder went on the way out, so what
        // tells the user has memory; the file was not touched.
        if (noMemory)
            *noMemory = true;
        if (error)
            *error = GetText(kTextNoMemoryToSave);
        if (notice)
            notice->clear();
    }
    ReturnFreedMemory();
    return saved;
}

void CProject::New()
{
    StopPlayback();
    Clear();
    m_openReport.Clear();
    UpdateActiveUniverses(true);
    if (m_host)
        m_host->RefreshAllViews();
}

// Playback stops before a show is replaced; Clear then drops the playing
// entries and queued stops with the items they point at.
void CProject::StopPlayback()
{
    const bool wasPlaying = m_running || m_playingEntry || !m_liveEntries.isEmpty();
    m_stopAllLive = 0;
    m_running = 0;
    m_paused = 0;
    // Playing holds the guard; left set, it would refuse every edit of the new show.
    m_renderGuard = 0;
    if (wasPlaying && m_host)
        m_host->OnPlayStopped();
}

// Takes other's show into this cleared document. Both documents have the
// same universe count, so the free-channel tables trade whole.
void CProject::TakeDocument(CProject& other)
{
    std::swap(m_scenes, other.m_scenes);
    std::swap(m_programs, other.m_programs);
    std::swap(m_patch, other.m_patch);
    std::swap(m_profiles, other.m_profiles);
    std::swap(m_matrices, other.m_matrices);
    std::swap(m_groups, other.m_groups);
    std::swap(m_freeChannels, other.m_freeChannels);
    std::swap(m_freeChannelTable, other.m_freeChannelTable);
    std::swap(m_invertedFixtures, other.m_invertedFixtures);
    std::swap(m_inversion, other.m_inversion);
    std::swap(m_dmxConfig, other.m_dmxConfig);
    std::swap(m_dmxMode, other.m_dmxMode);
    std::swap(m_dmxModeChosen, other.m_dmxModeChosen);
    std::swap(m_view, other.m_view);
    std::swap(m_defaultStartScene, other.m_defaultStartScene);
    std::swap(m_defaultStartSceneIndex, other.m_defaultStartSceneIndex);
}

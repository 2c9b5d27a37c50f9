/*
 * Tests saving and opening whole shows in the three storage kinds chosen by suffix, .dv2, .dv1 and
 * .ovs: every record must read back as written, damaged or hand-written files must be refused or
 * skipped record by record, and a refused or failed operation must leave the open show, its
 * playback and the old file as they were. ProjectFileTest gives each test a temporary folder, a
 * two-universe TestShow, matrix hooks and a FileHost that records what the show tells the user.
 * Dump reduces a project to text so two shows compare as strings. Rewrite, Nth, With and StepOf
 * forge files by editing a saved XML tree, while DropFixture and DropRecords edit an undamaged
 * show into what a damaged file should give.
 */
#include "FailingAllocations.h"
#include "FakeMatrixHooks.h"
#include "FileBytes.h"
#include "Fixture.h"
#include "KeyNames.h"
#include "MemoryGrowth.h"
#include "PlayingScene.h"
#include "Profile.h"
#include "Project.h"
#include "ProjectXmlFile.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"
#include "TestShow.h"
#include "TextList.h"
#include "XmlDom.h"
#include "XmlEncoding.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------- host
class FileHost : public RecordingProjectHost
{
public:
    // Each message goes into m_splash, so a refused open can be checked for exactly one non-empty
    // message.
    void ShowSplashMessage(const QString& text) override { m_splash << text; }
    // Records each wait, so a refused open is checked for a single 4000 ms wait.
    void WaitSplash(int ms) override { m_waits << ms; }
    // Counts the questions and answers with m_answer, which
    // PatchBeyondTheUniverseCountAsksAndRefuses flips between rounds.
    bool AskYesNo(const QString&, const QString&) override
    {
        ++m_questions;
        return m_answer;
    }
    // Stays -1 until the show asks the host to store a universe count; in these tests that happens
    // only on a Yes to widening the universes.
    void SetSettingsUniverseCount(int count) override { m_settingsUniverses = count; }
    // One store per save: EveryRecordRoundTripsInEachStorageKind expects 3 after three saves.
    void StoreDeviceConfig() override { ++m_deviceStores; }
    // One refresh per successful open and one for New.
    void RefreshAllViews() override { ++m_refreshes; }

    QStringList m_splash;
    QList<int> m_waits;
    int m_questions = 0;
    bool m_answer = false;
    int m_settingsUniverses = -1;
    int m_deviceStores = 0;
    int m_refreshes = 0;
};

// ---------------------------------------------------------------- dump
QString Levels(const QByteArray& bytes)
{
    // Levels as lower-case hex, two digits per byte, so a three-channel record reads as six
    // digits.
    return QString::fromLatin1(bytes.toHex());
}

QString DumpItem(const CScene& s)
{
    // One item as text: a header line, the trigger, then for a program its release and one line
    // per activation mask, or for a scene its jump and sound and one line holding the whole
    // schedule, then the durations and one line per step. A scene's steps thus start after five
    // lines, which ReaderRulesOnHandWrittenFiles relies on when it cuts the text with
    // section('\n', 5).
    QString t = QStringLiteral("item %1 kind %2 fade %3 loop %4 live %5 mem %6 pos %7 defpic %8 pic %9\n")
                    .arg(s.m_name).arg(s.m_kind).arg(s.m_sceneFade).arg(s.m_loopCount).arg(s.m_live)
                    .arg(s.m_memory).arg(s.m_position).arg(s.m_defaultButtonPicture).arg(s.m_buttonPicturePath);
    const CTrigger& tr = s.m_trigger;
    // The trigger is printed in its key, MIDI, DMX and SA forms, so each parser's result is
    // compared through the text it gives back.
    t += QStringLiteral(" trigger %1 %2 [%3] [%4] [%5] %6\n").arg(tr.m_keyCode).arg(tr.m_keyText, tr.MidiForm(),
                                                                  tr.DmxForm(), tr.SaForm())
             .arg(tr.m_autoRelease);
    if (s.IsProgram()) {
        t += QStringLiteral(" release %1\n").arg(s.m_releaseProgram);
        for (size_t u = 0; u < s.m_activationMasks.size(); ++u)
            t += QStringLiteral(" mask %1 %2\n").arg(u).arg(EncodeActivationBuffer(s.m_activationMasks[u].data()));
    } else {
        t += QStringLiteral(" jump %1 auto %2 sound %3 %4\n")
                 .arg(s.m_jumpTarget ? s.m_jumpTarget->m_name : QStringLiteral("-"))
                 .arg(s.m_autoJump).arg(s.m_playSound).arg(s.m_soundPath);
        const CSaTrigger& a = s.m_schedule;
        // Schedule flags, day flags, times and dates all go on one line, so a scene's text keeps a
        // set number of lines before its steps.
        t += QStringLiteral(" sa %1 %2 %3 %4 %5 rep %6 sch %7 range %8 days").arg(a.m_button).arg(a.m_contact)
                 .arg(a.m_remoteKey).arg(a.m_inChannel).arg(a.m_inLevel).arg(a.m_repeat).arg(a.m_scheduleEnabled)
                 .arg(a.m_dateRange);
        for (quint8 d : a.m_days)
            t += QStringLiteral(" %1").arg(d);
        t += QStringLiteral(" times %1 %2 %3 dates %4 %5\n").arg(a.m_startTime).arg(a.m_endTime).arg(a.m_repeatTime)
                 .arg(a.m_fromDate.toString(Qt::ISODate), a.m_toDate.toString(Qt::ISODate));
    }
    t += QStringLiteral(" duration %1 %2\n").arg(s.m_passDuration).arg(s.m_passDurationWithFade);
    for (const CStep* step : s.m_steps) {
        t += QStringLiteral(" step %1 %2:").arg(step->m_fade).arg(step->m_hold);
        for (const CStepFixture* r : step->m_fixtures) {
            const CFixture* f = r->m_fixture;
            // A record names a fixture with a profile by id and a free channel, which has none, by
            // universe and address.
            t += f->m_profile ? QStringLiteral(" f%1").arg(f->m_id)
                              : QStringLiteral(" c%1.%2").arg(f->m_universe).arg(f->m_address);
            t += "=" + Levels(r->m_levels);
        }
        t += "\n";
    }
    return t;
}

// The whole show as text; the patch in universe and address order, since
// the file groups fixtures by profile and the reader sorts them.
QString Dump(const CProject& p)
{
    const CViewParams& v = p.m_view;
    QString t = QStringLiteral("view %1 %2 %3 %4 %5 %6 %7 %8 %9\n").arg(v.m_moveLocked).arg(v.m_drawGrid)
                    .arg(v.m_magnetGrid).arg(v.m_drawImageBack).arg(v.m_sceneRect.width())
                    .arg(v.m_sceneRect.height()).arg(v.m_backColor.name(), v.m_imageBack).arg(v.m_imageMode);
    for (const CDmxConfig& c : p.m_dmxConfig)
        t += QStringLiteral("dmx %1 %2 %3 %4 %5 %6\n").arg(c.m_portAMode).arg(c.m_portBMode).arg(c.m_universeA)
                 .arg(c.m_universeB).arg(c.m_saUniverseA).arg(c.m_saUniverseB);
    t += QStringLiteral("mode %1 start %2 inversion %3\n").arg(p.m_dmxMode)
             .arg(p.m_defaultStartScene ? p.m_defaultStartScene->m_name : QStringLiteral("-")).arg(p.m_inversion);

    // Sorting a copy leaves the project's list untouched, and stable_sort keeps two fixtures on
    // one channel in patch order.
    QList<CFixture*> patch = p.m_patch;
    std::stable_sort(patch.begin(), patch.end(), [](const CFixture* a, const CFixture* b) {
        return std::make_pair(a->m_universe, a->m_address) < std::make_pair(b->m_universe, b->m_address);
    });
    for (const CFixture* f : patch) {
        QStringList types;
        // Each fixture lists its profile's path and channel types, so a fixture that reopens with
        // a profile of another path or layout changes the dump.
        for (int i = 0; i < f->m_profile->GetChannelCount(); ++i)
            types << QString::number(f->m_profile->GetChannel(i)->m_type);
        t += QStringLiteral("fixture %1 %2 u%3 a%4 m%5 pos %6,%7 inv %8%9 draw %10")
                 .arg(f->m_id).arg(f->m_name).arg(f->m_universe).arg(f->m_address).arg(f->m_matrixIndex)
                 .arg(f->m_position.x()).arg(f->m_position.y()).arg(f->m_invertPan).arg(f->m_invertTilt)
                 .arg(f->m_drawPicture)
             + QStringLiteral("%1 profile %2 [%3] inverted %4\n").arg(f->m_drawFull)
                 .arg(f->m_profile->m_libraryPath, types.join(','))
                 .arg(p.m_invertedFixtures.contains(const_cast<CFixture*>(f)));
    }
    for (const CMatrix* m : p.m_matrices) {
        // Matrix contents come from the fake hooks' record, so the dump compares what the file
        // layer handed to the hooks: size, flags, position, sort flag and each member with its
        // rectangle.
        const FakeMatrix* tm = Fake(m);
        t += QStringLiteral("matrix %1 %2x%3 %4 %5 at %6,%7 sorted %8:").arg(tm->number).arg(tm->columns)
                 .arg(tm->rows).arg(tm->drawPicture).arg(tm->drawFull).arg(tm->position.x())
                 .arg(tm->position.y()).arg(tm->sorted);
        for (const auto& member : tm->members)
            t += QStringLiteral(" %1@%2,%3,%4,%5").arg(member.first->m_id).arg(member.second.left())
                     .arg(member.second.top()).arg(member.second.right()).arg(member.second.bottom());
        t += "\n";
    }
    QStringList free;
    for (const CFixture* c : p.m_freeChannels)
        free << QStringLiteral("%1.%2").arg(c->m_universe).arg(c->m_address);
    // Free channels are sorted as text, giving one order whatever order the reader creates them
    // in.
    free.sort();
    t += "free " + free.join(' ') + "\n";
    for (const CScene* s : p.m_scenes)
        t += DumpItem(*s);
    for (const CScene* s : p.m_programs)
        t += DumpItem(*s);
    for (const CGroup* g : p.m_groups) {
        t += QStringLiteral("group %1 %2:").arg(g->m_keyText).arg(g->m_shortcutCode);
        for (int i = 0; i < g->m_fixtures.size(); ++i) {
            t += QStringLiteral(" %1").arg(g->m_fixtures[i]->m_id);
            // value(i) yields an empty list for a fixture with no selection entry, which then
            // prints no marks.
            for (bool b : g->m_beamSelections.value(i))
                t += b ? "+" : "-";
        }
        t += "\n";
    }
    return t;
}

// ---------------------------------------------------------------- files
// Opens a saved file, lets change edit its tree, and writes it to out.
void Rewrite(const QString& in, const QString& out, const std::function<void(QDomElement)>& change)
{
    // ASSERT_TRUE here returns from this helper only, so the calling test carries on after a
    // failed rewrite.
    ASSERT_TRUE(RewriteDom(in, out, change));
}

QDomElement Nth(const QDomElement& root, const QString& tag, int n = 0)
{
    // elementsByTagName searches every descendant in document order, so n counts matches across
    // the whole subtree; past the last match the result is a null element.
    return root.elementsByTagName(tag).item(n).toElement();
}

// The element with that tag whose attribute has that value.
QDomElement With(const QDomElement& root, const QString& tag, const QString& attribute, const QString& value)
{
    // Scans every descendant with that tag and returns the first match in document order, or a
    // null element when none has the value.
    const QDomNodeList list = root.elementsByTagName(tag);
    for (int i = 0; i < list.size(); ++i)
        if (list.item(i).toElement().attribute(attribute) == value)
            return list.item(i).toElement();
    return {};
}

// The n-th OVStep of the scene or program with that name.
QDomElement StepOf(const QDomElement& root, const QString& item, int n)
{
    // Programs are written as OVScene elements too, so StepOf(root, "Program", 1) finds a
    // program's step.
    return Nth(With(root, "OVScene", "OVName", item), "OVStep", n);
}

CScene* ItemNamed(const CProject& p, const QString& name)
{
    // Scenes are searched before programs and the first name match wins; null when the name is
    // unknown.
    for (CScene* item : p.m_scenes + p.m_programs)
        if (item->m_name == name)
            return item;
    return nullptr;
}

// Removes the records of fixture id from step n of the item (every step when n < 0).
void DropRecords(CProject& p, const QString& item, int n, int id)
{
    CScene* scene = ItemNamed(p, item);
    // An unknown item fails the test, but ASSERT returns from this helper only.
    ASSERT_TRUE(scene) << item.toStdString();
    for (int s = 0; s < scene->m_steps.size(); ++s) {
        if (n >= 0 && s != n)
            continue;
        CStepRecords& records = scene->m_steps[s]->m_fixtures;
        // Walking backwards keeps takeAt from shifting records not yet visited. Only records of
        // fixtures with a profile match, so a free channel whose m_id equals id is left alone;
        // removed records are deleted.
        for (int r = records.size() - 1; r >= 0; --r)
            if (records[r]->m_fixture->m_profile && records[r]->m_fixture->m_id == id)
                delete records.takeAt(r);
    }
}

// The show as the reader gives it without fixture id: out of the patch, with
// its step records.
void DropFixture(CProject& p, int id)
{
    // Records go first, while the fixture still exists: DropRecords reads m_fixture of every
    // record, and deleting the fixture first would leave those records pointing at freed memory.
    for (CScene* item : p.m_scenes + p.m_programs)
        DropRecords(p, item->m_name, -1, id);
    for (int i = 0; i < p.m_patch.size(); ++i)
        if (p.m_patch[i]->m_id == id) {
            // The fixture also leaves the inverted list, which Dump checks per fixture; groups are
            // not touched, so a case whose fixture is in a group edits the group itself.
            p.m_invertedFixtures.removeAll(p.m_patch[i]);
            delete p.m_patch.takeAt(i);
            return;
        }
}

// ---------------------------------------------------------------- fixture
class ProjectFileTest : public ::testing::Test
{
protected:
    ProjectFileTest()
    {
        // Key names are set up before any test parses shortcut text or looks up a key code, and
        // the show reports to this fixture's host.
        InitKeyNames();
        show.project.SetHost(&host);
    }
    // The project is cleared in the body, while host, show and hooks all still exist; the members
    // are then destroyed in reverse order, host first and hooks last.
    ~ProjectFileTest() override
    {
        // The documents delete their matrices through the hooks first.
        show.project.Clear();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // Builds a step of the given fade and hold with one record per pair, in the given order,
    // appends it to the item and recomputes the item's duration. Record order matters to the file:
    // a step whose list differs from the one before, even only in order, writes its own SIds.
    CStep* AddStep(CScene* item, int fade, int hold, const QList<std::pair<CFixture*, QByteArray>>& records)
    {
        auto* step = new CStep(item, false);
        step->m_fade = fade;
        step->m_hold = hold;
        for (const auto& r : records) {
            auto* record = new CStepFixture(r.first, item, false, false);
            record->m_levels = r.second;
            step->m_fixtures.append(record);
        }
        item->m_steps.append(step);
        item->UpdateDuration();
        return step;
    }

    // Every kind of record the file holds.
    void BuildRichShow()
    {
        CProject& p = show.project;
        // A seven-channel head whose first two channels are a coarse/fine pair, a three-channel
        // par and a one-channel cell for the matrix, each under its own library path.
        CProfile* head = show.AddProfile({TestChannel(1, 1, false), TestChannel(1, 0, true), 2, 7, 25, 26, 27}, 0,
                                         "Profiles/Heads/Spot.dvp");
        CProfile* par = show.AddProfile({25, 26, 27}, 0, "Profiles/Par.dvp");
        CProfile* cell = show.AddProfile({7}, 0, "Profiles/Cell.dvp");
        // Spots 1 and 2 with opposite invert flags, and pars 3 and 4, so both universes carry
        // fixtures.
        CFixture* spot1 = p.AddFixture(0, 0, 1, -1, "Spot 1", head, true, false, nullptr);
        CFixture* spot2 = p.AddFixture(10, 1, 2, -1, "Spot 2", head, false, true, nullptr);
        CFixture* par3 = show.Patch(par, 0, 20, 3);
        CFixture* par4 = show.Patch(par, 1, 0, 4);
        spot1->m_position = QPoint(100, 40);
        spot2->m_drawPicture = true;
        par3->m_drawFull = true;
        // A 2 x 2 matrix of cells 100 to 103; each cell gets a 20-pixel square at its grid place,
        // so cell 3 sits at (20, 20).
        CMatrix* matrix = p.AddMatrix(cell, 0, 2, 2, nullptr);
        Fake(matrix)->drawPicture = 1;   // the two flags stay apart
        Fake(matrix)->position = QPoint(300, 200);
        QList<CFixture*> cells;
        for (int i = 0; i < 4; ++i) {
            CFixture* f = p.AddFixture(100 + i, 0, 10 + i, 0, QStringLiteral("Cell %1").arg(i), cell, false, false,
                                       nullptr);
            f->m_position = QPoint(20 * (i % 2), 20 * (i / 2));
            Fake(matrix)->members.emplace_back(f, QRect(f->m_position, QSize(20, 20)));
            cells << f;
        }
        Fake(matrix)->sorted = true;
        // Free channels take levels without a fixture; the one at universe 0, address 300 shows in
        // SIds as -1|0|300.
        CFixture* free0 = p.GetFreeChannel(0, 300);
        CFixture* free1 = p.GetFreeChannel(1, 511);

        auto* intro = new CScene("Intro", kSceneKind);
        auto* mid = new CScene("Mid", kSceneKind);
        auto* end = new CScene("End", kSceneKind);
        // Scene order sets the indexes the file uses: OVDefaultStartScene 1 below is mid, the
        // second scene.
        p.m_scenes << intro << mid << end;
        intro->m_sceneFade = 1500;
        intro->m_loopCount = 3;
        intro->m_position = 2;
        intro->m_trigger.ParseShortCut("A");
        intro->m_trigger.ParseMidi("1|0|60|1|127");
        intro->m_trigger.m_autoRelease = 1;
        intro->m_jumpTarget = end;
        intro->m_defaultButtonPicture = 0;
        intro->m_buttonPicturePath = "/nowhere/button.png";
        intro->m_soundPath = "/nowhere/sound.wav";
        intro->m_playSound = 1;
        CSaTrigger& sa = intro->m_schedule;
        sa.m_button = 3;
        sa.m_remoteKey = 2;
        sa.m_inChannel = 9;
        sa.m_inLevel = 200;
        sa.m_scheduleEnabled = 1;
        sa.m_dateRange = 1;
        sa.m_days[1] = sa.m_days[5] = 1;
        // The start time in ms is (20 * 60 + 30) * 60000 = 73,800,000, which is written with
        // OVTHour 20; the end is 23 * 3,600,000 ms.
        sa.m_startTime = (20 * 60 + 30) * 60000;
        sa.m_endTime = 23 * 3600000;
        sa.m_fromDate = QDate(2026, 12, 24);
        sa.m_toDate = QDate(2027, 1, 2);
        const QByteArray spotLevels("\x10\x20\x30\x40\x50\x60\x70", 7);
        // Three Intro steps with one record list, so only the first writes SIds; the par's levels
        // change per step, 00 00 00, then 01 01 01, then 02 02 02.
        for (int i = 0; i < 3; ++i)
            AddStep(intro, 100 * i, 1000 + i,
                    {{spot1, spotLevels}, {par3, QByteArray(3, char(i))}, {free0, QByteArray(1, char(0x99))}});
        mid->m_memory = 1;
        mid->m_live = 0;
        mid->m_trigger.ParseDmx("2|1|5|127|10|200");
        mid->m_schedule.m_contact = 1;
        mid->m_schedule.m_repeat = 1;
        mid->m_schedule.m_repeatTime = 15 * 60000;
        // The two Mid steps hold the same fixtures in another order, so the second step writes its
        // own SIds.
        AddStep(mid, 0, 500, {{par3, "abc"}, {spot1, spotLevels}});
        AddStep(mid, 0, 500, {{spot1, spotLevels}, {par3, "def"}});   // same fixtures, other order
        end->m_autoJump = 1;
        end->m_trigger.ParseSa("1|2|3");
        // The End step refers to matrix cells, so cell records must reopen bound to the matrix
        // members.
        AddStep(end, 40, 80, {{cells[2], "\x01"}, {cells[0], "\x02"}});

        auto* program = new CScene("Program", kProgramKind);
        p.m_programs << program;
        program->m_releaseProgram = 0;
        // Activation mask entries 0 and 300 of universe 0 and 511 of universe 1, the same channels
        // the free records use.
        program->m_activationMasks[0][0] = 1;
        program->m_activationMasks[0][300] = 1;
        program->m_activationMasks[1][511] = 1;
        AddStep(program, 0, 2000, {{spot1, spotLevels}, {par4, "xyz"}, {free1, "\x05"}});
        AddStep(program, 250, 0, {{spot1, spotLevels}, {par4, "uvw"}, {free1, "\x06"}});

        auto* group = new CGroup;
        group->m_keyText = "F1";
        group->m_shortcutCode = FindKeyCode("F1");
        group->m_fixtures << spot1 << par4;
        // One selection per member: spot 1 selected and par 4 not, written as OVBeams "1;1|4;0".
        group->m_beamSelections << QList<bool>{true} << QList<bool>{false};
        p.m_groups << group;

        p.m_view.m_moveLocked = 1;
        p.m_view.m_magnetGrid = 1;
        p.m_view.m_drawImageBack = 1;
        p.m_view.m_imageBack = "/nowhere/plan.png";
        p.m_view.m_imageMode = 2;
        p.m_view.m_sceneRect = QRect(0, 0, 1600, 900);
        p.m_view.m_backColor = QColor(10, 20, 30);
        // Two port records of six numbers each, joined in OVDmxConfig as
        // 2;1;0;1;0;-1|2;0;1;-1;-1;-1.
        p.m_dmxConfig << CDmxConfig{2, 1, 0, 1, 0, -1} << CDmxConfig{2, 0, 1, -1, -1, -1};
        p.m_dmxMode = 2;
        p.m_defaultStartScene = mid;
        // Active universes are computed once the whole patch exists; reopened shows are expected
        // to have both universes marked.
        p.UpdateActiveUniverses(true);
    }

    FakeMatrixHooks hooks;   // outlives the show
    QTemporaryDir dir;
    // Two universes: configs read back with universes capped to 1, and a fixture on universe 5
    // needs the user's consent to widen them.
    TestShow show{2};
    FileHost host;
};

// ---------------------------------------------------------------- tests
TEST_F(ProjectFileTest, EveryRecordRoundTripsInEachStorageKind)
{
    // Each kind is saved from the same show and opened into a fresh show with its own host; the
    // reopened dump must equal the original, with no splash message, exactly one view refresh and
    // both universes active.
    BuildRichShow();
    const QString before = Dump(show.project);
    for (const char* suffix : {"dv2", "dv1", "ovs"}) {
        const QString path = Path(QStringLiteral("show.%1").arg(suffix));
        ASSERT_TRUE(show.project.Save(path)) << suffix;
        TestShow other(2);
        FileHost otherHost;
        other.project.SetHost(&otherHost);
        ASSERT_TRUE(other.project.Open(path)) << suffix << otherHost.m_splash.join("; ").toStdString();
        EXPECT_EQ(Dump(other.project).toStdString(), before.toStdString()) << suffix;
        EXPECT_TRUE(otherHost.m_splash.isEmpty());
        EXPECT_EQ(otherHost.m_refreshes, 1);
        EXPECT_EQ(other.project.m_activeUniverses, (std::vector<quint8>{1, 1}));
        other.project.Clear();
    }
    EXPECT_EQ(host.m_deviceStores, 3);   // the port records are refreshed before each save
}

TEST_F(ProjectFileTest, WritesTheTreeAsOtherReadersExpectIt)
{
    BuildRichShow();
    // Saved as .dv2 and read back as a DOM, the file must keep the section order and attribute
    // forms that other readers of the format expect.
    ASSERT_TRUE(show.project.Save(Path("show.dv2")));
    const QDomDocument dom = ReadDom(Path("show.dv2"));
    const QDomElement root = dom.documentElement();
    EXPECT_EQ(root.attribute("Version"), "2.0");
    QStringList sections;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        sections << e.tagName();
    EXPECT_EQ(sections, QStringList({"OVParams", "OVPatch", "OVScenes", "OVPrograms", "OVGroups"}));

    const QDomElement params = Nth(root, "OVParams");
    EXPECT_EQ(params.attribute("OVSceneRectX"), "1600");
    // The background colour is packed as red + green * 256 + blue * 65536: 10 + 5120 + 1966080 =
    // 1971210.
    EXPECT_EQ(params.attribute("OVSceneColorBack"), QString::number(10 + 20 * 256 + 30 * 65536));
    // The start scene is written as its index: mid is scene 1.
    EXPECT_EQ(params.attribute("OVDefaultStartScene"), "1");
    EXPECT_EQ(params.attribute("OVDmxConfig"), "2;1;0;1;0;-1|2;0;1;-1;-1;-1");

    // Entries: the spots, the pars, the matrix; each profile with one mode.
    const QDomNodeList entries = root.elementsByTagName("OVFixtures");
    ASSERT_EQ(entries.count(), 3);
    const QDomElement library = entries.item(2).toElement().firstChildElement("OVLibrary");
    EXPECT_EQ(library.attribute("OVName"), "Cell");
    EXPECT_EQ(library.attribute("OVMatrixId"), "0");
    const QDomElement matrix = library.firstChildElement("OVMatrix");
    EXPECT_EQ(matrix.attribute("OVDrawPicture"), "1");
    EXPECT_EQ(matrix.attribute("OVDrawFull"), "0");
    EXPECT_EQ(entries.item(0).toElement().elementsByTagName("OVFixture").count(), 2);
    // OVNumber counts every patched fixture: two spots, two pars and four cells make 8.
    EXPECT_EQ(Nth(root, "OVPatch").attribute("OVNumber"), "8");

    // SIds: on the first step, then only where the list changes.
    const QDomNodeList data = root.elementsByTagName("SData");
    // One SData per step: 3 in Intro, 2 in Mid, 1 in End and 2 in the program.
    ASSERT_EQ(data.count(), 3 + 2 + 1 + 2);
    // Intro's first step carries SIds and its next two reuse them; both Mid steps carry them
    // because the second lists the same fixtures in another order; End's only step and the
    // program's first carry them, and the program's second reuses them.
    const QList<bool> carries{true, false, false, true, true, true, true, false};
    for (int i = 0; i < data.count(); ++i)
        EXPECT_EQ(data.item(i).toElement().hasAttribute("SIds"), carries[i]) << i;
    // Each record is written as id|byte count, spot 1 with 7 and par 3 with 3, and the free
    // channel as -1|universe|address.
    EXPECT_EQ(data.item(0).toElement().attribute("SIds"), "1|7|3|3|-1|0|300");

    // One mask per universe in use although OVNumber counts them all.
    const QDomElement activ = Nth(root, "OVActivUniverses");
    EXPECT_EQ(activ.attribute("OVNumber"), "2");
    EXPECT_EQ(activ.elementsByTagName("OVActivUniverse").count(), 2);

    // The first OVTrigger is Intro's: its button is written, the unset contact is left out, and
    // the start time is split into an hour attribute.
    const QDomElement trigger = Nth(root, "OVTrigger");
    EXPECT_EQ(trigger.attribute("OVTButton"), "3");
    EXPECT_FALSE(trigger.hasAttribute("OVTContact"));
    EXPECT_EQ(trigger.firstChildElement("OVTStartTime").attribute("OVTHour"), "20");
    EXPECT_EQ(trigger.firstChildElement("OVTEndDate").attribute("OVTYear"), "2027");
    EXPECT_EQ(Nth(root, "OVScene", 1).attribute("OVDmxTrigger"), "2|1|5|127|10|200");
    EXPECT_EQ(Nth(root, "OVGroup").attribute("OVBeams"), "1;1|4;0");
}

TEST_F(ProjectFileTest, ScheduleFormsFollowTheirFlags)
{
    CScene* scene = show.project.NewScene(0, "S");
    CSaTrigger& t = scene->m_schedule;
    t.m_dateRange = 1;   // without the schedule flag: neither time nor date
    t.m_repeat = 1;
    t.m_repeatTime = 90 * 60000;
    // Only the repeat is written, as an OVTRepeat child; the date-range flag alone writes neither
    // time, date nor day attributes.
    ASSERT_TRUE(show.project.Save(Path("s.dv2")));
    const QDomElement trigger = Nth(ReadDom(Path("s.dv2")).documentElement(), "OVTrigger");
    QStringList children;
    for (QDomElement e = trigger.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children << e.tagName();
    EXPECT_EQ(children, QStringList{"OVTRepeat"});
    EXPECT_FALSE(trigger.hasAttribute("OVTSunday"));

    // Nothing set: no element at all.
    t = CSaTrigger();
    ASSERT_TRUE(show.project.Save(Path("s.dv2")));
    // A default schedule writes no OVTrigger at all, so Nth finds a null element.
    EXPECT_TRUE(Nth(ReadDom(Path("s.dv2")).documentElement(), "OVTrigger").isNull());
}

TEST_F(ProjectFileTest, ActivationMasksOfUnusedUniversesAreNotWritten)
{
    CProfile* dimmer = show.AddProfile({7}, 0, "Profiles/Dim.dvp");
    show.Patch(dimmer, 0, 0, 1);
    show.project.UpdateActiveUniverses(true);
    CScene* program = show.project.NewProgram(0, "P");
    program->m_activationMasks[0][0] = 1;
    // Only universe 0 carries a fixture, so only its mask is written, while OVNumber still says 2
    // for the show's two universes.
    ASSERT_TRUE(show.project.Save(Path("p.dv2")));
    const QDomElement activ = Nth(ReadDom(Path("p.dv2")).documentElement(), "OVActivUniverses");
    EXPECT_EQ(activ.attribute("OVNumber"), "2");
    ASSERT_EQ(activ.elementsByTagName("OVActivUniverse").count(), 1);
    EXPECT_EQ(Nth(activ, "OVActivUniverse").attribute("OVUniverse"), "0");
    EXPECT_TRUE(Nth(activ, "OVActivUniverse").attribute("OVActivBuffer").startsWith("10"));

    // A failed write says so and keeps nothing half-written.
    EXPECT_FALSE(show.project.Save(Path("no/such/folder/p.dv2")));
}

// Files written by hand: the reader's own rules on what it finds.
TEST_F(ProjectFileTest, ReaderRulesOnHandWrittenFiles)
{
    // Base show: a two-channel dimmer patched as fixture 5, and scene S jumping to T with its auto
    // jump set, saved and then edited by hand.
    CProfile* dimmer = show.AddProfile({7, 7}, 0, "Profiles/Dim.dvp");
    show.Patch(dimmer, 0, 0, 5);
    auto* scene = new CScene("S", kSceneKind);
    show.project.m_scenes << scene;
    auto* target = new CScene("T", kSceneKind);
    show.project.m_scenes << target;
    scene->m_jumpTarget = target;
    scene->m_autoJump = 1;
    ASSERT_TRUE(show.project.Save(Path("base.dv2")));

    Rewrite(Path("base.dv2"), Path("hand.dv2"), [](QDomElement root) {
        QDomElement s = Nth(root, "OVScene");
        // OVJump gives the target as an index: 1 is T.
        s.setAttribute("OVJump", "1");
        s.setAttribute("OVAutoJump", "1");   // ignored: there is a jump
        s.setAttribute("OVFade", "-40");     // plays as 0
        QDomElement steps = s.firstChildElement("OVSteps");
        QDomDocument doc = root.ownerDocument();
        // Free channel outside the universes (skipped with its byte), an
        // unknown fixture (skipped with its bytes), then the fixture; the
        // second step reuses the list.
        for (const char* lvl : {"\x01\x07\x08\x0a\x0b", "\x02\x17\x18\x1a\x1b"}) {
            QDomElement step = doc.createElement("OVStep");
            QDomElement data = doc.createElement("SData");
            // Only the first new step gets SIds. Trace of its five bytes: 01 goes with the free
            // channel on universe 9, 07 08 with unknown fixture 42, 0a 0b with fixture 5, which
            // alone survives as f5=0a0b; the second step's bytes give f5=1a1b.
            if (steps.elementsByTagName("OVStep").isEmpty())
                data.setAttribute("SIds", "-1|9|0|42|2|5|2|-1|0");   // the trailing -1 lacks its numbers
            data.setAttribute("SLvl", EncodeStepLevels(QByteArray(lvl)));
            step.appendChild(data);
            steps.appendChild(step);
        }
        // The old step form.
        QDomElement old = doc.createElement("OVStep");
        QDomElement fixts = doc.createElement("OVStepFixts");
        QDomElement fixt = doc.createElement("OVStepFixt");
        // An old-form record of a free channel: id -1 with universe 1, address 7 and a decimal
        // buffer of 255, read back as c1.7=ff.
        fixt.setAttribute("OVId", "-1");
        fixt.setAttribute("OVUniverse", "1");
        fixt.setAttribute("OVAddress", "7");
        fixt.setAttribute("OVDmxBuffer", "255");
        fixts.appendChild(fixt);
        old.appendChild(fixts);
        steps.appendChild(old);
        // A group whose fixture left the patch is dropped; a config record of
        // 5 numbers is dropped and universes are capped.
        QDomElement groups = doc.createElement("OVGroups");
        QDomElement gone = doc.createElement("OVGroup");
        gone.setAttribute("OVShortCut", "B");
        gone.setAttribute("OVBeams", "77;1|x");
        groups.appendChild(gone);
        root.appendChild(groups);
        // The first config has five numbers and is dropped; the second names universe 9 and is
        // kept with that universe capped to 1.
        Nth(root, "OVParams").setAttribute("OVDmxConfig", "1;2;3;4;5|2;2;9;0;-1;-1");
        // A mode the reader does not accept reads back as 0.
        Nth(root, "OVParams").setAttribute("OVDmxMode", "7");
    });

    TestShow other(2);
    FileHost otherHost;
    other.project.SetHost(&otherHost);
    ASSERT_TRUE(other.project.Open(Path("hand.dv2"))) << otherHost.m_splash.join("; ").toStdString();
    // value(0) gives null rather than failing when no scene was read, which ASSERT_TRUE then
    // reports.
    const CScene* s = other.project.m_scenes.value(0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_jumpTarget, other.project.m_scenes.value(1));
    // The auto jump reads as 0 because the scene has a jump target, and the fade of -40 as 0.
    EXPECT_EQ(s->m_autoJump, 0);
    EXPECT_EQ(s->m_sceneFade, 0);
    ASSERT_EQ(s->m_steps.size(), 3);
    // Cutting the item's text after its first five lines keeps only the step lines; each step
    // reads fade 0 and hold 1000.
    EXPECT_EQ(DumpItem(*s).section('\n', 5),
              QString(" step 0 1000: f5=0a0b\n step 0 1000: f5=1a1b\n step 0 1000: c1.7=ff\n"));
    EXPECT_TRUE(other.project.m_groups.isEmpty());
    ASSERT_EQ(other.project.m_dmxConfig.size(), 1);
    EXPECT_EQ(other.project.m_dmxConfig[0].m_universeA, 1);   // capped at the universe count - 1
    EXPECT_EQ(other.project.m_dmxMode, 0);
    other.project.Clear();
}

TEST_F(ProjectFileTest, OldVersionReadsLevelsFromRawTextUnits)
{
    CProfile* dimmer = show.AddProfile({7, 7}, 0, "Profiles/Dim.dvp");
    show.Patch(dimmer, 0, 0, 5);
    auto* scene = new CScene("S", kSceneKind);
    show.project.m_scenes << scene;
    ASSERT_TRUE(show.project.Save(Path("base.ovs")));
    // Version 1.0 takes SLvl as raw text: each 16-bit unit holds two bytes of the compressed
    // levels, low byte first, so the loop packs them pairwise into QChars.
    const QByteArray compressed = CompressBytes(QByteArray("\x33\x44", 2));
    QString raw;
    for (int i = 0; i + 1 < compressed.size(); i += 2)
        raw += QChar(ushort(quint8(compressed[i]) | (quint8(compressed[i + 1]) << 8)));
    // An odd length would lose the last byte from the packed text.
    ASSERT_EQ(compressed.size() % 2, 0);
    Rewrite(Path("base.ovs"), Path("old.ovs"), [&](QDomElement root) {
        root.setAttribute("Version", "1.0");
        QDomDocument doc = root.ownerDocument();
        QDomElement step = doc.createElement("OVStep");
        QDomElement data = doc.createElement("SData");
        // Fixture 5 with two bytes, so the levels read back as 33 44.
        data.setAttribute("SIds", "5|2");
        data.setAttribute("SLvl", raw);
        step.appendChild(data);
        Nth(root, "OVScene").firstChildElement("OVSteps").appendChild(step);
    });
    TestShow other(2);
    ASSERT_TRUE(other.project.Open(Path("old.ovs")));
    ASSERT_EQ(other.project.m_scenes.value(0)->m_steps.size(), 1);
    EXPECT_EQ(other.project.m_scenes[0]->m_steps[0]->m_fixtures.value(0)->m_levels, QByteArray("\x33\x44"));
    other.project.Clear();
}

// A file that fails leaves the open show and what plays of it as they were,
// and the user is told why.
TEST_F(ProjectFileTest, RefusedFilesLeaveTheShowAndPlaybackIntact)
{
    BuildRichShow();
    ASSERT_TRUE(show.project.Save(Path("good.dv2")));
    struct Case {
        const char* name;
        std::function<void(QDomElement)> change;   // null: the bytes below are the file
        QByteArray bytes;
    };
    // Each case is either a tree edit of good.dv2, bytes written as the file, or, for missing.dv2,
    // neither, so no file exists.
    const Case cases[] = {
        {"garbled.dv2", nullptr, QByteArray::fromHex("00000010ffff") + "garbage that does not inflate"},
        {"garbled.dv1", nullptr, "3c4f5646696c65"},   // "<OVFile" cut short
        {"garbled.ovs", nullptr, "plain text, not shifted"},
        {"wrongroot.dv2", [](QDomElement root) { root.setTagName("OVOther"); }, {}},
        {"truncated.dv2", nullptr, FileBytes(Path("good.dv2")).chopped(40)},
        // Good files under the suffix of another storage kind.
        {"compressed.dv1", nullptr, FileBytes(Path("good.dv2"))},
        {"compressed.ovs", nullptr, FileBytes(Path("good.dv2"))},
        {"hex.dv2", nullptr, EncodeStorage(kXmlHex, "<OVFile Version=\"2.0\"/>")},
        {"hex.ovs", nullptr, EncodeStorage(kXmlHex, "<OVFile Version=\"2.0\"/>")},
        {"missing.dv2", nullptr, {}},
    };
    // Playback state is set before the loop so each refusal can be checked to leave it alone: a
    // playing entry, one stop request and running set.
    auto* playing = new CPlayingScene(show.project.m_scenes[0]);
    show.project.m_playingEntry = playing;
    show.project.m_stopRequests << show.project.m_scenes[1];
    show.project.m_running = 1;
    const QString before = Dump(show.project);
    for (const Case& c : cases) {
        const QString path = Path(c.name);
        // A case with neither a change nor bytes writes nothing, so the open meets a missing file.
        if (c.change)
            Rewrite(Path("good.dv2"), path, c.change);
        else if (!c.bytes.isEmpty())
            WriteFileBytes(path, c.bytes);
        // The host's logs are cleared per case, so each case must produce exactly one non-empty
        // message and one 4000 ms wait of its own.
        host.m_splash.clear();
        host.m_waits.clear();
        EXPECT_FALSE(show.project.Open(path)) << c.name;
        EXPECT_EQ(Dump(show.project), before) << c.name;
        EXPECT_EQ(show.project.m_playingEntry, playing) << c.name;
        EXPECT_EQ(show.project.m_stopRequests.size(), 1) << c.name;
        EXPECT_EQ(show.project.m_running, 1) << c.name;
        EXPECT_EQ(host.m_splash.size(), 1) << c.name;
        EXPECT_FALSE(host.m_splash.value(0).isEmpty()) << c.name;
        EXPECT_EQ(host.m_waits, QList<int>{4000}) << c.name;
        // A refused open leaves no report behind from what it read before refusing.
        EXPECT_TRUE(show.project.OpenReport().IsEmpty()) << c.name;
    }
}

// One damaged record costs the show that record only: the rest opens as the
// undamaged show would, and the report names what was left out.
TEST_F(ProjectFileTest, DamagedRecordsAreSkippedAndNamed)
{
    BuildRichShow();
    // A step in the old form, whose records carry their levels as decimals.
    const auto oldForm = [](QDomElement root, const char* par3Levels) {
        // Replaces the first Mid step's SData with two OVStepFixt records: par 3 with the given
        // decimal text and spot 1 with 21 digits for its seven levels, three digits a level.
        QDomElement step = StepOf(root, "Mid", 0);
        QDomDocument doc = root.ownerDocument();
        step.removeChild(step.firstChildElement("SData"));
        QDomElement fixts = doc.createElement("OVStepFixts");
        const std::pair<const char*, const char*> records[] = {{"3", par3Levels},
                                                               {"1", "016032048064080096112"}};
        for (const auto& r : records) {
            QDomElement fixt = doc.createElement("OVStepFixt");
            fixt.setAttribute("OVId", r.first);
            fixt.setAttribute("OVDmxBuffer", r.second);
            fixts.appendChild(fixt);
        }
        step.appendChild(fixts);
    };
    const QByteArray spotLevels("\x10\x20\x30\x40\x50\x60\x70", 7);
    struct Case {
        const char* what;
        std::function<void(QDomElement)> damage;
        std::function<void(CProject&)> expect;   // the undamaged show made into what must open
        COpenReport::Kind kind;
        int count;
        QStringList names;
    };
    // Each case damages one record, gives the edit of the undamaged show that the damaged file
    // must match, and the expected report kind, count and names; the pars appear in the report as
    // F3 and F4 and spot 2 by its name.
    const Case cases[] = {
        {"fixture past the universe end", [](QDomElement root) {
             With(root, "OVFixture", "OVId", "3").setAttribute("OVAddress", "510");   // 3 channels
         }, [](CProject& p) { DropFixture(p, 3); }, COpenReport::kFixtureOutside, 1, {"F3"}},
        {"fixture on a negative universe", [](QDomElement root) {
             With(root, "OVFixture", "OVId", "2").setAttribute("OVUniverse", "-1");
         }, [](CProject& p) { DropFixture(p, 2); }, COpenReport::kFixtureOutside, 1, {"Spot 2"}},
        {"fixture at a negative address", [](QDomElement root) {
             With(root, "OVFixture", "OVId", "4").setAttribute("OVAddress", "-3");
         }, [](CProject& p) {
             DropFixture(p, 4);
             // Par 4 is the last member of the F1 group, so the group loses that member and its
             // beam selection too.
             p.m_groups[0]->m_fixtures.removeLast();
             p.m_groups[0]->m_beamSelections.removeLast();
         }, COpenReport::kFixtureOutside, 1, {"F4"}},
        {"SIds byte count other than the channel count", [&](QDomElement root) {
             QDomElement data = StepOf(root, "Mid", 0).firstChildElement("SData");
             // SIds gives spot 1 eight bytes though it has seven channels; the levels supply
             // exactly 3 + 8 bytes, so only the spot record is refused.
             data.setAttribute("SIds", "3|3|1|8");
             data.setAttribute("SLvl", EncodeStepLevels("abc" + spotLevels + '\x01'));
         }, [](CProject& p) { DropRecords(p, "Mid", 0, 1); }, COpenReport::kStepMismatch, 1, {"Mid"}},
        {"levels shorter than SIds says", [&](QDomElement root) {
             // Four bytes are too few for par 3's three and spot 1's seven: par 3 is read and the
             // spot record dropped.
             StepOf(root, "Mid", 0).firstChildElement("SData").setAttribute("SLvl", EncodeStepLevels("abc\x10"));
         }, [](CProject& p) { DropRecords(p, "Mid", 0, 1); }, COpenReport::kStepMismatch, 1, {"Mid"}},
        {"negative SIds byte count", [&](QDomElement root) {
             // A negative count for par 3 costs both Mid records, par 3 and spot 1, counted as two
             // but named once as Mid.
             StepOf(root, "Mid", 0).firstChildElement("SData").setAttribute("SIds", "3|-3|1|7");
         }, [](CProject& p) {
             DropRecords(p, "Mid", 0, 3);
             DropRecords(p, "Mid", 0, 1);
         }, COpenReport::kStepMismatch, 2, {"Mid"}},
        // The first step carries the SIds of all three: they still serve the others.
        {"undecodable level text", [](QDomElement root) {
             // 0g is not valid level text, so Intro's first step keeps none of its records.
             StepOf(root, "Intro", 0).firstChildElement("SData").setAttribute("SLvl", "0g");
         }, [](CProject& p) {
             qDeleteAll(ItemNamed(p, "Intro")->m_steps[0]->m_fixtures);
             ItemNamed(p, "Intro")->m_steps[0]->m_fixtures.clear();
         }, COpenReport::kStepLevels, 1, {"Intro"}},
        {"level text that is no compressed data", [](QDomElement root) {
             // Valid hex that does not inflate costs the program's second step its records.
             StepOf(root, "Program", 1).firstChildElement("SData").setAttribute("SLvl", "00000010ffff");
         }, [](CProject& p) {
             qDeleteAll(ItemNamed(p, "Program")->m_steps[1]->m_fixtures);
             ItemNamed(p, "Program")->m_steps[1]->m_fixtures.clear();
         }, COpenReport::kStepLevels, 1, {"Program"}},
        {"old-form levels of the wrong length", [&](QDomElement root) { oldForm(root, "097098"); },
         [](CProject& p) { DropRecords(p, "Mid", 0, 3); }, COpenReport::kStepMismatch, 1, {"Mid"}},
        {"hold beyond the play clock", [](QDomElement root) {
             // 2,000,000,000 ms is past the play clock: the hold is cut to kMaxTimeMs and the
             // duration recomputed.
             StepOf(root, "Intro", 1).setAttribute("OVWait", "2000000000");
         }, [](CProject& p) {
             ItemNamed(p, "Intro")->m_steps[1]->m_hold = kMaxTimeMs;
             ItemNamed(p, "Intro")->UpdateDuration();
         }, COpenReport::kTimeShortened, 1, {"Intro"}},
        {"fades beyond the play clock", [](QDomElement root) {
             // Both times are cut, giving a count of 2 and the names End then Program in the order
             // they were read.
             With(root, "OVScene", "OVName", "End").setAttribute("OVFade", "2147483647");
             StepOf(root, "Program", 0).setAttribute("OVFade", "600000000");
         }, [](CProject& p) {
             ItemNamed(p, "End")->m_sceneFade = kMaxTimeMs;
             ItemNamed(p, "Program")->m_steps[0]->m_fade = kMaxTimeMs;
             ItemNamed(p, "Program")->UpdateDuration();
         }, COpenReport::kTimeShortened, 2, {"End", "Program"}},
    };
    // The old form is read as it stands; its undamaged twin is the reference.
    for (const char* suffix : {"dv2", "dv1", "ovs"}) {
        // Each storage kind is saved afresh and every case is checked against that file.
        const QString good = Path(QStringLiteral("good.%1").arg(suffix));
        ASSERT_TRUE(show.project.Save(good));
        for (const Case& c : cases) {
            const QString what = QStringLiteral("%1 (%2)").arg(c.what, suffix);
            QString reference = good;
            // For the old-form case the reference holds the same step in old form with three
            // correct levels, so only the damage differs between reference and damaged file.
            if (QString(c.what).startsWith("old-form")) {
                reference = Path(QStringLiteral("old.%1").arg(suffix));
                Rewrite(good, reference, [&](QDomElement root) { oldForm(root, "097098099"); });
            }
            // The expected show is opened from the undamaged reference and then edited by
            // c.expect, so both shows have passed through the reader.
            TestShow expected(2);
            ASSERT_TRUE(expected.project.Open(reference));
            ASSERT_TRUE(expected.project.OpenReport().IsEmpty());
            c.expect(expected.project);

            const QString damaged = Path(QStringLiteral("damaged.%1").arg(suffix));
            Rewrite(good, damaged, c.damage);
            TestShow other(2);
            FileHost otherHost;
            other.project.SetHost(&otherHost);
            // A damaged record does not refuse the file: it opens without a splash message and the
            // report holds the loss.
            ASSERT_TRUE(other.project.Open(damaged)) << what.toStdString();
            EXPECT_EQ(Dump(other.project).toStdString(), Dump(expected.project).toStdString()) << what.toStdString();
            EXPECT_TRUE(otherHost.m_splash.isEmpty()) << what.toStdString();
            const COpenReport& report = other.project.OpenReport();
            EXPECT_EQ(report.Count(c.kind), c.count) << what.toStdString();
            EXPECT_EQ(report.Names(c.kind), c.names) << what.toStdString();
            // The report's single line ends with the item or fixture names joined by a comma and a
            // space.
            EXPECT_TRUE(report.Text().endsWith(c.names.join(", "))) << report.Text().toStdString();
            EXPECT_EQ(report.Text().count('\n'), 0) << what.toStdString();   // one kind, one line
            other.project.Clear();
            expected.project.Clear();
        }
    }
}

TEST_F(ProjectFileTest, PatchBeyondTheUniverseCountAsksAndRefuses)
{
    BuildRichShow();
    ASSERT_TRUE(show.project.Save(Path("good.dv2")));
    Rewrite(Path("good.dv2"), Path("wide.dv2"), [](QDomElement root) {
        // The first OVFixture moved to universe 5 needs six universes, more than the show's two.
        Nth(root, "OVFixture").setAttribute("OVUniverse", "5");
    });
    const QString before = Dump(show.project);
    // Either answer refuses the file and leaves the show unchanged; only the Yes stores the new
    // count of 6.
    for (bool yes : {false, true}) {
        host.m_answer = yes;
        EXPECT_FALSE(show.project.Open(Path("wide.dv2")));
        EXPECT_EQ(Dump(show.project), before);
    }
    EXPECT_EQ(host.m_questions, 2);
    EXPECT_EQ(host.m_settingsUniverses, 6);   // only the Yes stores it
}

TEST_F(ProjectFileTest, OpenAndNewStopPlaybackFirst)
{
    BuildRichShow();
    ASSERT_TRUE(show.project.Save(Path("good.dv2")));
    const QString saved = Dump(show.project);
    // Round 0 opens the saved show over a playing one, round 1 starts a new show; each must first
    // stop playback and clear live entries, stop requests, the current item and the selection.
    for (int round = 0; round < 2; ++round) {
        CProject& p = show.project;
        p.m_currentItem = p.m_scenes[0];
        // Playing holds the render guard, which Open and New must release.
        ASSERT_TRUE(p.Play(false, false));
        ASSERT_EQ(p.m_renderGuard, 1);   // playing holds it
        p.m_liveEntries << new CPlayingScene(p.m_scenes[1]);
        p.m_stopRequests << p.m_scenes[2];
        p.m_selectedFixtures << p.m_patch[0];
        if (round == 0)
            ASSERT_TRUE(p.Open(Path("good.dv2")));
        else
            p.New();
        EXPECT_EQ(p.m_playingEntry, nullptr);
        EXPECT_TRUE(p.m_liveEntries.isEmpty());
        EXPECT_TRUE(p.m_stopRequests.isEmpty());
        EXPECT_EQ(p.m_running, 0);
        // Left set, the guard would refuse every edit of the new show.
        EXPECT_EQ(p.m_renderGuard, 0);
        // Rendering after the reset reaches the host once more.
        const int refreshes = host.Calls().count("RefreshFixtureLevels");
        p.RenderCurrentStep(false);
        EXPECT_EQ(host.Calls().count("RefreshFixtureLevels"), refreshes + 1);
        // OnPlayStopped is called once per round, so the stop happens inside Open and New.
        EXPECT_EQ(host.Calls().count("OnPlayStopped"), round + 1);
        EXPECT_EQ(p.m_currentItem, nullptr);
        EXPECT_TRUE(p.m_selectedFixtures.isEmpty());
    }
    // After the New of round 1 the show is empty.
    EXPECT_TRUE(show.project.m_patch.isEmpty());
    EXPECT_TRUE(show.project.m_scenes.isEmpty());
    // One refresh from the open and one from New.
    EXPECT_EQ(host.m_refreshes, 2);
}

// What the editors can make reopens as it was, in every storage kind, and
// saving the reopened show gives the same bytes again.
TEST_F(ProjectFileTest, ShowsTheEditorsCanMakeAlwaysReopen)
{
    CProject& p = show.project;
    struct Case {
        const char* what;
        std::function<void()> build;
        QString expected;   // empty: the show as built
    };
    // odd holds U+FFFE, U+FFFF and a lone U+D800 between the letters a to d, characters XML text
    // cannot carry; only these are expected to vanish, leaving abcd.
    const QString odd = QStringLiteral("a") + QChar(0xFFFE) + "b" + QChar(0xFFFF) + "c" + QChar(0xD800) + "d";
    const Case cases[] = {
        {"two profiles of one file name in two folders", [&] {
             // A/Spot.dvp and B/Spot.dvp share a file name; fixtures 1 and 3 use the first and
             // fixture 2 the second, and each must reopen with its own.
             CProfile* a = show.AddProfile({7, 7}, 0, "A/Spot.dvp");
             CProfile* b = show.AddProfile({1}, 0, "B/Spot.dvp");
             CFixture* f1 = show.Patch(a, 0, 0, 1);
             CFixture* f2 = show.Patch(b, 0, 10, 2);
             CFixture* f3 = show.Patch(a, 0, 20, 3);
             auto* scene = new CScene("S", kSceneKind);
             p.m_scenes << scene;
             AddStep(scene, 0, 100, {{f1, "\x01\x02"}, {f2, "\x03"}, {f3, "\x04\x05"}});
         }, {}},
        // The largest times the time editor allows, longer in all than a
        // quarter of the play clock's range.
        {"a pass of 102 of the longest steps", [&] {
             // 102 steps of 2,639,960 ms fade and 2,639,960 ms hold sum to 102 * 5,279,920 =
             // 538,551,840 ms for one pass.
             CFixture* f = show.Patch(show.AddProfile({7}, 0, "Dim.dvp"), 0, 0, 1);
             auto* scene = new CScene("Long", kSceneKind);
             p.m_scenes << scene;
             for (int i = 0; i < 102; ++i)
                 AddStep(scene, 2639960, 2639960, {{f, QByteArray(1, char(i))}});
         }, {}},
        // Characters a name can hold but the file cannot are left out;
        // control characters, line ends and tabs read back as they were.
        {"names with characters the file cannot hold", [&] {
             CProfile* profile = show.AddProfile({7}, 0, "Dim.dvp");
             profile->GetChannel(0)->m_name = "Ch" + odd;
             // The channel, fixture and scene names each carry odd; the fixture name adds a
             // control character, tab, CR, LF and U+FDD0, which must all read back unchanged.
             CFixture* f = p.AddFixture(0, 0, 1, -1, "Fix" + odd + QChar(1) + "\t\r\n" + QChar(0xFDD0), profile,
                                        false, false, nullptr);
             auto* scene = new CScene("Scene" + odd + QChar(0x1F), kSceneKind);
             p.m_scenes << scene;
             AddStep(scene, 0, 100, {{f, "\x09"}});
         }, QStringLiteral("abcd")},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty project.
        p.Clear();
        c.build();
        p.UpdateActiveUniverses(true);
        QString before = Dump(p);
        // The expected dump is the built one with odd replaced by abcd wherever it appears.
        if (!c.expected.isEmpty())
            before.replace(odd, c.expected);
        for (const char* suffix : {"dv2", "dv1", "ovs"}) {
            const QString what = QStringLiteral("%1 (%2)").arg(c.what, suffix);
            const QString path = Path(QStringLiteral("show.%1").arg(suffix));
            ASSERT_TRUE(p.Save(path)) << what.toStdString();
            TestShow other(2);
            FileHost otherHost;
            other.project.SetHost(&otherHost);
            ASSERT_TRUE(other.project.Open(path)) << what.toStdString() << otherHost.m_splash.join("").toStdString();
            EXPECT_EQ(Dump(other.project).toStdString(), before.toStdString()) << what.toStdString();
            EXPECT_TRUE(other.project.OpenReport().IsEmpty()) << what.toStdString();
            // A byte-identical second save is checked only for shows that lost no characters.
            if (c.expected.isEmpty()) {
                const QString again = Path(QStringLiteral("again.%1").arg(suffix));
                ASSERT_TRUE(other.project.Save(again));
                EXPECT_EQ(FileBytes(again), FileBytes(path)) << what.toStdString();
            }
            other.project.Clear();
        }
    }
    p.Clear();
}

// A damaged file may give two matrices of different profiles one id: saved,
// each keeps its own profile, so the show reopens as it opened.
TEST_F(ProjectFileTest, MatricesSharingAnIdKeepTheirProfiles)
{
    BuildRichShow();
    ASSERT_TRUE(show.project.Save(Path("good.dv2")));
    Rewrite(Path("good.dv2"), Path("twins.dv2"), [](QDomElement root) {
        // The matrix's OVFixtures entry is cloned whole, keeping OVMatrixId 0, and the clone's
        // mode gets a second channel, so the twin has a different profile under the same id.
        const QDomElement library = With(root, "OVLibrary", "OVMatrixId", "0");
        QDomElement twin = library.parentNode().cloneNode(true).toElement();
        QDomElement mode = Nth(twin, "OVMode");
        mode.appendChild(mode.firstChildElement("OVChannel").cloneNode(true));
        const QDomNodeList cells = twin.elementsByTagName("OVFixture");
        // The cloned cells get ids 20 to 23 at addresses 200, 202, 204 and 206, two apart for
        // their two channels.
        for (int i = 0; i < cells.size(); ++i) {
            cells.item(i).toElement().setAttribute("OVId", QString::number(20 + i));
            cells.item(i).toElement().setAttribute("OVAddress", QString::number(200 + 2 * i));
        }
        library.parentNode().parentNode().appendChild(twin);
    });
    TestShow first(2);
    ASSERT_TRUE(first.project.Open(Path("twins.dv2")));
    ASSERT_EQ(first.project.m_matrices.size(), 2);
    // The save must write each matrix with its own profile, so the second open gives the first
    // open's dump and an empty report.
    ASSERT_TRUE(first.project.Save(Path("again.dv2")));
    TestShow second(2);
    ASSERT_TRUE(second.project.Open(Path("again.dv2")));
    EXPECT_EQ(Dump(second.project).toStdString(), Dump(first.project).toStdString());
    EXPECT_TRUE(second.project.OpenReport().IsEmpty());
    first.project.Clear();
    second.project.Clear();
}

// A save that runs out of memory anywhere (its tree, the levels' encoder, the
// text, the writer) fails like any failed save: false, told as memory, the
// file it would replace as it was, no temporary beside it, the show as it
// was; once memory is back the same show saves and reopens whole.
TEST_F(ProjectFileTest, ASaveShortOfMemoryAnywhereKeepsTheOldFileAndTheShow)
{
    BuildRichShow();
    const QString before = Dump(show.project);
    const QString path = Path("show.dv2");
    {
        // An older show is saved first at the same path, so each failed save can be checked to
        // leave that file byte for byte.
        TestShow older;
        older.project.NewScene(0, "Older");
        ASSERT_TRUE(older.project.Save(path));
    }
    const QByteArray old = FileBytes(path);
    bool saved = false;
    bool noMemory = false;
    QString error;
    // EveryFailure runs the save with allocations failing in turn, running the check after each
    // refused save, and returns how many saves were refused; the run after the last refusal must
    // succeed.
    const int refusals = FailingAllocations::EveryFailure(
        nullptr, [&] { saved = show.project.Save(path, &error, nullptr, &noMemory); },
        [&] {
            ASSERT_FALSE(saved);
            EXPECT_TRUE(noMemory);
            EXPECT_EQ(error, GetText(kTextNoMemoryToSave));
            EXPECT_EQ(FileBytes(path), old);
            // Neither a visible nor a hidden .tmp file may be left in the folder.
            EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList());
            EXPECT_EQ(Dump(show.project), before);
        },
        3);
    EXPECT_GT(refusals, 50);
    ASSERT_TRUE(saved) << error.toStdString();
    EXPECT_FALSE(noMemory);
    TestShow other(2);
    ASSERT_TRUE(other.project.Open(path));
    EXPECT_EQ(Dump(other.project).toStdString(), before.toStdString());
    other.project.Clear();
}

// Attributes come in one order whatever order the hash of the tree keeps, so
// a show saved twice, or saved again after reopening, is byte for byte the same.
TEST_F(ProjectFileTest, SavingTwiceGivesTheSameBytes)
{
    BuildRichShow();
    for (const char* suffix : {"dv2", "dv1", "ovs"}) {
        // Each kind is saved twice by one show and once more by a show reopened from the first
        // file; all three must match byte for byte.
        const QString first = Path(QStringLiteral("first.%1").arg(suffix));
        const QString second = Path(QStringLiteral("second.%1").arg(suffix));
        ASSERT_TRUE(show.project.Save(first));
        ASSERT_TRUE(show.project.Save(second));
        EXPECT_EQ(FileBytes(first), FileBytes(second)) << suffix;
        TestShow other(2);
        ASSERT_TRUE(other.project.Open(first));
        const QString third = Path(QStringLiteral("third.%1").arg(suffix));
        ASSERT_TRUE(other.project.Save(third));
        EXPECT_EQ(FileBytes(third), FileBytes(first)) << suffix;
        other.project.Clear();
    }
    // Each element's attributes in name order.
    const QByteArray text = DecodeStorage(kXmlCompressed, FileBytes(Path("first.dv2")));
    // The spot 1 element shows the order: attributes sorted by name, OVAddress first and
    // OVUniverse last.
    EXPECT_TRUE(text.contains("<OVFixture OVAddress=\"0\" OVDrawFull=\"0\" OVDrawPicture=\"0\" OVId=\"1\" "
                              "OVInvPan=\"1\" OVInvTilt=\"0\" OVName=\"Spot 1\" OVPosX=\"100\" OVPosY=\"40\" "
                              "OVUniverse=\"0\"/>\n"))
        << text.left(2000).toStdString();
}

// The sample show under Projects/, written by the program, opened and saved
// again, by the file layer alone and through the show, is the same file to
// the byte.
TEST_F(ProjectFileTest, TheSampleShowSavesBackToTheSameBytes)
{
    // The sample show is found relative to the test data folder given at build time.
    const QString sample = QDir::cleanPath(QStringLiteral(ORVANE_TEST_DATA "/../../../Projects/Sample.dv2"));
    const QByteArray original = FileBytes(sample);
    ASSERT_FALSE(original.isEmpty()) << sample.toStdString();

    CProjectXmlFile xml;
    ASSERT_TRUE(xml.Open(sample, nullptr));
    // The XML file layer alone must write the tree back unchanged.
    ASSERT_TRUE(xml.Save(Path("tree.dv2")));
    EXPECT_EQ(FileBytes(Path("tree.dv2")), original);

    TestShow other(2);
    ASSERT_TRUE(other.project.Open(sample));
    EXPECT_TRUE(other.project.OpenReport().IsEmpty());
    // Going through the full show and back must give the original bytes too.
    ASSERT_TRUE(other.project.Save(Path("show.dv2")));
    EXPECT_EQ(FileBytes(Path("show.dv2")), original);
    other.project.Clear();
}

// Hex files edited by hand or sent through mail: line ends, spaces and tabs
// between the digits, and a lone last digit.
TEST_F(ProjectFileTest, HexShowsWithLineEndsAndSpacesOpen)
{
    BuildRichShow();
    const QString before = Dump(show.project);
    ASSERT_TRUE(show.project.Save(Path("show.dv1")));
    const QByteArray hex = FileBytes(Path("show.dv1"));
    QByteArray spaced;
    // Each 64-digit run is split 31 + 33 with a space between and ended by CR LF, or by tab LF on
    // runs starting at a multiple of 128; a CR LF and the lone digit 3 follow the last run.
    for (int i = 0; i < hex.size(); i += 64)
        spaced += hex.mid(i, 31) + ' ' + hex.mid(i + 31, 33) + (i % 128 ? "\r\n" : "\t\n");
    WriteFileBytes(Path("spaced.dv1"), spaced + "\r\n3");
    TestShow other(2);
    // The show must still open as it was saved.
    ASSERT_TRUE(other.project.Open(Path("spaced.dv1")));
    EXPECT_EQ(Dump(other.project).toStdString(), before.toStdString());
    other.project.Clear();
}

// A file written before such characters were kept out holds U+FFFE in a
// name: the character is dropped and the show opens.
TEST_F(ProjectFileTest, RefusedCharactersInOlderFilesAreDroppedOnReading)
{
    BuildRichShow();
    const QString before = Dump(show.project);
    ASSERT_TRUE(show.project.Save(Path("show.dv2")));
    QByteArray text = DecodeStorage(kXmlCompressed, FileBytes(Path("show.dv2")));
    ASSERT_TRUE(text.contains("OVName=\"Intro\""));
    // Bytes are spliced into Intro's name in the decoded text, which is then encoded again as
    // compressed storage; on opening they are dropped and the name reads as Intro.
    text.replace("OVName=\"Intro\"", "OVName=\"In\xEF\xBF\xBEtro\xEF\xBF\xBF\"");
    WriteFileBytes(Path("older.dv2"), EncodeStorage(kXmlCompressed, text));
    TestShow other(2);
    ASSERT_TRUE(other.project.Open(Path("older.dv2")));
    EXPECT_EQ(Dump(other.project).toStdString(), before.toStdString());
    other.project.Clear();
}

} // namespace

// The routing the user chose, "Device" among them, reads back as chosen; a
// show that never chose reads back without a choice, so the default routing
// stays for it alone. Files of earlier versions chose when they name Art-Net.
TEST_F(ProjectFileTest, TheRoutingChoiceReadsBackAndNoChoiceStaysNone)
{
    // mode/chosen saved; flag: the file says "chosen" beside the mode.
    struct Case { int mode; bool chosen; bool flag; };
    // Mode 0 never chosen writes no flag; mode 0 chosen writes OVDmxModeChosen="1"; modes 1 and 2
    // write no flag yet read back as chosen. OVDmxMode is written in every case.
    for (const Case& c : {Case{0, false, false}, {0, true, true}, {1, true, false}, {2, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.chosen);
        TestShow saved(2);
        saved.project.m_dmxMode = c.mode;
        saved.project.m_dmxModeChosen = c.chosen;
        ASSERT_TRUE(saved.project.Save(Path("routed.dv2")));
        const QByteArray text = DecodeStorage(kXmlCompressed, FileBytes(Path("routed.dv2")));
        EXPECT_EQ(text.contains("OVDmxModeChosen=\"1\""), c.flag);
        EXPECT_TRUE(text.contains(QByteArray("OVDmxMode=\"") + QByteArray::number(c.mode) + "\""));
        TestShow reread(2);
        ASSERT_TRUE(reread.project.Open(Path("routed.dv2")));
        EXPECT_EQ(reread.project.m_dmxMode, c.mode);
        EXPECT_EQ(reread.project.m_dmxModeChosen, c.chosen);
        reread.project.Clear();
        saved.project.Clear();
    }
}

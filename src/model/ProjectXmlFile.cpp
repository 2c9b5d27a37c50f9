/*
 * Builds and walks the project file's XML through the base class's current element. Each Add call
 * creates a child under a remembered parent and makes it current, so the attribute setters that
 * follow land on it. The new element is also kept in a member as the parent for the next level
 * down. Saving must therefore go top-down: AddPatch before AddFixtureLibrary and AddFixture,
 * AddSceneSection before AddScene, and AddScene before its universes, steps and trigger. AddSteps
 * comes before AddStep, and AddStep before AddStepData. On reading, CacheProjectSections fills the
 * section slots that the Goto methods jump back to.
 */
#include "ProjectXmlFile.h"

#include "XmlEncoding.h"

namespace {

// Moves current only to a found section, so after a failed Goto the reader stays where it was and
// the caller can test the result.
bool Goto(CXmlElement& current, const CXmlElement& slot)
{
    if (slot.IsNull())
        return false;
    current = slot;
    return true;
}

} // namespace

CProjectXmlFile::CProjectXmlFile() = default;

CProjectXmlFile::~CProjectXmlFile() = default;

bool CProjectXmlFile::GotoParams()
{
    return Goto(m_current, m_params);
}

bool CProjectXmlFile::GotoGroups()
{
    return Goto(m_current, m_groups);
}

bool CProjectXmlFile::GotoPatch()
{
    return Goto(m_current, m_patch);
}

bool CProjectXmlFile::GotoFixtures()
{
    return Goto(m_current, m_fixtures);
}

bool CProjectXmlFile::GotoScenes(bool programs)
{
    return Goto(m_current, programs ? m_programs : m_scenes);
}

void CProjectXmlFile::CacheProjectSections()
{
    // Clearing first keeps slots found in an earlier file from surviving when the new file lacks
    // that section.
    m_params = m_patch = m_scenes = m_programs = m_groups = CXmlElement();
    const struct {
        const char* tag;
        CXmlElement* slot;
    } sections[] = {
        {"OVParams", &m_params},
        {"OVPatch", &m_patch},
        {"OVScenes", &m_scenes},
        {"OVPrograms", &m_programs},
        {"OVGroups", &m_groups},
    };
    for (const auto& section : sections) {
        // Each search restarts from the root, because a successful FindElement leaves the found
        // section current; on failure the slot stays null.
        m_current = m_root;
        if (FindElement(QLatin1String(section.tag), -1))
            *section.slot = m_current;
    }
    // Callers go on from the root, not from the last section found.
    m_current = m_root;
}

void CProjectXmlFile::AddParams()
{
    m_params = AddElement(m_root, QStringLiteral("OVParams"));
}

void CProjectXmlFile::AddPatch(int count)
{
    m_patch = AddElement(m_root, QStringLiteral("OVPatch"));
    SetIntAttribute(QStringLiteral("OVNumber"), count);
}

void CProjectXmlFile::AddFixtureLibrary(const QString& name, int matrixId)
{
    // OVFixtures goes under OVPatch, so AddPatch must come first; the library becomes current for
    // AddMatrix, while m_fixtures stays the parent that AddFixture appends to.
    m_fixtures = AddElement(m_patch, QStringLiteral("OVFixtures"));
    AddElement(m_fixtures, QStringLiteral("OVLibrary"));
    SetAttribute(QStringLiteral("OVName"), name);
    SetIntAttribute(QStringLiteral("OVMatrixId"), matrixId);
}

void CProjectXmlFile::AddMatrix(int sizeX, int sizeY)
{
    // Goes under whatever is current, which is the OVLibrary only if nothing else was added since
    // AddFixtureLibrary.
    AddElement(m_current, QStringLiteral("OVMatrix"));
    SetIntAttribute(QStringLiteral("OVMatrixSizeX"), sizeX);
    SetIntAttribute(QStringLiteral("OVMatrixSizeY"), sizeY);
}

void CProjectXmlFile::AddFixture(const QString& name)
{
    AddElement(m_fixtures, QStringLiteral("OVFixture"));
    SetAttribute(QStringLiteral("OVName"), name);
}

void CProjectXmlFile::AddGroups(int count)
{
    m_groups = AddElement(m_root, QStringLiteral("OVGroups"));
    SetIntAttribute(QStringLiteral("OVNumber"), count);
}

void CProjectXmlFile::AddGroup(const QString& shortCut, const QString& beams)
{
    AddElement(m_groups, QStringLiteral("OVGroup"));
    SetAttribute(QStringLiteral("OVShortCut"), shortCut);
    SetAttribute(QStringLiteral("OVBeams"), beams);
}

void CProjectXmlFile::AddSceneSection(bool programs, int count)
{
    if (programs)
        m_programs = AddElement(m_root, QStringLiteral("OVPrograms"));
    else
        m_scenes = AddElement(m_root, QStringLiteral("OVScenes"));
    SetIntAttribute(QStringLiteral("OVNumber"), count);
}

void CProjectXmlFile::AddScene(bool program, const QString& name)
{
    // Must be called with the same flag as AddSceneSection; m_scene then parents the universes,
    // steps and trigger added next.
    m_scene = AddElement(program ? m_programs : m_scenes, QStringLiteral("OVScene"));
    SetAttribute(QStringLiteral("OVName"), name);
}

void CProjectXmlFile::AddActivUniverses(int count)
{
    m_activUniverses = AddElement(m_scene, QStringLiteral("OVActivUniverses"));
    SetIntAttribute(QStringLiteral("OVNumber"), count);
}

void CProjectXmlFile::AddActivUniverse(int universe, const QString& buffer)
{
    AddElement(m_activUniverses, QStringLiteral("OVActivUniverse"));
    SetIntAttribute(QStringLiteral("OVUniverse"), universe);
    SetAttribute(QStringLiteral("OVActivBuffer"), buffer);
}

void CProjectXmlFile::AddSteps(int count)
{
    m_steps = AddElement(m_scene, QStringLiteral("OVSteps"));
    SetIntAttribute(QStringLiteral("OVNumber"), count);
}

void CProjectXmlFile::AddStep(int fadeMs, int waitMs)
{
    m_step = AddElement(m_steps, QStringLiteral("OVStep"));
    SetIntAttribute(QStringLiteral("OVFade"), fadeMs);
    SetIntAttribute(QStringLiteral("OVWait"), waitMs);
}

void CProjectXmlFile::AddStepData(const QList<int>& ids, const QByteArray& levels)
{
    AddElement(m_step, QStringLiteral("SData"));
    // This overload writes the SIds list next to the levels; the one below writes levels only.
    SetAttribute(QStringLiteral("SIds"), EncodeIdList(ids));
    SetAttribute(QStringLiteral("SLvl"), EncodeStepLevels(levels));
}

void CProjectXmlFile::AddStepData(const QByteArray& levels)
{
    AddElement(m_step, QStringLiteral("SData"));
    SetAttribute(QStringLiteral("SLvl"), EncodeStepLevels(levels));
}

void CProjectXmlFile::AddTrigger()
{
    m_trigger = AddElement(m_scene, QStringLiteral("OVTrigger"));
}

void CProjectXmlFile::AddTriggerDate(const QString& tag, const QDate& date)
{
    // The tag comes from the caller, so one trigger can hold several date and time children.
    AddElement(m_trigger, tag);
    SetIntAttribute(QStringLiteral("OVTYear"), date.year());
    SetIntAttribute(QStringLiteral("OVTMonth"), date.month());
    SetIntAttribute(QStringLiteral("OVTDay"), date.day());
    // Restoring OVTrigger makes attributes set after this call go onto the trigger, not onto the
    // date element.
    m_current = m_trigger;
}

void CProjectXmlFile::AddTriggerTime(const QString& tag, const QTime& time)
{
    AddElement(m_trigger, tag);
    SetIntAttribute(QStringLiteral("OVTHour"), time.hour());
    SetIntAttribute(QStringLiteral("OVTMin"), time.minute());
    m_current = m_trigger;
}

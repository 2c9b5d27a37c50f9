// The XML layer as the project file uses it: caches the top-level sections
// found in an opened file and builds the project's elements (patch, scenes,
// programs, steps, groups, stand-alone triggers) while a show is saved.
// CProject's Open and Save are its only users.
#pragma once

#include "XmlFile.h"

#include <QDate>
#include <QList>
#include <QTime>

class CProjectXmlFile : public CXmlFile
{
public:
    CProjectXmlFile();
    ~CProjectXmlFile();

    // Each makes its cached section current; false, changing nothing, when it is null.
    bool GotoParams();
    bool GotoGroups();
    bool GotoPatch();
    bool GotoFixtures();
    bool GotoScenes(bool programs);

    // Called right after Open: finds the first OVParams, OVPatch, OVScenes,
    // OVPrograms and OVGroups below the root; absent ones stay null.
    void CacheProjectSections();

    void AddParams();
    void AddPatch(int count);
    // Leaves the OVLibrary current so the profile and OVMatrix go inside it.
    void AddFixtureLibrary(const QString& name, int matrixId);
    void AddMatrix(int sizeX, int sizeY);
    void AddFixture(const QString& name);
    void AddGroups(int count);
    void AddGroup(const QString& shortCut, const QString& beams);
    void AddSceneSection(bool programs, int count);
    void AddScene(bool program, const QString& name);
    void AddActivUniverses(int count);
    void AddActivUniverse(int universe, const QString& buffer);
    void AddSteps(int count);
    void AddStep(int fadeMs, int waitMs);
    void AddStepData(const QList<int>& ids, const QByteArray& levels);
    void AddStepData(const QByteArray& levels);
    void AddTrigger();
    // Both leave the OVTrigger current again.
    void AddTriggerDate(const QString& tag, const QDate& date);
    void AddTriggerTime(const QString& tag, const QTime& time);

protected:
    CXmlElement m_params;           // OVParams
    CXmlElement m_groups;           // OVGroups
    CXmlElement m_patch;            // OVPatch
    CXmlElement m_fixtures;         // the OVFixtures being written
    CXmlElement m_scenes;           // OVScenes
    CXmlElement m_programs;         // OVPrograms
    CXmlElement m_scene;            // the OVScene being written
    CXmlElement m_activUniverses;   // OVActivUniverses
    CXmlElement m_trigger;          // OVTrigger
    CXmlElement m_steps;            // OVSteps
    CXmlElement m_step;             // the OVStep being written
};

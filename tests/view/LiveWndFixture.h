// A live board on a small test show: four dimmers on universe 0, the
// settings of a fresh install, a host that plays the main window's part and
// forwards the engine's reports to the board, and seams that answer the
// password question and run drags without a user.
#pragma once

#include "AppSettings.h"
#include "ChannelTypes.h"
#include "ControlSeams.h"
#include "LiveButtonsWnd.h"
#include "LiveHost.h"
#include "LiveWnd.h"
#include "PlaybackHarness.h"
#include "Scene.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace live_test {

class TestHost : public RecordingProjectHost, public CLiveHost
{
public:
    TestHost(CProject& project, AppSettings& settings) : m_project(project), m_settings(settings) {}

    CProject& LiveProject() override { return m_project; }
    AppSettings& LiveSettings() override { return m_settings; }
    bool IsLiveBoardOpen() const override { return m_open; }
    void SetShowModified() override { m_modified = true; }
    void OnBoardClosed() override
    {
        m_open = false;
        ++m_closed;
    }
    void CloseProgram() override { ++m_programClosed; }
    QRect DesktopGeometry() const override { return m_desktop; }
    void AdoptLevelsDialog(QWidget*, bool) override {}

    // The engine's reports reach the board as the main window passes them.
    void OnLivePlayStarted(bool program, CScene* from, CScene* to) override
    {
        RecordingProjectHost::OnLivePlayStarted(program, from, to);
        if (m_board)
            m_board->OnPlayStarted(from, to, program);
    }
    void OnLivePlayStopped(bool program, CScene* scene) override
    {
        RecordingProjectHost::OnLivePlayStopped(program, scene);
        if (m_board)
            m_board->OnPlayStopped(scene, program);
    }

    CProject& m_project;
    AppSettings& m_settings;
    CLiveWnd* m_board = nullptr;
    bool m_open = false;
    bool m_modified = false;
    int m_closed = 0;
    int m_programClosed = 0;
    QRect m_desktop{0, 0, 1280, 800};
};

// Answers dialogs with a function of the test; drags run a function that
// plays the drop and says how the drag ended.
class TestSeams : public CControlSeams
{
public:
    int Exec(QDialog* dialog) override
    {
        ++m_dialogs;
        return m_answer ? m_answer(dialog) : QDialog::Rejected;
    }
    Qt::DropAction ExecDrag(QDrag* drag, Qt::DropActions) override
    {
        return m_drag ? m_drag(drag) : Qt::IgnoreAction;
    }

    std::function<int(QDialog*)> m_answer;
    std::function<Qt::DropAction(QDrag*)> m_drag;
    int m_dialogs = 0;
};

class LiveWndTest : public ::testing::Test
{
protected:
    LiveWndTest() : m_play(m_show), m_project(m_show.project), m_host(m_project, m_settings)
    {
        g_settings = &m_settings;
        m_seams = std::make_shared<TestSeams>();
        SetControlSeams(m_seams);
        CLiveWnd::ResetInterfaceCodes();
        TestChannel channel(ChannelType::Dimmer);
        channel.dimmerStart = 0;
        CProfile* dimmer = m_show.AddProfile({channel});
        for (int i = 0; i < 4; ++i) {
            m_dimmers << m_show.Patch(dimmer, 0, i, i + 1);
            m_play.Watch(0, i);
        }
        m_project.UpdateActiveUniverses(true);
        m_project.SetHost(&m_host);
    }

    ~LiveWndTest() override
    {
        m_host.m_board = nullptr;
        m_project.SetHost(&m_show.host);
        SetControlSeams(nullptr);
        g_settings = nullptr;
    }

    // A live scene or program that holds dimmer `channel` at `level` for ever.
    CScene* Item(bool program, const QString& name, int channel, int level = 255)
    {
        CScene* item = program ? m_play.AddProgram(name, 0, 0) : m_play.AddScene(name, 0, 0);
        m_play.Set(m_play.AddStep(item, 0, 1000), m_dimmers[channel], 0, level);
        return item;
    }

    // The board as the main window opens it.
    CLiveWnd& Open()
    {
        if (!m_board) {
            m_board = std::make_unique<CLiveWnd>(m_host);
            m_host.m_board = m_board.get();
        }
        m_board->ShowBoard(true);
        m_host.m_open = true;
        m_project.m_render.m_liveMode = 1;
        m_board->Start();
        return *m_board;
    }

    // The panel's width, kept by its scroll area.
    static void SetWidth(CLiveButtonsWnd& panel, int width) { panel.setFixedWidth(width); }

    CLiveButtonsWnd& Scenes() { return *m_board->ScenesPanel(); }
    CLiveButtonsWnd& Programs() { return *m_board->ProgramsPanel(); }

    // The centre of the button of list index `index` on a panel.
    static QPoint Centre(const CLiveButtonsWnd& panel, int index)
    {
        const int shown = panel.ShownIndexes().indexOf(index);
        return shown < 0 ? QPoint(-1, -1) : panel.Cells()[shown].center();
    }

    TestShow m_show;
    PlaybackHarness m_play;
    CProject& m_project;
    AppSettings m_settings{QStringLiteral("/nonexistent")};
    TestHost m_host;
    std::shared_ptr<TestSeams> m_seams;
    QList<CFixture*> m_dimmers;
    std::unique_ptr<CLiveWnd> m_board;
};

} // namespace live_test

// DMX recording as the scenes window and its dialog reach it: the main
// window samples the inputs on its tick (OrvaneTick.cpp); this is the link
// that starts and stops it, tells the open dialog the elapsed time and
// returns the dialog to its recorded state when the recording ends.
#include "Orvane.h"

#include "RecordDmxDlg.h"
#include "ScenesWnd.h"
#include "TimeWidget.h"

#include <QObject>

class COrvaneRecordHost : public QObject, public CRecordHost
{
public:
    explicit COrvaneRecordHost(Orvane& window) : QObject(&window), m_window(window) { SetRecordHost(this); }
    ~COrvaneRecordHost() override
    {
        if (RecordHost() == this)
            SetRecordHost(nullptr);
    }

    void StartDmxRecording() override { m_window.StartDmxRecording(); }
    void StopDmxRecording() override { m_window.StopDmxRecording(); }
    bool IsDmxRecording() const override { return m_window.IsDmxRecording(); }
    bool IsDmxInputAvailable() const override { return m_window.IsDmxInputNoted(); }
    void SetRecordDlg(CRecordDmxDlg* dialog) override { m_dialog = dialog; }
    void EnableFixturesEdit(bool on) override { m_window.EnableFixturesEdit(on); }
    void SetModified() override { m_window.SetModified(true); }

    CRecordDmxDlg* Dialog() const { return m_dialog; }

private:
    Orvane& m_window;
    CRecordDmxDlg* m_dialog = nullptr;   // open while its exec runs
};

void Orvane::ConnectRecording()
{
    if (m_recordHost)
        return;
    m_recordHost = new COrvaneRecordHost(*this);
    connect(this, &Orvane::dmxRecordingEnded, this, [this] {
        if (m_scenesWnd)
            m_scenesWnd->OnPlayStopped();
    });
}

void Orvane::ShowRecordTime(int ms)
{
    if (CRecordDmxDlg* dialog = m_recordHost ? m_recordHost->Dialog() : nullptr)
        dialog->SetElapsed(ms);
    else
        ShowPlayTime(ms);
}

/*
 * The real boxes, file dialogs, waits and process starts behind CShellDialogs. Each message box is
 * built on the stack and holds a MemoryRoom::CWord while it lives. It is shown through the virtual
 * Exec, so a class that overrides Exec answers every box in the user's place. The file dialogs
 * hand Exec to AskFileName in a lambda. AskSaveFileName builds on GetSaveFileName and
 * MayReplaceFile to settle the filter's extension after the dialog returns.
 */
#include "ShellSeams.h"

#include "FileDialog.h"
#include "FileTypes.h"
#include "MemoryRoom.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUrl>

CShellDialogs::SaveAnswer CShellDialogs::AskSave(QWidget* parent, const QString& title,
                                                 const QString& text)
{
    // Every box runs through Exec, so tests see the box the user sees. Short
    // of memory a box still has its room: the word's.
    const MemoryRoom::CWord word;
    QMessageBox box(QMessageBox::Warning, title, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    Exec(&box);
    // The clicked button is mapped back to its standard button; any answer that is neither Save
    // nor Cancel ends in Discard.
    const QMessageBox::StandardButton answer = box.standardButton(box.clickedButton());
    if (answer == QMessageBox::Save)
        return kSaveAnswerSave;
    if (answer == QMessageBox::Cancel)
        return kSaveAnswerCancel;
    return kSaveAnswerDiscard;
}

QString CShellDialogs::GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                       const QString& filter)
{
    return AskFileName([this](QDialog* dialog) { return Exec(dialog); }, parent, caption, dir, filter,
                       FileDialogKind::kOpen);
}

QString CShellDialogs::GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                       const QString& filter)
{
    // A name with another extension gets the filter's later, in AskSaveFileName.
    return AskFileName([this](QDialog* dialog) { return Exec(dialog); }, parent, caption, dir, filter,
                       FileDialogKind::kSave);
}

QString AskSaveFileName(CShellDialogs& dialogs, QWidget* parent, const QString& caption, const QString& dir,
                        const QString& filter)
{
    const QString chosen = dialogs.GetSaveFileName(parent, caption, dir, filter);
    // When the chosen name already fits the filter, path equals chosen and the replace question
    // below is skipped.
    const QString path = WithFileTypeSuffix(chosen, filter);
    // The dialog asked about the name it returned, not about this one.
    if (path != chosen && !MayReplaceFile(dialogs, parent, caption, path))
        return QString();
    return path;
}

bool MayReplaceFile(CShellDialogs& dialogs, QWidget* parent, const QString& caption, const QString& path)
{
    // Short-circuits: a missing file means yes with no box; the question is asked only when a file
    // already stands at path.
    return !QFileInfo::exists(path)
           || dialogs.AskYesNo(parent, caption,
                               ReplaceFileQuestion(path));
}

bool CShellDialogs::AskYesNo(QWidget* parent, const QString& title, const QString& text)
{
    const MemoryRoom::CWord word;
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    Exec(&box);
    // Closing the box any way other than Yes counts as No.
    return box.standardButton(box.clickedButton()) == QMessageBox::Yes;
}

void CShellDialogs::Warning(QWidget* parent, const QString& title, const QString& text)
{
    const MemoryRoom::CWord word;
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    Exec(&box);
}

void CShellDialogs::Wait(int ms)
{
    // Zero and negative waits return at once; otherwise the calling thread sleeps and no events
    // are served meanwhile.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void CShellDialogs::Hold(int ms)
{
    if (ms <= 0)
        return;
    // Without an application object there is no event loop to run, so the hold falls back to the
    // blocking wait.
    if (!QCoreApplication::instance()) {
        Wait(ms);
        return;
    }
    // Input waits so that no command starts halfway through the one that
    // holds; everything else runs as in the main loop.
    QEventLoop loop;
    QTimer end;
    end.setSingleShot(true);
    // A precise single-shot timer quits the local loop close to ms after the start, which a coarse
    // timer would not hold to.
    end.setTimerType(Qt::PreciseTimer);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    end.start(ms);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

int CShellDialogs::Exec(QDialog* dialog)
{
    // The single place where the boxes above are run; overriding this one call answers every box.
    return dialog->exec();
}

bool CShellDialogs::StartProcess(const QString& program)
{
    // Started without arguments and not waited for; the result reports only whether the start
    // itself succeeded.
    return QProcess::startDetached(program, QStringList());
}

bool CShellDialogs::OpenFile(const QString& path)
{
    // The local path becomes a file URL, so the desktop opens it with its own handler for the
    // file's type.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void CShellDialogs::Information(QWidget* parent, const QString& title, const QString& text)
{
    const MemoryRoom::CWord word;
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    Exec(&box);
}

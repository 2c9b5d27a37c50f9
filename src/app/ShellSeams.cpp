#include "ShellSeams.h"

#include "FileTypes.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <QUrl>

CShellDialogs::SaveAnswer CShellDialogs::AskSave(QWidget* parent, const QString& title,
                                                 const QString& text)
{
    const int answer = QMessageBox::warning(parent, title, text,
                                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Save)
        return kSaveAnswerSave;
    if (answer == QMessageBox::Cancel)
        return kSaveAnswerCancel;
    return kSaveAnswerDiscard;
}

QString CShellDialogs::GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                       const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString CShellDialogs::GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                       const QString& filter)
{
    // The dialog adds the extension itself, so it asks before it replaces
    // the file the name will end up as.
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(FileTypeSuffix(filter));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

bool CShellDialogs::AskYesNo(QWidget* parent, const QString& title, const QString& text)
{
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void CShellDialogs::Warning(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text);
}

void CShellDialogs::Wait(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

int CShellDialogs::Exec(QDialog* dialog)
{
    return dialog->exec();
}

bool CShellDialogs::StartProcess(const QString& program)
{
    return QProcess::startDetached(program, QStringList());
}

bool CShellDialogs::OpenFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void CShellDialogs::Information(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::information(parent, title, text);
}

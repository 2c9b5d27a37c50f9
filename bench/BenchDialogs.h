// The main window's questions answered for a run with no one at the
// keyboard, a benchmark or a measuring tool: nothing is confirmed, no pause
// waits, the open dialog answers what the run set, and each warning is
// printed and kept.
#pragma once

#include "ShellSeams.h"

#include <QStringList>

#include <cstdio>

class CBenchDialogs : public CShellDialogs
{
public:
    SaveAnswer AskSave(QWidget*, const QString&, const QString&) override { return kSaveAnswerDiscard; }
    QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return m_openAnswer; }
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    bool AskYesNo(QWidget*, const QString&, const QString&) override { return false; }
    void Warning(QWidget*, const QString&, const QString& text) override
    {
        std::fprintf(stderr, "warning: %s\n", qPrintable(text));
        m_warnings << text;
    }
    void Wait(int) override {}
    void Hold(int) override {}
    int Exec(QDialog*) override { return 0; }
    bool StartProcess(const QString&) override { return false; }
    bool OpenFile(const QString&) override { return false; }
    void Information(QWidget*, const QString&, const QString&) override {}

    QString m_openAnswer;      // empty: nothing chosen
    QStringList m_warnings;
};

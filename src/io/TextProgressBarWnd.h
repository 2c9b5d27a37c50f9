// The small always-on-top window that shows a running download: a line of text
// (the transfer speed) above a percentage bar. The download manager creates one
// per download and feeds it every progress report.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;

class CTextProgressBarWnd : public QDialog
{
    Q_OBJECT

public:
    explicit CTextProgressBarWnd(QWidget* parent = nullptr);

    // Stores the three values, then shows them.
    void SetProgress(qint64 received, qint64 total, const QString& text);
    // Shows the text and the percentage, then lets the event loop run once so
    // the window repaints while the transfer goes on.
    void UpdateProgress();
    void Reset();

    qint32 UpdateCount() const { return m_updateCount; }
    qint64 Received() const { return m_received; }
    qint64 Total() const { return m_total; }
    QString Text() const { return m_text; }

private:
    qint32 m_updateCount = 0;
    qint64 m_received = 0;
    qint64 m_total = -1;    // -1 = size unknown
    QString m_text;
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    // Set while this window processes events, so a progress report delivered
    // inside that turn does not open yet another nested turn.
    bool m_processing = false;
};

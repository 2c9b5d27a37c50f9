/*
 * Shows download progress as a text line over a 0 to 100 bar. Callers push values through
 * SetProgress, and each update then runs one pass of the event loop so the window repaints during
 * a blocking transfer. A guard flag and a QPointer keep that pass from nesting or touching a
 * deleted window.
 */
#include "TextProgressBarWnd.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 300;
constexpr int kHeight = 100;
}

CTextProgressBarWnd::CTextProgressBarWnd(QWidget* parent)
    : QDialog(parent, Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint)
{
    m_label = new QLabel(QStringLiteral("..."), this);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    setFixedSize(kWidth, kHeight);
}

void CTextProgressBarWnd::SetProgress(qint64 received, qint64 total, const QString& text)
{
    m_received = received;
    m_total = total;
    m_text = text;
    UpdateProgress();
}

void CTextProgressBarWnd::UpdateProgress()
{
    ++m_updateCount;
    m_label->setText(m_text);
    // The percentage is whole; for example, 512 of 2048 gives 25. An unknown or zero total leaves
    // the bar where it was.
    if (m_total > 0)
        m_bar->setValue(int(m_received * 100 / m_total));

    if (m_processing)
        return;
    // The download may end, and this window be scheduled for deletion, while
    // events are processed: touch nothing of it afterwards unless it lives.
    m_processing = true;
    QPointer<CTextProgressBarWnd> self(this);
    QCoreApplication::processEvents();
    // If the window was deleted during the pass, the flag belongs to freed memory and is left
    // alone.
    if (self)
        m_processing = false;
}

// Clears only the counters; the text and bar keep their last values until the next update, and the
// bar stays still until a total is known.
void CTextProgressBarWnd::Reset()
{
    m_updateCount = 0;
    m_received = 0;
    m_total = -1;
}

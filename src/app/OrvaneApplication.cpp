#include "OrvaneApplication.h"

#include "Orvane.h"

#include <QTimer>

#include <new>

COrvaneApplication::COrvaneApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool COrvaneApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        if (!m_telling) {
            m_telling = true;
            try {
                QTimer::singleShot(0, this, &COrvaneApplication::Tell);
            } catch (const std::bad_alloc&) {
                m_telling = false;
            }
        }
        return false;
    }
}

void COrvaneApplication::Tell()
{
    if (g_mainWindow)
        g_mainWindow->TellNoMemory(QStringLiteral("Quillon 512"));
    m_telling = false;
}

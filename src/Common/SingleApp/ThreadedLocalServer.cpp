/*
 * Accepts local connections and gives each one a LocalThread child whose texts leave as this
 * server's messageReceived. The destructor stops and joins every thread still running before
 * QObject deletes its children.
 */
#include "ThreadedLocalServer.h"

#include "LocalThread.h"

ThreadedLocalServer::ThreadedLocalServer(const QString& key, QObject* parent)
    : QLocalServer(parent), m_key(key)
{
}

ThreadedLocalServer::~ThreadedLocalServer()
{
    close();
    for (LocalThread* thread : findChildren<LocalThread*>(QString(), Qt::FindDirectChildrenOnly)) {
        thread->quit();
        thread->wait();
    }
}

void ThreadedLocalServer::incomingConnection(quintptr socketDescriptor)
{
    auto* thread = new LocalThread(socketDescriptor, m_key, this);
    connect(thread, &LocalThread::messageReceived, this, &ThreadedLocalServer::messageReceived);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

// The options page that lists the computer's MIDI input ports and chooses
// which of them the program listens to. It drives the MIDI manager directly
// and stores nothing in the settings.
#pragma once

#include <QList>
#include <QWidget>

class COptionsHost;
class QCheckBox;
class QGroupBox;

class CMidiPage : public QWidget
{
    Q_OBJECT

public:
    CMidiPage(COptionsHost& host, QWidget* parent = nullptr);

    // Opens and closes the ports as checked; names those that failed in one warning.
    void ApplySettings();
    void Retranslate();

private:
    COptionsHost& m_host;
    QGroupBox* m_box = nullptr;
    QList<QCheckBox*> m_ports;   // in port order; the group box owns them
};

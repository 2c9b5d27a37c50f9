/*
 * Starts the host's MIDI manager if it is not running, then shows one check box per input port,
 * checked when that port is already open. A notice takes their place when there are no ports.
 * ApplySettings walks the boxes in port order, asks the manager to open or close each port, and
 * collects every port that was checked but still reports closed into one warning.
 */
#include "MidiPage.h"

#include "MidiManager.h"
#include "OptionsHost.h"
#include "TextList.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kTextSelectMidi = 315;
constexpr int kTextError = 69;

} // namespace

CMidiPage::CMidiPage(COptionsHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    CMidiManager& midi = m_host.Midi();
    if (!midi.IsStarted())
        midi.Start();

    auto* page = new QVBoxLayout(this);
    m_box = new QGroupBox(GetText(kTextSelectMidi), this);
    auto* column = new QVBoxLayout(m_box);
    SetGroupMargins(column);
    column->addSpacing(10);
    // Box i stands for manager port i, and ApplySettings reuses that index, so the port order has
    // to stay the same between construction and apply.
    for (int i = 0; i < midi.GetPortCount(); ++i) {
        auto* port = new QCheckBox(midi.GetPortName(i), m_box);
        port->setChecked(midi.IsPortOpen(i));
        column->addWidget(port);
        m_ports.append(port);
    }
    if (m_ports.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("!! NO MIDI INPUT !!"), m_box));
        column->addLayout(row);
    }
    column->addSpacing(10);
    page->addWidget(m_box);
    page->addStretch();
}

void CMidiPage::ApplySettings()
{
    CMidiManager& midi = m_host.Midi();
    QString text = tr("Cannot open midi device(s) :");
    bool failed = false;
    for (int i = 0; i < m_ports.size(); ++i) {
        const bool open = m_ports[i]->isChecked();
        midi.SetPortOpen(i, open);
        // A failure is found by re-reading IsPortOpen after the request, not from a return value.
        if (open && !midi.IsPortOpen(i)) {
            text += QStringLiteral("\n- %1").arg(midi.GetPortName(i));
            failed = true;
        }
    }
    // At most one warning per apply, whatever the number of failed ports.
    if (failed)
        m_host.Warning(this, GetText(kTextError), text);
}

void CMidiPage::Retranslate()
{
    m_box->setTitle(GetText(kTextSelectMidi));
}

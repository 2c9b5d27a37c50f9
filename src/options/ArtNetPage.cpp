/*
 * Builds the Art-Net options page: a list of detected nodes with a refresh button, read-only
 * fields for the chosen node's interface, IP, sub-net and ports, and three radio buttons that
 * choose where DMX output goes. The host supplies the Art-Net manager, palette, stored routing and
 * universe count, and receives routing changes. FillNodeList rebuilds the list and resets the
 * selection to row 0; ShowNode then refills the port combo and ShowPort fills the universe fields.
 * m_selected holds the node being shown, and m_fillingPorts mutes OnPortChanged while the combo is
 * rebuilt.
 */
#include "ArtNetPage.h"

#include "ArtNetManager.h"
#include "OptionsHost.h"
#include "TextList.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Text ids passed to GetText and LabelText for the page's translated captions.
constexpr int kTextRefresh = 368;
constexpr int kTextNetworkInterface = 379;
constexpr int kTextDmxOutput = 369;
constexpr int kTextUniverseCount = 370;
constexpr int kTextWarning = 70;

} // namespace

CArtNetPage::CArtNetPage(COptionsHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    // Read once, so the count shown stays the same for the page's life; a stored 0 is shown as 1.
    m_universeCount = qMax(1, m_host.ArtNetUniverseCount());
    auto* page = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;

    auto* left = new QVBoxLayout;
    m_refresh = new QPushButton(this);
    connect(m_refresh, &QPushButton::pressed, this, &CArtNetPage::SearchArtNetNodes);
    m_nodes = new QListWidget(this);
    m_nodes->setDropIndicatorShown(true);
    m_nodes->setAlternatingRowColors(true);
    m_nodes->setPalette(m_host.Palette());
    connect(m_nodes, &QListWidget::itemClicked, this, &CArtNetPage::OnNodeChanged);
    left->addWidget(m_refresh);
    left->addWidget(m_nodes);

    auto* right = new QVBoxLayout;
    auto* fields = new QGridLayout;
    m_interfaceLabel = new QLabel(this);
    m_interface = new QLineEdit(this);
    m_ip = new QLineEdit(this);
    m_subNet = new QLineEdit(this);
    m_interface->setObjectName(QStringLiteral("networkInterface"));
    m_ip->setObjectName(QStringLiteral("nodeIp"));
    m_subNet->setObjectName(QStringLiteral("nodeSubNet"));
    // These fields only display what the manager reports.
    for (QLineEdit* edit : {m_interface, m_ip, m_subNet})
        edit->setEnabled(false);
    fields->addWidget(m_interfaceLabel, 0, 0);
    fields->addWidget(m_interface, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("IP :"), this), 1, 0);
    fields->addWidget(m_ip, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("SubNet :"), this), 2, 0);
    fields->addWidget(m_subNet, 2, 1);
    right->addLayout(fields);

    auto* portBox = new QGroupBox(QStringLiteral("Port"), this);
    auto* ports = new QGridLayout(portBox);
    SetGroupMargins(ports);
    m_port = new QComboBox(portBox);
    m_port->setEnabled(false);
    // clear() and addItem() also emit this signal, which is why ShowNode raises m_fillingPorts
    // around them.
    connect(m_port, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CArtNetPage::OnPortChanged);
    m_portUniverse = new QLineEdit(portBox);
    m_portUniverse->setObjectName(QStringLiteral("portUniverse"));
    m_portUniverse->setEnabled(false);
    m_dmxUniverse = new QLabel(portBox);
    m_dmxUniverse->setObjectName(QStringLiteral("dmxUniverse"));
    ports->addWidget(new QLabel(QStringLiteral("Port :"), portBox), 0, 0);
    ports->addWidget(m_port, 0, 1);
    ports->addWidget(new QLabel(QStringLiteral("Port Universe :"), portBox), 1, 0);
    ports->addWidget(m_portUniverse, 1, 1);
    ports->addWidget(new QLabel(QStringLiteral("DMX Universe :"), portBox), 2, 0);
    ports->addWidget(m_dmxUniverse, 2, 1);
    right->addWidget(portBox);

    // Across the page, below the columns: the universe count's text is wider
    // than the right column.
    m_outputBox = new QGroupBox(this);
    auto* output = new QVBoxLayout(m_outputBox);
    SetGroupMargins(output);
    auto* radios = new QHBoxLayout;
    auto* routes = new QButtonGroup(this);
    const QString texts[3] = {QStringLiteral("Device"), QStringLiteral("Art-Net"), QStringLiteral("Device + Art-Net")};
    void (CArtNetPage::*const handlers[3])() = {&CArtNetPage::OnRadioDevice, &CArtNetPage::OnRadioArtNet,
                                             &CArtNetPage::OnRadioAll};
    // Button i calls SetRouting(i), so m_routes can be indexed directly by a stored routing value,
    // as FillNodeList does.
    for (int i = 0; i < 3; ++i) {
        m_routes[i] = new QRadioButton(texts[i], m_outputBox);
        routes->addButton(m_routes[i]);
        radios->addWidget(m_routes[i]);
        // Hooked to pressed rather than toggled, so the setChecked calls in FillNodeList neither
        // store a routing nor mark the options modified.
        connect(m_routes[i], &QRadioButton::pressed, this, handlers[i]);
    }
    radios->addStretch();
    output->addLayout(radios);
    output->addSpacing(10);
    m_count = new QLabel(QStringLiteral("%1 : 0").arg(GetText(kTextUniverseCount)), m_outputBox);
    output->addWidget(m_count);
    right->addStretch();

    columns->addLayout(left);
    columns->addLayout(right);
    page->addLayout(columns);
    page->addWidget(m_outputBox);

    m_warningBox = new QGroupBox(this);
    auto* warning = new QVBoxLayout(m_warningBox);
    SetGroupMargins(warning);
    auto* notice = new QLabel(QStringLiteral("All Art-Net implementations require a Sub-Net mask of 255.0.0.0 "
                                             "with an IP address of 2.?.?.?.\nProducts implementing Art-Net "
                                             "should default to the Primary IP address of 2.?.?.?."),
                              m_warningBox);
    notice->setWordWrap(true);   // the page is narrower than either line
    warning->addWidget(notice);
    page->addWidget(m_warningBox);
    Retranslate();

    // The list and interface field are filled once here; later nodes arrive through
    // OnNodeDetected.
    UpdateInterface();
    FillNodeList();
    connect(m_host.NodeSignals(), SIGNAL(artNodeDetected()), this, SLOT(OnNodeDetected()));
}

void CArtNetPage::SearchArtNetNodes()
{
    // Empties the list before the new search so nodes from the last search do not remain.
    if (CArtNetManager* artNet = m_host.ArtNet()) {
        artNet->ClearNodes();
        FillNodeList();
    }
    m_host.StartArtNet();
    // Read after StartArtNet so the field shows the address of the manager that is now running.
    UpdateInterface();
}

// FillNodeList resets to node 0, port 0. For example, with node 2 and port index 2 in view, the
// list is rebuilt, row 2 is selected and shown again, and index 2 is restored. If node 2 no longer
// exists, the view stays on node 0.
void CArtNetPage::OnNodeDetected()
{
    // A further node joins the list; the node and port being looked at stay.
    const int node = m_selected;
    const int port = m_port->currentIndex();
    FillNodeList();
    const CArtNetManager* artNet = m_host.ArtNet();
    if (!artNet || node >= artNet->GetNodeCount())
        return;
    if (node != m_selected) {
        m_selected = node;
        m_nodes->setCurrentRow(node);
        ShowNode();
    }
    // Index 0 is already current after the refill. Any other index emits currentIndexChanged with
    // the guard down, and ShowPort displays that port.
    if (port > 0 && port < m_port->count())
        m_port->setCurrentIndex(port);
}

void CArtNetPage::UpdateInterface()
{
    const CArtNetManager* artNet = m_host.ArtNet();
    m_interface->setText(artNet ? artNet->GetLocalAddress() : QString());
}

void CArtNetPage::FillNodeList()
{
    m_selected = 0;
    m_nodes->clear();
    const CArtNetManager* artNet = m_host.ArtNet();
    const int count = artNet ? artNet->GetNodeCount() : 0;
    for (int i = 0; i < count; ++i) {
        auto* item = new QListWidgetItem(artNet->GetNode(i).m_longName, m_nodes);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    if (count > 0)
        m_nodes->setCurrentRow(0);
    ShowNode();

    const int routing = m_host.ArtNetRouting();
    // Only the device route is left usable, and it is checked only on screen; the host's routing
    // is not changed.
    if (count == 0) {
        // Only the interfaces can be fed; the stored routing waits for a node.
        m_routes[0]->setChecked(true);
        m_routes[1]->setEnabled(false);
        m_routes[2]->setEnabled(false);
        m_count->setText(QStringLiteral("%1 : 0").arg(GetText(kTextUniverseCount)));
        return;
    }
    m_routes[1]->setEnabled(true);
    m_routes[2]->setEnabled(true);
    // An out-of-range stored routing leaves the buttons as they are.
    if (routing >= 0 && routing <= 2)
        m_routes[routing]->setChecked(true);
    m_count->setText(QStringLiteral("%1 : %2").arg(GetText(kTextUniverseCount)).arg(m_universeCount));
}

void CArtNetPage::OnNodeChanged(QListWidgetItem* item)
{
    const CArtNetManager* artNet = m_host.ArtNet();
    const int row = m_nodes->row(item);
    // A click on the row already shown is ignored, so the port in view is not reset to the first
    // one.
    if (!artNet || row < 0 || row >= artNet->GetNodeCount() || row == m_selected)
        return;
    m_selected = row;
    ShowNode();
}

void CArtNetPage::ShowNode()
{
    const CArtNetManager* artNet = m_host.ArtNet();
    if (!artNet || m_selected >= artNet->GetNodeCount()) {
        // A node that did not answer the refresh leaves nothing of itself.
        m_ip->clear();
        m_subNet->clear();
        // Clearing the combo would otherwise reach OnPortChanged while the fields are being reset.
        m_fillingPorts = true;
        m_port->clear();
        m_port->setEnabled(false);
        m_fillingPorts = false;
        m_portUniverse->clear();
        m_dmxUniverse->clear();
        return;
    }
    const ArtNetNode& node = artNet->GetNode(m_selected);
    m_ip->setText(node.m_ip);
    m_subNet->setText(node.m_subNet);
    m_fillingPorts = true;
    m_port->clear();
    // The combo never offers more entries than the node's port array can hold.
    const int ports = qMin(node.GetPortCount(), int(ArtNetNode::kMaxPorts));
    m_port->setEnabled(ports > 0);
    for (int i = 0; i < ports; ++i)
        m_port->addItem(QStringLiteral("#%1").arg(i + 1));
    if (ports > 0)
        m_port->setCurrentIndex(0);
    m_fillingPorts = false;
    // With no ports, ShowPort's range check clears the universe fields.
    ShowPort(node, 0);
}

void CArtNetPage::OnPortChanged(int index)
{
    if (m_fillingPorts)
        return;
    const CArtNetManager* artNet = m_host.ArtNet();
    if (artNet && m_selected < artNet->GetNodeCount())
        ShowPort(artNet->GetNode(m_selected), index);
}

void CArtNetPage::ShowPort(const ArtNetNode& node, int port)
{
    // Covers a node with no ports and the -1 index the combo reports when it is empty.
    if (port < 0 || port >= node.GetPortCount()) {
        m_portUniverse->clear();
        m_dmxUniverse->clear();
        return;
    }
    m_portUniverse->setText(node.m_ports[port].m_text);
    // Shown counting from one: a universe value of 0 is displayed as "1".
    m_dmxUniverse->setText(QStringLiteral("%1").arg(node.GetPortUniverse(port) + 1));
}

void CArtNetPage::OnRadioDevice() { SetRouting(0); }
void CArtNetPage::OnRadioArtNet() { SetRouting(1); }
void CArtNetPage::OnRadioAll() { SetRouting(2); }

void CArtNetPage::SetRouting(int routing)
{
    // Storing the value and flagging the change happen together, so every radio press counts as a
    // modification.
    m_host.SetArtNetRouting(routing);
    m_host.SetModified();
}

void CArtNetPage::Retranslate()
{
    m_interfaceLabel->setText(LabelText(kTextNetworkInterface));
    m_refresh->setText(GetText(kTextRefresh));
    m_outputBox->setTitle(GetText(kTextDmxOutput));
    m_warningBox->setTitle(GetText(kTextWarning));
}

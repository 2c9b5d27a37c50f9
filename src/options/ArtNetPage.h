// The options page of the Art-Net output: searches for nodes, shows the
// selected node's address, sub-net and port universes, and sets where the
// output universes go (interfaces, Art-Net or both) at once, for the window
// and for the show, which keeps the choice in its file.
#pragma once

#include <QWidget>

class COptionsHost;
struct ArtNetNode;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

class CArtNetPage : public QWidget
{
    Q_OBJECT

public:
    CArtNetPage(COptionsHost& host, QWidget* parent = nullptr);

    void UpdateInterface();
    void FillNodeList();
    void ShowNode();
    void ShowPort(const ArtNetNode& node, int port);
    void Retranslate();
    void ApplySettings() {}

public slots:
    void SearchArtNetNodes();
    void OnNodeDetected();
    void OnNodeChanged(QListWidgetItem* item);
    void OnPortChanged(int index);
    void OnRadioDevice();
    void OnRadioArtNet();
    void OnRadioAll();

private:
    void SetRouting(int routing);

    COptionsHost& m_host;
    int m_selected = 0;
    int m_universeCount = 1;
    bool m_fillingPorts = false;

    QPushButton* m_refresh = nullptr;
    QListWidget* m_nodes = nullptr;
    QLabel* m_interfaceLabel = nullptr;
    QLineEdit* m_interface = nullptr;
    QLineEdit* m_ip = nullptr;
    QLineEdit* m_subNet = nullptr;
    QComboBox* m_port = nullptr;
    QLineEdit* m_portUniverse = nullptr;
    QLabel* m_dmxUniverse = nullptr;
    QGroupBox* m_outputBox = nullptr;
    QRadioButton* m_routes[3] = {};   // by routing: device, Art-Net, both
    QLabel* m_count = nullptr;
    QGroupBox* m_warningBox = nullptr;
};

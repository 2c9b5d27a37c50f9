// The modal options dialog: six pages in a stack, picked by their icons. Its
// Apply writes the current page, OK (run by the main window) every page in
// a fixed order; Cancel undoes nothing already written.
#pragma once

#include <QDialog>

class CArtNetPage;
class CDevicePage;
class CGeneralPage;
class CLivePage;
class CMidiPage;
class CNetworkPage;
class COptionsHost;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

class COptionsDlg : public QDialog
{
    Q_OBJECT

public:
    enum Page
    {
        kPageGeneral = 0,
        kPageNetwork = 1,
        kPageLive = 2,
        kPageDevice = 3,
        kPageMidi = 4,
        kPageArtNet = 5,
    };
    static constexpr int kPageCount = 6;

    COptionsDlg(COptionsHost& host, QWidget* parent = nullptr);
    ~COptionsDlg() override;

    void Retranslate();
    // After OK: General, Network, Live Board, Device, Midi, Art-Net.
    void ApplyAll();

    CGeneralPage* GeneralPage() const { return m_general; }
    QListWidget* PageList() const { return m_list; }
    QPushButton* ApplyButton() const { return m_apply; }

public slots:
    void changePage(QListWidgetItem* current, QListWidgetItem* previous);
    void Apply();

private:
    // The icon column's fixed width, or what the page names need.
    void FitPageList();
    // The fixed size, wider where a page's texts need more in this language,
    // taller where a page's rows do.
    void FitSize();

    COptionsHost& m_host;
    QListWidget* m_list = nullptr;
    QStackedWidget* m_stack = nullptr;
    QListWidgetItem* m_items[kPageCount] = {};
    CGeneralPage* m_general = nullptr;
    CNetworkPage* m_network = nullptr;
    CLivePage* m_live = nullptr;
    CDevicePage* m_device = nullptr;
    CMidiPage* m_midi = nullptr;
    CArtNetPage* m_artNet = nullptr;
    QPushButton* m_apply = nullptr;
    int m_page = 0;
};

// The stand-alone page's scene tables (the available scenes, and the scenes
// to load into interface memory) and its list of interfaces. A row dragged
// from one table to the other moves the scene across; nothing is dropped on
// the table it came from, nor on the interface list.
#pragma once

#include <QListWidget>
#include <QTableWidget>

class CStandAloneWnd;

class CSaTableWnd : public QTableWidget
{
    Q_OBJECT

public:
    enum Kind : unsigned char { Available = 0, Memory = 1 };

    CSaTableWnd(unsigned char kind, CStandAloneWnd* page);
    ~CSaTableWnd() override;

    unsigned char Kind() const { return m_kind; }
    // The page's drag marker of a drag that starts here.
    int OwnCode() const { return m_kind == Available ? 1 : 2; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    unsigned char m_kind;
    CStandAloneWnd* m_page;
};

class CSaDeviceList : public QListWidget
{
    Q_OBJECT

public:
    explicit CSaDeviceList(QWidget* parent = nullptr);
    ~CSaDeviceList() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

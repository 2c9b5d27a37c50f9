// The ten buttons of a stand-alone interface as the page shows them: which
// memory scene each starts. A scene dragged from the page's tables onto a
// button takes that button; the right-click menu takes it off.
#pragma once

#include <QRect>
#include <QWidget>

#include <array>

class CScene;
class CStandAloneWnd;

class CSaButtons : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kButtonCount = 10;
    static constexpr int kWidth = 305;
    static constexpr int kHeight = 120;
    static constexpr int kTextRemove = 42;

    explicit CSaButtons(CStandAloneWnd* page);
    ~CSaButtons() override;

    void LoadFromScenes(bool repaint);
    void Clear();
    void RemoveScene(const CScene* scene, bool repaint);
    void SetActive(bool active);
    bool IsActive() const { return m_active; }
    CScene* SceneAt(int button) const;
    QRect ButtonRect(int button) const;
    QRect LabelRect(int button) const;
    int HoverIndex() const { return m_hover; }

public slots:
    void OnRemoveScene();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int ButtonAt(const QPoint& pos) const;
    void SetHover(int index);

    int m_hover = -1;
    bool m_active = true;
    CStandAloneWnd* m_page;
    std::array<QRect, kButtonCount> m_buttons;
    std::array<QRect, kButtonCount> m_labels;
    std::array<CScene*, kButtonCount> m_scenes{};
};

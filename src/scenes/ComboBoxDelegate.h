// The drop-down editors of the scenes and programs tables: a list opened over
// the cell whose one pick goes to the owning window at once (comboChanged),
// is written into the cell and closes the editor. The loop list (counts) and
// the jump list (next scene or another scene) fill it.
#pragma once

#include <QItemDelegate>

class CProject;

class CComboBoxDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    CComboBoxDelegate();
    ~CComboBoxDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

signals:
    void comboChanged(int index);

public slots:
    void OnComboChanged(int index);

private:
    // Set while a pick is committed, so the model's echo leaves the editor alone.
    bool m_committing = false;
};

// Loop counts: "Always loop" (index 0), then 1 to 255 loops; index = count.
class CComboLoopDelegate : public CComboBoxDelegate
{
    Q_OBJECT

public:
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

// Jumps of the scene in the cell's row: none, "Next", then every other scene
// of the document in list order. A scene that loops for ever gets no editor.
class CComboJumpDelegate : public CComboBoxDelegate
{
    Q_OBJECT

public:
    // project is not owned and outlives the delegate.
    explicit CComboJumpDelegate(CProject& project) : m_project(project) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    CProject& m_project;
};

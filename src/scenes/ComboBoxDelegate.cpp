/*
 * A combo box editor that opens its list as soon as it is filled and commits on the first pick.
 * The pick signals the owner, writes the combo's text into the cell and closes the editor. Two
 * subclasses fill the list, one with loop counts and one with jump targets for the row's scene.
 */
#include "ComboBoxDelegate.h"

#include "Project.h"
#include "Scene.h"
#include "TextList.h"

#include <QComboBox>

namespace {
constexpr int kTextLoops = 1;        // "Loops"
constexpr int kTextNext = 2;         // "Next"
constexpr int kTextAlwaysLoop = 186; // "Always loop"
constexpr int kMaxLoops = 255;
}

CComboBoxDelegate::CComboBoxDelegate() = default;

CComboBoxDelegate::~CComboBoxDelegate() = default;

QWidget* CComboBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    return new QComboBox(parent);
}

void CComboBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // While OnComboChanged commits, the model's echo calls back here; returning leaves the pick
    // and the list as they are.
    if (m_committing)
        return;
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    const QString text = index.model()->data(index, Qt::EditRole).toString();
    // The cell text is matched against the item texts ignoring case; no match gives -1, which
    // leaves nothing selected.
    combo->setCurrentIndex(combo->findData(text, Qt::DisplayRole, Qt::MatchFixedString));
    combo->showPopup();
    // Connected after the initial selection, so setting it does not commit. UniqueConnection keeps
    // a single connection if this runs again for the same editor.
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CComboBoxDelegate::OnComboChanged, Qt::UniqueConnection);
}

void CComboBoxDelegate::OnComboChanged(int index)
{
    auto* combo = qobject_cast<QComboBox*>(sender());
    // comboChanged goes out before commitData, so the owner sees the index before the model gets
    // the text. The flag stays set across both steps.
    m_committing = true;
    emit comboChanged(index);
    if (combo) {
        emit commitData(combo);
        emit closeEditor(combo, QAbstractItemDelegate::NoHint);
    }
    m_committing = false;
}

void CComboBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The item's text, not its index, is written to the model.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        model->setData(index, combo->currentText(), Qt::EditRole);
}

void CComboBoxDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    Q_UNUSED(index)
    editor->setGeometry(option.rect);
}

QWidget* CComboLoopDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(CComboBoxDelegate::createEditor(parent, option, index));
    QStringList items;
    items.reserve(kMaxLoops + 1);
    // Index 0 is the always-loop text and index n reads "n Loops", so the index equals the loop
    // count; for example, index 3 is "3 Loops".
    items.append(GetText(kTextAlwaysLoop));
    const QString loops = GetText(kTextLoops);
    for (int n = 1; n <= kMaxLoops; ++n)
        items.append(QStringLiteral("%1 %2").arg(n).arg(loops));
    combo->addItems(items);
    return combo;
}

QWidget* CComboJumpDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    const int row = index.row();
    // A row outside the scene list gets no editor.
    if (row < 0 || row >= m_project.m_scenes.size())
        return nullptr;
    const CScene* edited = m_project.m_scenes[row];
    // An endless scene never reaches its end, so it has nothing to jump from.
    if (edited->m_loopCount == 0)
        return nullptr;
    auto* combo = static_cast<QComboBox*>(CComboBoxDelegate::createEditor(parent, option, index));
    // Index 0 is empty for no jump and 1 is Next, followed by the other scenes by name. Because
    // the edited scene is left out, the scenes after it shift down by one index.
    combo->addItem(QString());
    combo->addItem(GetText(kTextNext));
    for (const CScene* scene : qAsConst(m_project.m_scenes))
        if (scene != edited)
            combo->addItem(scene->m_name);
    return combo;
}

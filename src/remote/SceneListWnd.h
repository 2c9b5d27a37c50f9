// The remote's scenes page or programs page: a scroll area around one
// CSceneList. The main widget talks to the list inside directly.
#pragma once

#include <QWidget>

class QScrollArea;

namespace nimbra {

class CSceneList;

class CSceneListWnd : public QWidget
{
    Q_OBJECT

public:
    // kind: CSceneList::kSceneKind or kProgramKind.
    explicit CSceneListWnd(quint8 kind, QWidget* parent = nullptr);

    CSceneList* List() const { return m_list; }

private:
    QScrollArea* m_scroll;
    CSceneList* m_list;
};

} // namespace nimbra

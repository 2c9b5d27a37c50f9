// The user ticks the scenes to merge into one new scene; the order of the
// ticks is the order of the merge. The scenes window reads the choice after OK.
#pragma once

#include <QDialog>
#include <QList>

class CProject;
class CScene;
class QTableWidget;

class CMergeScenesDlg : public QDialog
{
    Q_OBJECT

public:
    // project is not owned; null takes g_project.
    explicit CMergeScenesDlg(QWidget* parent, const CProject* project = nullptr);
    ~CMergeScenesDlg() override;

    const QList<CScene*>& Chosen() const { return m_chosen; }
    QTableWidget* Table() const { return m_table; }

public slots:
    void OnCheckScene(int state);

private:
    const CProject& m_project;
    QTableWidget* m_table;       // child
    QList<CScene*> m_chosen;     // not owned, in tick order
};

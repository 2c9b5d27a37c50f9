// The effects window: lists the effect kinds the current selection allows,
// opens the chosen kind's editor in place of the list, and writes the
// generated effect into the current scene or program as new steps. It owns
// the generator the editors render through and reaches the main window only
// through CEffectsHost.
#pragma once

#include "EffectGenerator.h"

#include <QListWidget>
#include <QWidget>

class CEffectWnd;
class CEffectsHost;
class CMatrix;
class CProject;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The icon list of effect kinds; nothing is dragged to or from it.
class CEffectsList : public QListWidget
{
    Q_OBJECT

public:
    explicit CEffectsList(QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class CEffectsWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kItemCount = 8;
    // The window's width with the list, and where an open editor's starts.
    static constexpr int kWidth = 570;

    CEffectsWnd(CProject& project, CEffectsHost* host, QWidget* parent = nullptr);
    ~CEffectsWnd() override;

    void UpdateEffectList();
    // While playback runs.
    void DisableEdit();
    void EnableEdit();
    void UpdateTexts();

    CEffectsList* List() const { return m_list; }
    QListWidgetItem* Item(int i) const { return m_items[i]; }
    CEffectWnd* Editor() const { return m_editor; }
    QPushButton* GenerateButton() const { return m_generate; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CloseButton() const { return m_close; }
    EffectGenerator& Generator() { return m_generator; }

public slots:
    void OnSelChanged(QListWidgetItem* item);
    void OnGenerate();
    void OnOk();
    void OnClose();

private:
    // The one place an editor is made by its type code; null for a kind
    // without an editor, which closes as an unknown type does.
    CEffectWnd* CreateEditor(int type);
    void BuildTargets(bool perGroup);
    // The fixed width, or what the open editor needs in this language.
    void FitToEditor(const QWidget* editor);
    void Close();

    CProject& m_project;
    CEffectsHost* m_host;
    QVBoxLayout* m_layout = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    QScrollArea* m_scroll = nullptr;
    CEffectsList* m_list = nullptr;
    QPushButton* m_generate = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_close = nullptr;
    QListWidgetItem* m_items[kItemCount] = {};
    CEffectWnd* m_editor = nullptr;     // child while open

    EffectGenerator m_generator;
    CMatrix* m_matrix = nullptr;        // the selected matrix when matrix kinds are allowed

    bool m_colorAllowed = false;
    bool m_intensityOnly = false;
    bool m_panTiltAllowed = false;
    bool m_curveAllowed = false;
    bool m_matrixAllowed = false;
    bool m_colorCtrlAdded = false;      // the presets panel got a colour editor for us
    bool m_panTiltHidden = false;       // the presets panel's pan/tilt panel is hidden for us
};

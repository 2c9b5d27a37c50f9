// The plan's options: scene size (never below what the items cover), grid,
// magnetic grid, background colour and picture. Read after an accepted run.
#pragma once

#include <QColor>
#include <QDialog>

#include <functional>

class CFixturesView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CViewOptionsDlg : public QDialog
{
    Q_OBJECT

public:
    CViewOptionsDlg(CFixturesView* view, QWidget* parent);

    // Writes the values into the plan.
    void Apply(CFixturesView* view) const;

    // The colour and file choosers; tests install their own answers.
    static std::function<QColor(const QColor&, QWidget*)> s_pickColor;
    static std::function<QString(QWidget*)> s_pickImage;

    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
    QCheckBox* m_grid = nullptr;
    QCheckBox* m_magnetic = nullptr;
    QLabel* m_colorLabel = nullptr;
    QCheckBox* m_image = nullptr;
    QComboBox* m_mode = nullptr;
    QPushButton* m_browse = nullptr;
    QLineEdit* m_path = nullptr;
    QColor m_color;

public slots:
    void OnCheckGrid(int state);
    void OnCheckImage(int state);
    void OnColor();
    void OnBrowseImage();

private:
    void ShowColor();
};

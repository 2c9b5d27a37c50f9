/*
 * Builds and runs the key dialog of a scene or program on top of CTriggerEditDlg, which handles
 * the shortcut, MIDI and DMX sections of the item's trigger. The constructor adds the button
 * picture group, the sound group for scenes only, the auto release box, and the program release
 * box for programs only. It then calls ShowTrigger once every widget exists. OnOk writes the
 * trigger through StoreTrigger and the dialog's own fields into the item, loads the button picture
 * and accepts. A program dialog has no sound widgets and a scene dialog has no release-program
 * box, so those pointers stay null and OnOk chooses its branch by them.
 */
#include "SceneKeyDlg.h"

#include "EditShell.h"
#include "Project.h"
#include "Scene.h"
#include "TextList.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ids of the dialog's captions, each read through GetText.
constexpr int kTextPlay = 50;
constexpr int kTextKey = 301;
constexpr int kTextAutoRelease = 321;
constexpr int kTextDefaultPicture = 339;
constexpr int kTextPicture = 340;
constexpr int kTextSound = 346;
constexpr int kTextReleaseProgram = 372;

// A browse button and its path edit, side by side.
QHBoxLayout* PathRow(QPushButton*& browse, QLineEdit*& path, const QString& text, QWidget* parent)
{
    // The widgets are parented to parent, but the returned layout has none until the caller adds
    // it with addLayout.
    browse = new QPushButton(QStringLiteral("..."), parent);
    browse->setFixedSize(26, 22);
    path = new QLineEdit(text, parent);
    path->setFixedHeight(20);
    auto* row = new QHBoxLayout;
    row->addWidget(browse);
    row->addWidget(path);
    return row;
}

} // namespace

// item is dereferenced at once for the base's trigger pointer, so it must not be null.
CSceneKeyDlg::CSceneKeyDlg(CScene* item, const CProject& project, QWidget* parent)
    : CTriggerEditDlg(&item->m_trigger, parent), m_item(item)
{
    setWindowTitle(GetText(kTextKey));
    const bool program = item->IsProgram();
    // A program has no sound group, so its dialog is 50 pixels shorter.
    setFixedSize(400, program ? 500 : 550);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    BuildShortcut(layout);
    BuildMidi(layout);
    BuildDmx(layout, project.m_universeCount);
    BuildPicture(layout);
    if (!program)
        BuildSound(layout);
    m_autoRelease = new QCheckBox(GetText(kTextAutoRelease), this);
    m_autoRelease->setChecked(item->m_trigger.m_autoRelease != 0);
    layout->addWidget(m_autoRelease);
    if (program) {
        m_releaseProgram = new QCheckBox(GetText(kTextReleaseProgram), this);
        m_releaseProgram->setChecked(item->m_releaseProgram != 0);
        layout->addWidget(m_releaseProgram);
    }
    layout->addStretch();
    connect(AddButtons(layout), &QDialogButtonBox::accepted, this, &CSceneKeyDlg::OnOk);
    // Called last, after every section exists, so the shown trigger can reach all of its widgets.
    ShowTrigger();
}

CSceneKeyDlg::~CSceneKeyDlg() = default;

void CSceneKeyDlg::BuildPicture(QVBoxLayout* layout)
{
    QGroupBox* group = new QGroupBox(GetText(kTextPicture), this);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(6, 2, 6, 6);
    m_defaultPicture = new QCheckBox(GetText(kTextDefaultPicture), group);
    m_defaultPicture->setChecked(m_item->m_defaultButtonPicture != 0);
    column->addWidget(m_defaultPicture);
    // The stored path is shown even when the default picture is on; it is only disabled.
    column->addLayout(PathRow(m_browsePicture, m_picturePath, m_item->m_buttonPicturePath, group));
    connect(m_defaultPicture, &QCheckBox::stateChanged, this, &CSceneKeyDlg::OnCheckDefaultButPic);
    connect(m_browsePicture, &QPushButton::clicked, this, &CSceneKeyDlg::OnBrowseButtonPic);
    // stateChanged fires only on a change, so this call sets the path row's starting enablement.
    OnCheckDefaultButPic(m_defaultPicture->checkState());
    layout->addWidget(group);
}

void CSceneKeyDlg::BuildSound(QVBoxLayout* layout)
{
    QGroupBox* group = new QGroupBox(GetText(kTextSound), this);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(6, 2, 6, 6);
    m_playSound = new QCheckBox(GetText(kTextPlay), group);
    m_playSound->setChecked(m_item->m_playSound != 0);
    column->addWidget(m_playSound);
    column->addLayout(PathRow(m_browseSound, m_soundPath, m_item->m_soundPath, group));
    connect(m_playSound, &QCheckBox::stateChanged, this, &CSceneKeyDlg::OnCheckPlaySound);
    connect(m_browseSound, &QPushButton::clicked, this, &CSceneKeyDlg::OnBrowseSound);
    // Same as for the picture: the sound row's initial enablement matches the stored flag.
    OnCheckPlaySound(m_playSound->checkState());
    layout->addWidget(group);
}

void CSceneKeyDlg::OnCheckDefaultButPic(int state)
{
    // Anything other than fully checked, a partial state included, counts as using an own picture.
    const bool own = state != Qt::Checked;
    m_browsePicture->setEnabled(own);
    m_picturePath->setEnabled(own);
}

void CSceneKeyDlg::OnBrowseButtonPic()
{
    const QString path = EditShell().GetOpenFileName(this, QStringLiteral("Images"),
                                                     QStringLiteral("Images (*.jpg *.bmp *.png)"));
    // An empty path means the file dialog was cancelled, and the previous text stays.
    if (!path.isEmpty())
        m_picturePath->setText(path);
}

void CSceneKeyDlg::OnCheckPlaySound(int state)
{
    const bool on = state == Qt::Checked;
    m_browseSound->setEnabled(on);
    m_soundPath->setEnabled(on);
}

void CSceneKeyDlg::OnBrowseSound()
{
    const QString path = EditShell().GetOpenFileName(
        this, QStringLiteral("Sound"),
        QStringLiteral("Sound files (") + QStringLiteral("*.mp3 *.wav *.wma *.cda *.ogg *.aac") + QStringLiteral(")"));
    if (!path.isEmpty())
        m_soundPath->setText(path);
}

void CSceneKeyDlg::OnOk()
{
    CTrigger& trigger = m_item->m_trigger;
    // The trigger widgets are written first, ahead of the picture, which may show a warning before
    // the rest is stored.
    StoreTrigger(trigger);
    m_item->m_defaultButtonPicture = m_defaultPicture->isChecked() ? 1 : 0;
    // The path is stored even with the default picture checked, so it returns if the box is
    // cleared later.
    m_item->m_buttonPicturePath = m_picturePath->text();
    // The reader's own word: a refused picture, or one it scaled down.
    const QString note = m_item->LoadButtonPicture();
    // The warning does not stop OK: the remaining options are still stored and the dialog is
    // accepted.
    if (!note.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, GetText(70), note, QMessageBox::Ok, this);   // "Warning"
        EditShell().Exec(&box);
    }
    trigger.m_autoRelease = m_autoRelease->isChecked() ? 1 : 0;
    // Only a program dialog has the release box, and only a scene dialog has the sound box, so at
    // most one branch applies.
    if (m_releaseProgram) {
        m_item->m_releaseProgram = m_releaseProgram->isChecked() ? 1 : 0;
    } else if (m_playSound) {
        m_item->m_playSound = m_playSound->isChecked() ? 1 : 0;
        m_item->m_soundPath = m_soundPath->text();
    }
    accept();
}

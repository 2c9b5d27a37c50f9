// Every open and save dialog of the program: Qt's own file dialog, whose
// texts follow the user's language whatever the desktop offers, opened at a
// size where its places list, its columns and their headers show whole, as
// far as the desktop has the room. The main window's seams, the scene and
// effect editors, the patch dialogs and the plan's options all ask here.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QFileDialog;
class QWidget;

enum class FileDialogKind
{
    kOpen,   // an existing file
    kSave,   // any name; one typed without an extension gets the filter's
};

// The dialog on folder with filter, sized for its texts and the folder's
// files; not yet shown.
std::unique_ptr<QFileDialog> NewFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filter, FileDialogKind kind);

// That dialog run through exec (a seam's modal run): the chosen file, or an
// empty text when the user chose none or there was no room for the dialog
// (the user is told).
QString AskFileName(const std::function<int(QDialog*)>& exec, QWidget* parent, const QString& caption,
                    const QString& folder, const QString& filter, FileDialogKind kind);

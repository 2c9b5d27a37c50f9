#include "FileDialog.h"

#include "FileTypes.h"
#include "MemoryWords.h"
#include "TextWidths.h"
#include "WindowRoom.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLayout>
#include <QListView>
#include <QComboBox>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

constexpr int kListingWaitMs = 500;   // how long the dialog waits for its folder's files before it opens
constexpr int kRowsMeasured = 2000;   // files of a big folder looked at; further ones scroll into view

// The widest cell of column among the rows under the view's root, as the
// view lays it out.
int WidestCell(const QAbstractItemView* view, int column)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return 0;
    const QModelIndex root = view->rootIndex();
    const int rows = std::min(model->rowCount(root), kRowsMeasured);
    int widest = 0;
    for (int row = 0; row < rows; ++row)
        widest = std::max(widest, view->sizeHintForIndex(model->index(row, column, root)).width());
    return widest;
}

int ScrollBarWidth(const QAbstractScrollArea* area)
{
    return area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area->verticalScrollBar());
}

void ShortTypesWhereCut(QFileDialog* dialog);

// The places list as wide as its widest place, each column of the files as
// its header and its cells, and the dialog as wide as both side by side, up
// to the desktop's room; beyond it the files scroll sideways. Where the
// dialog is wider, the names take the rest of the width.
void FitToTexts(QFileDialog* dialog)
{
    auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!splitter || !places || !files || !dialog->layout())
        return;   // a dialog Qt builds otherwise keeps its own sizes

    const int placesWidth = std::max(WidestCell(places, 0) + 2 * places->spacing() + 2 * places->frameWidth(),
                                     places->minimumWidth());
    places->setMinimumWidth(placesWidth);

    QHeaderView* header = files->header();
    const int names = header->logicalIndex(0);
    int columns = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        int need = std::max(header->sectionSizeHint(column), WidestCell(files, column));
        if (column == names && files->rootIsDecorated())
            need += files->indentation();
        header->resizeSection(column, need);
        columns += need;
    }
    const int filesWidth = columns + 2 * files->frameWidth() + ScrollBarWidth(files);

    const QMargins margins = dialog->layout()->contentsMargins();
    const int width = margins.left() + placesWidth + splitter->handleWidth() + filesWidth + margins.right();
    const QSize wanted = dialog->size().expandedTo(dialog->minimumSizeHint()).expandedTo(QSize(width, 0));
    dialog->resize(wanted.boundedTo(DesktopSize(dialog->parentWidget())));
    // The places keep their width; the files take the rest.
    const int filesRoom = dialog->width() - width + filesWidth;
    splitter->setSizes({placesWidth, std::max(0, filesRoom)});
    if (filesRoom > filesWidth)
        header->resizeSection(names, header->sectionSize(names) + filesRoom - filesWidth);
    ShortTypesWhereCut(dialog);
}

// A file type whose list of patterns is wider than its choice reads by its
// name alone ("Media files"), as it would otherwise end cut.
void ShortTypesWhereCut(QFileDialog* dialog)
{
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!types || dialog->testOption(QFileDialog::HideNameFilterDetails))
        return;
    dialog->layout()->activate();
    if (ComboWidthForTexts(types) > types->width())
        dialog->setOption(QFileDialog::HideNameFilterDetails);
}

} // namespace

std::unique_ptr<QFileDialog> NewFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filter, FileDialogKind kind)
{
    auto dialog = std::make_unique<QFileDialog>(parent, caption, folder, filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (kind == FileDialogKind::kSave) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // The dialog adds the extension to a name typed without any and then
        // asks before it replaces that file.
        dialog->setDefaultSuffix(FileTypeSuffix(filter));
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    // The folder is listed on another thread within moments: the dialog
    // opens sized for its files. A listing that takes longer widens the
    // columns once it is there.
    if (auto* model = dialog->findChild<QFileSystemModel*>()) {
        QFileDialog* shown = dialog.get();
        const auto listed = [shown](const QString& path) { return QDir(path) == shown->directory(); };
        QEventLoop listing;
        bool done = false;
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &listing, [&](const QString& path) {
            if (listed(path)) {
                done = true;
                listing.quit();
            }
        });
        QTimer::singleShot(kListingWaitMs, &listing, &QEventLoop::quit);
        listing.exec(QEventLoop::ExcludeUserInputEvents);
        if (!done) {
            auto late = std::make_shared<QMetaObject::Connection>();
            *late = QObject::connect(model, &QFileSystemModel::directoryLoaded, shown,
                                     [shown, listed, late](const QString& path) {
                                         if (!listed(path))
                                             return;
                                         QObject::disconnect(*late);
                                         FitToTexts(shown);
                                     });
        }
    }
    FitToTexts(dialog.get());
    return dialog;
}

QString AskFileName(const std::function<int(QDialog*)>& exec, QWidget* parent, const QString& caption,
                    const QString& folder, const QString& filter, FileDialogKind kind)
{
    // Its lists and the threads that read the folder come with it: asked
    // before any is made, and refused under the dialog's own name.
    if (!MemoryRoom::For(WindowRoom::FileDialog())) {
        MemoryTelling::Refused(caption);
        return QString();
    }
    const std::unique_ptr<QFileDialog> dialog = NewFileDialog(parent, caption, folder, filter, kind);
    if (exec(dialog.get()) != QDialog::Accepted)
        return QString();
    return dialog->selectedFiles().value(0);
}

// The File menu commands that leave the program: the patch on paper or in a
// print preview, the patch as a text file, and the software update that
// downloads a setup program and hands over to it.
#include "Orvane.h"

#include "Fixture.h"
#include "MemoryGrowth.h"
#include "MemoryRoom.h"
#include "TextList.h"
#include "TextWidths.h"
#include "WholeFile.h"
#include "WindowRoom.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QLayout>
#include <QToolBar>
#include <QTimer>

#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kTextPrint = 265;        // "Print..."
constexpr int kTextPrintPatch = 266;   // "Print the patch"
constexpr int kTextPrintPreview = 267; // "Print Preview"
constexpr int kTextSavePatch = 268;    // "Save the Patch in a text document"
constexpr int kTextUpdateSaved = 432;  // "The update was saved to:"
constexpr int kTextUpdateNotRun = 433; // "It was not started. Its origin was checked only by ..."

// The layout in the device units of a 600 dpi printer, where a row (6.35 mm)
// holds a line of the 12-point text (4.2 mm) with room above and below; other
// resolutions scale it, so the text never reaches the row lines.
constexpr int kLayoutDpi = 600;
constexpr int kPageMargin = 50;
constexpr int kTitleBottom = 349;
constexpr int kFirstRowTop = 350;
constexpr int kRowHeight = 150;

constexpr char kUpdatePath[] = "/Update/quillon_512_setup.exe";
constexpr char kUpdateServer[] = "https://www.quillon512.com";
constexpr char kUpdateTitle[] = "Quillon 512";

// The column boundaries of a row: 10 %, 60 %, 10 %, 10 % and the rest.
std::array<int, 4> ColumnEdges(const QRect& row)
{
    const int w = row.width();
    const int tenth = qRound(0.1 * w);
    const int sixTenths = qRound(0.6 * w);
    const int left = row.left();
    return {left + tenth, left + tenth + sixTenths, left + 2 * tenth + sixTenths, left + 3 * tenth + sixTenths};
}

// Frames the row, draws the column lines and the five texts.
void DrawRow(QPainter& painter, const QRect& row, const std::array<QString, 5>& texts, bool nameLeft)
{
    const std::array<int, 4> edges = ColumnEdges(row);
    painter.drawRect(row);
    for (int x : edges)
        painter.drawLine(x, row.top(), x, row.bottom());
    const int lefts[5] = {row.left(), edges[0], edges[1], edges[2], edges[3]};
    const int rights[5] = {edges[0], edges[1], edges[2], edges[3], row.right()};
    for (int i = 0; i < 5; ++i) {
        const QRect cell(QPoint(lefts[i], row.top()), QPoint(rights[i], row.bottom()));
        const int align = (i == 1 && nameLeft) ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
        painter.drawText(cell, align, texts[std::size_t(i)]);
    }
}

} // namespace

// ------------------------------------------------------------ printout

void Orvane::Print()
{
    // Asked before the printer and its dialog are made: the toolkit's
    // printing cannot meet a failed allocation and go on.
    if (!MemoryRoom::For(WindowRoom::Print(m_project.m_patch.size()))) {
        TellNoMemory(GetText(kTextPrint));
        return;
    }
    m_printRefused = false;
    try {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(GetText(kTextPrintPatch));
        // Qt's printer choice, filled as the dialog shows, as wide as its
        // longest name: some languages name the file printers longer than Qt
        // measures them.
        if (auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers")))
            connect(printers->model(), &QAbstractItemModel::rowsInserted, printers,
                    [printers] { printers->setMinimumWidth(ComboWidthForTexts(printers)); });
        if (Dialogs().Exec(&dialog) == QDialog::Accepted)
            PrintPatch(&printer);
    } catch (const std::bad_alloc&) {
        m_printRefused = true;
    }
    if (m_printRefused)
        TellNoMemory(GetText(kTextPrint));
}

void Orvane::PrintPreview()
{
    if (!MemoryRoom::For(WindowRoom::Preview(m_project.m_patch.size()))) {
        TellNoMemory(GetText(kTextPrintPreview));
        return;
    }
    m_printRefused = false;
    try {
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer, this);
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, &Orvane::PrintPatch);
        // A preview short of memory shows no half patch: it closes.
        connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this, &preview] {
            if (m_printRefused)
                QMetaObject::invokeMethod(&preview, &QDialog::reject, Qt::QueuedConnection);
        });
        // At least as wide as its whole tool bar, none of it behind the bar's
        // arrow, as far as the desktop has the room; Qt sizes the rest as it
        // shows the page.
        if (const auto* bar = preview.findChild<QToolBar*>(); bar && preview.layout()) {
            const QMargins margins = preview.layout()->contentsMargins();
            preview.setMinimumWidth(
                std::min(bar->sizeHint().width() + margins.left() + margins.right(), DesktopSize(this).width()));
        }
        Dialogs().Exec(&preview);
    } catch (const std::bad_alloc&) {
        m_printRefused = true;
    }
    if (m_printRefused)
        TellNoMemory(GetText(kTextPrintPreview));
}

void Orvane::PrintPatch(QPrinter* printer)
{
    // The rows, which grow with the patch, are made before the printer is
    // begun: short of memory, nothing reaches it. Print or Print Preview
    // tells the user.
    std::vector<PatchRow> rows;
    try {
        rows = PatchRows();
    } catch (const std::bad_alloc&) {
        m_printRefused = true;
        return;
    }
    // Held apart from the stack: a painter whose end finds no memory either
    // is left as it is, since its destructor would end it again and throw
    // out of itself.
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer))
        return;
    try {
        PaintPatch(*painter, printer->pageRect(QPrinter::DevicePixel).toRect(), printer->resolution(),
                   [printer] { return printer->newPage(); }, rows);
        painter->end();
    } catch (const std::bad_alloc&) {
        // The printer's own pages found none: the run is dropped where the
        // printer can drop it, and the painter ended inside the refusal.
        m_printRefused = true;
        printer->abort();
        try {
            painter->end();
        } catch (const std::bad_alloc&) {
            static_cast<void>(painter.release());   // left, never ended again
        }
    }
}

std::vector<Orvane::PatchRow> Orvane::PatchRows() const
{
    std::vector<PatchRow> rows;
    rows.reserve(size_t(m_project.m_patch.size()));
    for (const CFixture* fixture : m_project.m_patch) {
        MemoryGrowth::Grow();
        rows.push_back({QString::number(fixture->m_id), fixture->m_name, QString::number(fixture->m_address + 1),
                        QString::number(fixture->GetChannelCount()), QString::number(fixture->m_universe + 1)});
    }
    return rows;
}

void Orvane::PaintPatch(QPainter& painter, const QRect& page, int dpi, const std::function<bool()>& newPage)
{
    PaintPatch(painter, page, dpi, newPage, PatchRows());
}

void Orvane::PaintPatch(QPainter& painter, const QRect& page, int dpi, const std::function<bool()>& newPage,
                        const std::vector<PatchRow>& rows)
{
    const double scale = double(qMax(dpi, 1)) / kLayoutDpi;
    const auto units = [scale](int layoutUnits) { return qRound(layoutUnits * scale); };
    const int margin = units(kPageMargin);
    const int rowHeight = units(kRowHeight);
    painter.setPen(QPen(Qt::black, qMax(1, units(1))));
    painter.setFont(QFont(QStringLiteral("Arial"), 12));
    const int right = page.width() - margin;

    const QString title = m_currentFile.isEmpty()
        ? QStringLiteral("PATCH")
        : QStringLiteral("PATCH (%1)").arg(QFileInfo(m_currentFile).fileName());
    painter.drawText(QRect(QPoint(margin, margin), QPoint(right, units(kTitleBottom))), Qt::AlignCenter, title);

    QRect row(QPoint(margin, units(kFirstRowTop)), QPoint(right, units(kFirstRowTop) + rowHeight));
    DrawPatchHeader(painter, row);
    for (const PatchRow& texts : rows) {
        row.translate(0, rowHeight);
        if (row.bottom() > page.height() + 1) {
            if (!newPage())
                return;
            row = QRect(QPoint(margin, margin), QPoint(right, margin + rowHeight - 1));
            DrawPatchHeader(painter, row);
            row.translate(0, rowHeight);
        }
        DrawPatchRow(painter, row, texts);
    }
}

void Orvane::DrawPatchHeader(QPainter& painter, const QRect& row)
{
    DrawRow(painter, row,
            {QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Nb chan."),
             QStringLiteral("Universe")},
            false);
}

void Orvane::DrawPatchRow(QPainter& painter, const QRect& row, const PatchRow& texts)
{
    DrawRow(painter, row, texts, true);
}

// ------------------------------------------------------------ text export

QString Orvane::PatchText() const
{
    QString text = m_currentFile.isEmpty()
        ? QStringLiteral("PATCH\n\n\n")
        : QStringLiteral("PATCH (%1)\n\n\n").arg(QFileInfo(m_currentFile).fileName());
    text += QStringLiteral("Id - Name : Start address / Nb channels / DMX Universe :\n");
    text += QString(54, QLatin1Char('-')) + QStringLiteral("\n\n");
    for (const CFixture* fixture : m_project.m_patch) {
        MemoryGrowth::Grow();
        text += QStringLiteral("#%1 - %2 : %3 / %4 / %5\n")
                    .arg(fixture->m_id)
                    .arg(fixture->m_name)
                    .arg(fixture->m_address + 1)
                    .arg(fixture->GetChannelCount())
                    .arg(fixture->m_universe + 1);
    }
    return text;
}

void Orvane::SavePatch()
{
    if (!RoomFor(WindowRoom::FileDialog(), m_savePatchAct))
        return;
    const QString proposed =
        QDir(m_environment.m_programDir)
            .filePath(QStringLiteral("Projects/%1Patch.txt").arg(QFileInfo(m_currentFile).completeBaseName()));
    const QString filter = tr("Text files (*.txt)");
    const QString path = AskSaveFileName(Dialogs(), this, tr("Save Patch"), proposed, filter);
    if (path.isEmpty())
        return;
    // Whole or not at all, as every save: a full disk never leaves half a
    // patch, nor does memory that runs out, the text being whole before
    // the file is begun.
    QString reason;
    QString notice;
    bool saved = false;
    try {
        saved = WriteFileWhole(path, PatchText().toUtf8(), &reason, {}, &notice);
    } catch (const std::bad_alloc&) {
        TellNoMemory(GetText(kTextSavePatch));
        return;
    }
    TellSave(path, saved, reason, notice);
}

// ------------------------------------------------------------ software update

QString Orvane::UpdateUrl() const
{
    const QString server =
        m_environment.m_updateServer.isEmpty() ? QString::fromLatin1(kUpdateServer) : m_environment.m_updateServer;
    return server + QLatin1String(kUpdatePath);
}

void Orvane::UpdateSoftware()
{
    // A download already running would never report to this one.
    if (!m_downloads.IsIdle() || !MaybeSave())
        return;
    m_downloads.SetProgressParent(this);
    m_downloads.SetSaveFolder(m_environment.m_programDir);
    m_downloads.SetUrl(UpdateUrl());
    connect(&m_downloads, &CDownloadManager::finished, this, &Orvane::InstallDownloaded, Qt::UniqueConnection);
    setEnabled(false);
    QTimer::singleShot(0, &m_downloads, &CDownloadManager::execute);
}

void Orvane::InstallDownloaded()
{
    setEnabled(true);
    if (!m_downloads.IsSaved()) {
        Dialogs().Warning(this, tr(kUpdateTitle), m_downloads.Message());
        return;
    }
    // The setup program carries no signature this program checks: the user
    // starts it, knowing what vouched for it.
    const QString folder = m_downloads.SaveFolder().isEmpty() ? QDir::currentPath() : m_downloads.SaveFolder();
    const QString path = QDir::toNativeSeparators(QDir(folder).absoluteFilePath(m_downloads.FileName()));
    Dialogs().OpenFile(folder);
    const QString told =
        QStringLiteral("%1\n%2\n\n%3").arg(GetText(kTextUpdateSaved), path, GetText(kTextUpdateNotRun));
    Dialogs().Information(this, tr(kUpdateTitle), told);
}

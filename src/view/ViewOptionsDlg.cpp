/*
 * Builds the plan's options dialog from a CFixturesView's current values and changes the view only
 * when Apply is called. The constructor copies the view's scene size, grid, magnetic grid,
 * background colour and picture settings into the controls. The grid and image check boxes enable
 * or disable the controls that depend on them through OnCheckGrid and OnCheckImage. Colour and
 * file choices go through the replaceable s_pickColor and s_pickImage. Apply copies every control
 * back into the view, loads the picture when it is shown and sets the scene size last.
 */
#include "ViewOptionsDlg.h"

#include "ControlSeams.h"
#include "FileDialog.h"
#include "FittedText.h"
#include "FixturesView.h"
#include "PlanDialog.h"
#include "TextList.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kIcons = QStringLiteral(":/Orvane/Images/Icons/");
constexpr int kLabelWidth = 70;   // the width and height captions

// The range is set before the value because a new QSpinBox allows only 0 to 99, so setting the
// value first would cut it to 99. Once the range is set, a value below least is raised to least:
// with least 300 and value 200, the box shows 300.
QSpinBox* SizeSpin(int least, int value, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setSingleStep(50);
    spin->setRange(least, 10000);
    SetFixedSpinBoxWidthForFonts(spin, 70);   // "10000" whole beside the arrows
    spin->setValue(value);
    return spin;
}

// The row has no parent; the column it is added to takes ownership of it.
QHBoxLayout* Row()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

} // namespace

// The standard Qt colour dialog opens on the current colour. Cancelling it returns an invalid
// colour, which OnColor treats as no change.
std::function<QColor(const QColor&, QWidget*)> CViewOptionsDlg::s_pickColor = [](const QColor& color, QWidget* parent) {
    return QColorDialog::getColor(color, parent, QString());
};
// An open-file dialog limited to jpg, bmp and png images, run through the controls' seams. An
// empty answer leaves the path edit as it was.
std::function<QString(QWidget*)> CViewOptionsDlg::s_pickImage = [](QWidget* parent) {
    return AskFileName([](QDialog* dialog) { return ControlSeams().Exec(dialog); }, parent, QStringLiteral("Images"),
                       QString(), QStringLiteral("Images (*.jpg *.bmp *.png)"), FileDialogKind::kOpen);
};

CViewOptionsDlg::CViewOptionsDlg(CFixturesView* view, QWidget* parent) : QDialog(parent, Qt::Tool)
{
    QVBoxLayout* layout = PlanDialogColumn(this, GetText(145), parent);

    // The scene never shrinks below what its items cover.
    const QRect extent = view->GetItemsExtent();
    auto* sizeBox = new QGroupBox(GetText(140), this);
    sizeBox->setFixedHeight(70);
    // The fixed heights leave little room: the boxes' layouts are tight.
    auto* sizeGrid = new QGridLayout(sizeBox);
    sizeGrid->setContentsMargins(6, 0, 6, 2);
    sizeGrid->setVerticalSpacing(0);
    auto* widthLabel = new QLabel(GetText(141), sizeBox);
    widthLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetFixedWidthForFonts(widthLabel, kLabelWidth);
    auto* heightLabel = new QLabel(GetText(142), sizeBox);
    heightLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetFixedWidthForFonts(heightLabel, kLabelWidth);
    sizeGrid->addWidget(widthLabel, 0, 0);
    sizeGrid->addWidget(heightLabel, 0, 2);
    // The items' extent is the lower bound of both spin boxes. If the items reach 900 wide and the
    // scene is 800 wide, the width box starts at 900.
    m_width = SizeSpin(extent.width(), view->m_sceneRect.width(), sizeBox);
    m_height = SizeSpin(extent.height(), view->m_sceneRect.height(), sizeBox);
    sizeGrid->addWidget(m_width, 1, 0);
    sizeGrid->addWidget(new QLabel(QStringLiteral("x"), sizeBox), 1, 1, Qt::AlignCenter);
    sizeGrid->addWidget(m_height, 1, 2);
    layout->addWidget(sizeBox);

    auto* propBox = new QGroupBox(GetText(148), this);
    propBox->setFixedHeight(70);
    auto* propColumn = new QVBoxLayout(propBox);
    propColumn->setContentsMargins(6, 0, 6, 2);
    propColumn->setSpacing(0);
    m_grid = new QCheckBox(GetText(146), propBox);
    m_grid->setChecked(view->m_gridShown);
    m_magnetic = new QCheckBox(GetText(147), propBox);
    m_magnetic->setChecked(view->m_magnetic);
    // The magnetic box is usable only while the grid is shown, and OnCheckGrid keeps it in step
    // later. Its checked state is kept while it is disabled and Apply still writes it.
    m_magnetic->setEnabled(view->m_gridShown);
    connect(m_grid, &QCheckBox::stateChanged, this, &CViewOptionsDlg::OnCheckGrid);
    propColumn->addWidget(m_grid);
    propColumn->addWidget(m_magnetic);
    layout->addWidget(propBox);

    auto* backBox = new QGroupBox(GetText(149), this);
    backBox->setFixedHeight(120);
    auto* backColumn = new QVBoxLayout(backBox);
    backColumn->setContentsMargins(6, 0, 6, 2);
    backColumn->setSpacing(2);
    QHBoxLayout* colorRow = Row();
    colorRow->setSpacing(0);
    auto* colorButton = new QPushButton(QIcon(kIcons + QStringLiteral("Color.png")), QString(), backBox);
    colorButton->setObjectName(QStringLiteral("colorButton"));
    colorButton->setFixedSize(32, 32);
    colorButton->setIconSize(QSize(24, 24));
    connect(colorButton, &QPushButton::pressed, this, &CViewOptionsDlg::OnColor);
    m_colorLabel = new QLabel(backBox);
    m_colorLabel->setFixedHeight(30);
    m_colorLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_colorLabel->setAutoFillBackground(true);
    colorRow->addWidget(colorButton);
    colorRow->addWidget(m_colorLabel);
    backColumn->addLayout(colorRow);

    QHBoxLayout* imageRow = Row();
    m_image = new QCheckBox(GetText(150), backBox);
    m_image->setChecked(view->m_pictureShown);
    connect(m_image, &QCheckBox::stateChanged, this, &CViewOptionsDlg::OnCheckImage);
    m_mode = new QComboBox(backBox);
    m_mode->addItem(QIcon(kIcons + QStringLiteral("ImageStretch.png")), GetText(326));
    m_mode->addItem(QIcon(kIcons + QStringLiteral("ImageAdjust.png")), GetText(327));
    m_mode->addItem(QIcon(kIcons + QStringLiteral("ImageCenter.png")), GetText(328));
    // The item positions 0 to 2 are the values read from the view's m_pictureMode, and Apply
    // writes currentIndex back to it.
    m_mode->setCurrentIndex(view->m_pictureMode);
    imageRow->addWidget(m_image);
    imageRow->addStretch();
    imageRow->addWidget(m_mode);
    backColumn->addLayout(imageRow);

    QHBoxLayout* pathRow = Row();
    pathRow->setSpacing(0);
    m_browse = new QPushButton(QStringLiteral("..."), backBox);
    m_browse->setFixedSize(26, 22);
    connect(m_browse, &QPushButton::pressed, this, &CViewOptionsDlg::OnBrowseImage);
    m_path = new QLineEdit(view->m_picturePath, backBox);
    m_path->setFixedHeight(20);
    pathRow->addWidget(m_browse);
    pathRow->addWidget(m_path);
    backColumn->addLayout(pathRow);
    layout->addWidget(backBox);
    // This call is made by hand because stateChanged fires only on later changes. It must come
    // after m_path, m_browse and m_mode exist, since it enables or disables all three.
    OnCheckImage(view->m_pictureShown ? Qt::Checked : Qt::Unchecked);

    layout->addSpacing(10);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);

    // m_color holds the chosen colour between picks. ShowColor needs m_colorLabel, so it runs
    // after the label is built.
    m_color = view->m_backColor;
    ShowColor();
    // The size to start from; a language's texts may need more.
    SetFixedSizeForFonts(this, 240, 310);
}

// The label shows the colour's #RRGGBB name on a background of that colour. The text is white when
// lightness is below 128 and black otherwise: white text on navy (lightness 64), black on light
// grey (200).
void CViewOptionsDlg::ShowColor()
{
    m_colorLabel->setText(m_color.name());
    QPalette palette = m_colorLabel->palette();
    palette.setColor(QPalette::Window, m_color);
    palette.setColor(QPalette::WindowText, m_color.lightness() < 128 ? Qt::white : Qt::black);
    m_colorLabel->setPalette(palette);
}

void CViewOptionsDlg::OnCheckGrid(int state)
{
    m_magnetic->setEnabled(state == Qt::Checked);
}

void CViewOptionsDlg::OnCheckImage(int state)
{
    const bool on = state == Qt::Checked;
    m_path->setEnabled(on);
    m_browse->setEnabled(on);
    m_mode->setEnabled(on);
}

// With no chooser installed the result is an invalid colour. An invalid colour, from that or from
// a cancel, leaves m_color and the label unchanged.
void CViewOptionsDlg::OnColor()
{
    const QColor color = s_pickColor ? s_pickColor(m_color, this) : QColor();
    if (!color.isValid())
        return;
    m_color = color;
    ShowColor();
}

// An empty answer, from a cancel or from no installed chooser, keeps whatever path was typed.
void CViewOptionsDlg::OnBrowseImage()
{
    const QString path = s_pickImage ? s_pickImage(this) : QString();
    if (!path.isEmpty())
        m_path->setText(path);
}

// Every control is copied whether or not it changed. The path is stored even while the picture is
// off, but the picture is loaded only when it is shown.
void CViewOptionsDlg::Apply(CFixturesView* view) const
{
    view->m_gridShown = m_grid->isChecked();
    view->m_magnetic = m_magnetic->isChecked();
    view->m_backColor = m_color;
    view->m_pictureShown = m_image->isChecked();
    view->m_picturePath = m_path->text();
    view->m_pictureMode = m_mode->currentIndex();
    if (view->m_pictureShown)
        view->LoadBackgroundPicture();
    // The size comes from the spin boxes, whose lower bounds were the items' extent when the
    // dialog was built.
    view->SetSceneSize(m_width->value(), m_height->value());
}

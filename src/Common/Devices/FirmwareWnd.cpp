#include "FirmwareWnd.h"

#include <QLabel>
#include <QVBoxLayout>

CFirmwareWnd::CFirmwareWnd(QWidget* parent)
    // No close button: the upload ends the window, not the user.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_label(new QLabel(QStringLiteral("..."), this))
{
    m_label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    setFixedSize(kWidth, kHeight);
}

CFirmwareWnd::~CFirmwareWnd() = default;

void CFirmwareWnd::SetText(const QString& text)
{
    m_label->setText(text);
    // Wider where a language's text needs it.
    setFixedSize(QSize(kWidth, kHeight).expandedTo(minimumSizeHint()));
}

QString CFirmwareWnd::Text() const
{
    return m_label->text();
}

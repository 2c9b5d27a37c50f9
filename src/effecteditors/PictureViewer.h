// Shows one picture file scaled to fit, centred on grey: the media effect
// editor's view of a still picture.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class CPictureViewer : public QWidget
{
    Q_OBJECT

public:
    explicit CPictureViewer(QWidget* parent = nullptr);

    // Loads the picture and repaints; false when the file holds none.
    bool SetFile(const QString& path);
    QString File() const { return m_file; }
    // What the reader said of the file (refused, scaled down); empty when nothing.
    QString Note() const { return m_note; }
    // Where a picture of that size is drawn in a widget of this size.
    static QRect FitRect(const QSize& widget, const QSize& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_file;
    QString m_note;
    QPixmap m_pixmap;
};

// One animated thumbnail of the GIF effect's picker: the file plays in a
// 60 x 80 label inside a frame, red while it is the chosen one.
#pragma once

#include <QWidget>

class QLabel;
class QMovie;

class CGifViewerCtrl : public QWidget
{
    Q_OBJECT

public:
    // index: the file's place in its folder list.
    CGifViewerCtrl(int index, const QString& path, QWidget* parent = nullptr);

    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected);
    QMovie* Movie() const { return m_movie; }

signals:
    void selChanged(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index;
    bool m_selected = false;
    QLabel* m_label = nullptr;      // child
    QMovie* m_movie = nullptr;      // child; plays for the life of the thumbnail
};

// The small tab left at the lower left of the remote's screen area while the
// side menu is folded away; a press on it opens the menu again.
#pragma once

#include <QWidget>

namespace nimbra {

class CPopupTab : public QWidget
{
    Q_OBJECT

public:
    explicit CPopupTab(QWidget* parent = nullptr);

signals:
    void tabPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace nimbra

// The style of the wide faders (live-board dimmer and speed): a grey track in
// place of the groove and the cursor picture in place of the handle. Every
// other control is drawn by the default style.
#pragma once

#include <QProxyStyle>

class CWideSliderStyle : public QProxyStyle
{
    Q_OBJECT

public:
    CWideSliderStyle();
    ~CWideSliderStyle() override;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

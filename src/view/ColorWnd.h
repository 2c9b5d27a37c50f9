// The live board's colour panel: a check box that switches the live colour
// on and off and the compact RGBW editor that picks it. A colour picked
// while the live colour is off switches it on.
#pragma once

#include <QWidget>

class CColorPresetCtrl;
class CLiveHost;
class CTitleWnd;
class QCheckBox;
class QVBoxLayout;

class CColorWnd : public QWidget
{
    Q_OBJECT

public:
    CColorWnd(CLiveHost& host, QWidget* parent = nullptr);

    void SetLiveColor(bool on);
    // Shows the editor's white controls; the reports carry the flag.
    void SetWhiteShown(bool shown);
    bool IsWhiteShown() const { return m_whiteShown; }
    void UpdateTexts();

    QCheckBox* CheckBox() const { return m_check; }
    CColorPresetCtrl* Editor() const { return m_editor; }
    // The check box unticked without a report (the board resets it).
    void UncheckSilently();

signals:
    void colorChanged(uchar red, uchar green, uchar blue, uchar white, bool whiteShown, bool on);

public slots:
    void OnCheckColor(int state);
    void OnColorChanged(uchar red, uchar green, uchar blue, uchar white);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CLiveHost& m_host;
    bool m_whiteShown = false;
    CTitleWnd* m_title = nullptr;
    QCheckBox* m_check = nullptr;
    CColorPresetCtrl* m_editor = nullptr;
    QVBoxLayout* m_column = nullptr;
};

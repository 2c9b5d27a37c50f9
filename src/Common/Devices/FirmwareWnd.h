// The small window that shows how a firmware upload goes: one centred line of
// text that the device manager changes at each step. It lives only while a
// download runs, owned by the device manager, and stays above other windows.
#pragma once

#include <QDialog>

class QLabel;

class CFirmwareWnd : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 100;

    explicit CFirmwareWnd(QWidget* parent = nullptr);
    ~CFirmwareWnd() override;

    void SetText(const QString& text);
    QString Text() const;

private:
    QLabel* m_label;   // child
};

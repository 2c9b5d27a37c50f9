// The start-up splash screen, also shown while interfaces open, a show loads
// or saves, or a stand-alone transfer runs: a picture with a status message
// and the product and version lines. The main window creates and deletes it.
#pragma once

#include <QColor>
#include <QRect>
#include <QSplashScreen>
#include <QString>

class COVSplashScreen : public QSplashScreen
{
    Q_OBJECT

public:
    COVSplashScreen(const QPixmap& pixmap, Qt::Alignment messageAlignment, const QColor& textColor,
                    const QRect& messageRect, const QRect& versionRect);
    ~COVSplashScreen() override;

    void SetMessage(const QString& message);
    QString Message() const { return m_message; }
    QString VersionText() const { return m_versionText; }

protected:
    void drawContents(QPainter* painter) override;

private:
    Qt::Alignment m_messageAlignment;
    QColor m_textColor;
    QRect m_messageRect;
    QRect m_versionRect;
    QString m_message;
    QString m_versionText;
};

/*
 * Builds the remote's settings page from a RemoteSettings snapshot and an address text, then turns
 * each user change into a signal: switch changes become showMenu or enableParam with a fixed
 * index, and the refresh button becomes refresh. The page also carries a password lock. Lock hides
 * the address row and all switches, and the lock switch then acts as the unlock button.
 * OnPwdStateChanged compares the typed text with storedPassword before anything is shown again.
 */
#include "ParamsCtrl.h"

#include "RemoteSeams.h"
#include "RemoteSettings.h"
#include "RemoteUi.h"
#include "SwitchCtrl.h"
#include "SwitchIconCtrl.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace nimbra {

namespace {

// Store pages of the tablet app.
const char kAndroidStore[] = "https://play.google.com/store/search?q=Nimbra%20Remote&c=apps";
const char kIosStore[] = "https://apps.apple.com/search?term=Nimbra%20Remote";

// Shows a named picture at its natural size, with no text.
QLabel* PictureLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap::fromImage(Picture(QLatin1String(name))));
    return label;
}

// A flat push button with a fixed width; the store links use it so they look like text.
QPushButton* LinkButton(const QString& text, int width, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setFixedWidth(width);
    return button;
}

} // namespace

CParamsCtrl::CParamsCtrl(const RemoteSettings& settings, const QString& address, QWidget* parent)
    : QWidget(parent)
    , storedPassword(settings.PwdValue)
{
    // Every child widget is created before the connects and layouts below; SetIp and Lock at the
    // end also rely on these widgets existing.
    m_addressPicture = PictureLabel("IP", this);
    for (QLabel*& dot : m_dots)
        dot = new QLabel(QStringLiteral("."), this);
    for (QLineEdit*& edit : m_address) {
        edit = new QLineEdit(this);
        edit->setAlignment(Qt::AlignCenter);
        // The mask allows up to three digits, each optional, so a field can be empty or hold
        // anything up to 999.
        edit->setInputMask(QStringLiteral("000"));
        edit->setFixedWidth(40);
    }
    m_refresh = new QPushButton(this);
    m_refresh->setIcon(QIcon(QPixmap::fromImage(Picture(QStringLiteral("MenuButRefresh")))));
    m_refresh->setFixedSize(50, 29);
    m_refresh->setIconSize(QSize(50, 29));
    m_lockPicture = PictureLabel("Lock", this);
    m_password = new QLineEdit(this);
    m_password->setAlignment(Qt::AlignCenter);
    m_password->setFixedWidth(200);
    // Typed in front of the audience: the characters are not shown.
    m_password->setEchoMode(QLineEdit::Password);
    m_lockSwitch = new CSwitchCtrl(this);
    m_lockSwitch->on = settings.PwdState;
    // Index i of this array is the index that showMenu sends; the order matches CPopupMenu's
    // kScenes to kChannels values.
    const char* const menuPictures[4] = {"MenuButScene", "MenuButProg", "MenuButColor", "MenuButChan"};
    for (int i = 0; i < 4; ++i) {
        m_menuSwitch[size_t(i)] = new CSwitchIconCtrl(PicturePath(QLatin1String(menuPictures[i])), this);
        m_menuSwitch[size_t(i)]->on = settings.MenuVisible[size_t(i)];
    }
    // Index 0 is text, 1 is icon and 2 is colour, the same indexes that enableParam sends.
    const char* const paramPictures[3] = {"Text", "Icon", "Color"};
    for (int i = 0; i < 3; ++i) {
        m_paramSwitch[size_t(i)] = new CSwitchIconCtrl(PicturePath(QLatin1String(paramPictures[i])), this);
        m_paramSwitch[size_t(i)]->on = settings.SceneParams[size_t(i)];
    }
    QLabel* androidPicture = PictureLabel("Android", this);
    m_android = LinkButton(QStringLiteral("Google play"), 130, this);
    QLabel* iosPicture = PictureLabel("iOS", this);
    m_ios = LinkButton(QStringLiteral("iTunes"), 90, this);

    connect(m_refresh, &QPushButton::clicked, this, &CParamsCtrl::OnRefresh);
    connect(m_lockSwitch, &CSwitchCtrl::stateChanged, this, &CParamsCtrl::OnPwdStateChanged);
    connect(m_menuSwitch[0], &CSwitchIconCtrl::stateChanged, this, &CParamsCtrl::OnShowScenes);
    connect(m_menuSwitch[1], &CSwitchIconCtrl::stateChanged, this, &CParamsCtrl::OnShowPrograms);
    connect(m_menuSwitch[2], &CSwitchIconCtrl::stateChanged, this, &CParamsCtrl::OnShowColor);
    connect(m_menuSwitch[3], &CSwitchIconCtrl::stateChanged, this, &CParamsCtrl::OnShowChannels);
    connect(m_paramSwitch[0], &CSwitchIconCtrl::stateChanged, this, &CParamsCtrl::OnTextScenes);
    connect(m_paramSwitch[1], &CSwitchIconCtrl::stateChanged, this, &CParamsCtrl::OnIconScenes);
    connect(m_paramSwitch[2], &CSwitchIconCtrl::stateChanged, this, &CParamsCtrl::OnColorScenes);
    connect(m_android, &QPushButton::clicked, this, &CParamsCtrl::OnAndroid);
    connect(m_ios, &QPushButton::clicked, this, &CParamsCtrl::OnIOS);

    auto* addressRow = new QHBoxLayout;
    addressRow->setSpacing(0);
    addressRow->addWidget(m_addressPicture);
    addressRow->addSpacing(10);
    // Adds a dot after each of the first three fields only: 192 . 168 . 1 . 20.
    for (int i = 0; i < 4; ++i) {
        addressRow->addWidget(m_address[size_t(i)]);
        if (i < 3)
            addressRow->addWidget(m_dots[size_t(i)]);
    }
    addressRow->addSpacing(10);
    addressRow->addWidget(m_refresh);

    auto* lockRow = new QHBoxLayout;
    lockRow->setSpacing(10);
    lockRow->addWidget(m_lockPicture);
    lockRow->addWidget(m_password);
    lockRow->addWidget(m_lockSwitch);

    auto* storeRow = new QHBoxLayout;
    storeRow->setSpacing(0);
    storeRow->addWidget(androidPicture);
    storeRow->addWidget(m_android);
    storeRow->addWidget(iosPicture);
    storeRow->addWidget(m_ios);

    // Equal stretches between the groups spread any spare height evenly, and the outer stretches
    // centre the column horizontally.
    auto* column = new QVBoxLayout;
    column->addStretch();
    column->addLayout(addressRow);
    column->addStretch();
    column->addLayout(lockRow);
    column->addStretch();
    for (CSwitchIconCtrl* s : m_menuSwitch)
        column->addWidget(s);
    column->addStretch();
    for (CSwitchIconCtrl* s : m_paramSwitch)
        column->addWidget(s);
    column->addStretch();
    column->addLayout(storeRow);
    column->addStretch();

    auto* outer = new QHBoxLayout(this);
    outer->addStretch();
    outer->addLayout(column);
    outer->addStretch();

    SetIp(address);
    if (settings.PwdState)
        Lock();
    else
        m_password->setText(settings.PwdValue);
}

void CParamsCtrl::SetIp(const QString& address)
{
    QString rest = address;
    for (int i = 0; i < 3; ++i) {
        const int dot = rest.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return;
        m_address[size_t(i)]->setText(rest.left(dot));
        rest = rest.mid(dot + 1);
    }
    m_address[3]->setText(rest);
}

void CParamsCtrl::SetIpText(const QByteArray& address)
{
    SetIp(QString::fromUtf8(address));
}

// Empty fields give empty parts; for example, fields "192", "168", "" and "" give "192.168..".
QString CParamsCtrl::GetIp() const
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(m_address[0]->text(), m_address[1]->text(), m_address[2]->text(), m_address[3]->text());
}

QString CParamsCtrl::Password() const
{
    return m_password->text();
}

void CParamsCtrl::SetLockedView(bool locked)
{
    // The lock picture, password box, lock switch and store buttons are never hidden here, so a
    // locked page can still be unlocked.
    const bool visible = !locked;
    m_addressPicture->setVisible(visible);
    m_refresh->setVisible(visible);
    for (QLabel* dot : m_dots)
        dot->setVisible(visible);
    for (QLineEdit* edit : m_address)
        edit->setVisible(visible);
    for (CSwitchIconCtrl* s : m_menuSwitch)
        s->setVisible(visible);
    for (CSwitchIconCtrl* s : m_paramSwitch)
        s->setVisible(visible);
}

void CParamsCtrl::Lock()
{
    // The password box is cleared so that the next user must type the password again.
    SetLockedView(true);
    m_password->clear();
    ShowLockState(false);
    m_locked = true;
}

void CParamsCtrl::Unlock()
{
    // Restores only the view. m_locked is cleared by OnPwdStateChanged after a matching password,
    // not here.
    SetLockedView(false);
}

void CParamsCtrl::ShowLockState(bool on)
{
    // Assigns the field directly, so no stateChanged is emitted; update() repaints the switch.
    m_lockSwitch->on = on;
    m_lockSwitch->update();
}

void CParamsCtrl::OnRefresh()
{
    emit refresh();
}

void CParamsCtrl::OnPwdStateChanged(bool on)
{
    // While unlocked, the switch is the stored lock setting and its change is only reported.
    if (!m_locked) {
        emit pwdStateChanged(on);
        return;
    }
    // Locked: the switch is the unlock button and the stored lock stays on.
    if (m_password->text() == storedPassword) {
        Unlock();
        ShowLockState(true);
        m_locked = false;
    } else {
        ShowLockState(false);
    }
}

// Each menu switch forwards its state with its fixed index.
void CParamsCtrl::OnShowScenes(bool on) { emit showMenu(0, on); }
void CParamsCtrl::OnShowPrograms(bool on) { emit showMenu(1, on); }
void CParamsCtrl::OnShowColor(bool on) { emit showMenu(2, on); }
void CParamsCtrl::OnShowChannels(bool on) { emit showMenu(3, on); }
// Each scene parameter switch forwards its state with its fixed index.
void CParamsCtrl::OnTextScenes(bool on) { emit enableParam(0, on); }
void CParamsCtrl::OnIconScenes(bool on) { emit enableParam(1, on); }
void CParamsCtrl::OnColorScenes(bool on) { emit enableParam(2, on); }

void CParamsCtrl::OnAndroid()
{
    // The store page is opened through Seams() rather than directly.
    Seams().openUrl(QUrl(QLatin1String(kAndroidStore)));
}

void CParamsCtrl::OnIOS()
{
    Seams().openUrl(QUrl(QLatin1String(kIosStore)));
}

void CParamsCtrl::mousePressEvent(QMouseEvent*)
{
    // Reports each press that reaches the page itself; the event is not inspected.
    emit mousePressed();
}

} // namespace nimbra

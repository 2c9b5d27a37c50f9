/*
 * Builds the remote's tablet-shaped window. The background picture sets the window's size and
 * click mask. Five pages are made once, and only one at a time sits in the layout, chosen through
 * the popup tab and side menu. The constructor wires every page signal to the window's slots,
 * which either store names, icons, colours and menu choices in the settings or queue commands for
 * the peer. It then opens the link through OnRefresh. Presses outside the screen area drag the
 * window, while the close picture and Escape say goodbye and close. The destructor saves the
 * settings and reports how the save went.
 */
#include "Nimbra.h"

#include "ChannelSlider.h"
#include "ChannelsGrid.h"
#include "ColorCircle.h"
#include "ColorPicker.h"
#include "CommandWnd.h"
#include "InputRoom.h"
#include "MemoryWords.h"
#include "ParamsCtrl.h"
#include "PopupMenu.h"
#include "PopupTab.h"
#include "RemoteRoom.h"
#include "RemoteSeams.h"
#include "RemoteUi.h"
#include "SceneList.h"
#include "SceneListWnd.h"
#include "SettingsWarning.h"
#include "SliderCtrl.h"

#include <QBitmap>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUdpSocket>

#include <cerrno>
#include <new>

namespace nimbra {

Nimbra::Nimbra(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_settings(Seams().settingsFolder)
    , m_localPort(Seams().serverLocalPort)
    , m_remotePort(Seams().serverRemotePort)
{
    // Every input of the run asks for room first; a refusal is told in the user's language.
    new CInputRoom(this);
    // Undone in the destructor by installing an empty value.
    MemoryTelling::Install(Words(this));
    // A zero-interval single-shot timer fires from the event loop once the current work is done.
    // Starting it again while it is pending restarts it, so it still gives one call to
    // TellFullStateRefused.
    m_tellRefusal.setSingleShot(true);
    m_tellRefusal.setInterval(0);
    connect(&m_tellRefusal, &QTimer::timeout, this, &Nimbra::TellFullStateRefused);

    // Set before the settings page is made, because that page is given m_destination.
    SetDestination(Seams().firstDestination);
    m_settings.Load();
    // The title names the file.
    const QString settingsWarning = SettingsReadWarning(m_settings.Path(), QString());
    if (!settingsWarning.isEmpty())
        Seams().warn(this, QStringLiteral("Nimbra.ini"), settingsWarning);

    m_background = Picture(QStringLiteral("Tablet"));
    const int w = m_background.width();
    const int h = m_background.height();
    setFixedSize(w, h);
    // The mask comes from the picture's transparency, so the window takes input and is drawn only
    // within the tablet's shape.
    if (!m_background.isNull())
        setMask(QPixmap::fromImage(m_background).mask());
    // Inclusive corners: with w = 800 the close area spans x 745..776 and y 20..51, 32×32 pixels.
    m_closeArea = QRect(QPoint(w - 55, 20), QPoint(w - 24, 51));
    // Leaving always gets through, with no room at all.
    InputRoom::KeepArea(this, m_closeArea);
    // Centred: with w = 800 it spans x 375..424 and y 4..53, 50×50 pixels.
    m_linkLostArea = QRect(QPoint(w / 2 - 25, 4), QPoint(w / 2 + 24, 53));

    // Every page except the colour page starts hidden, and the colour page is the first one in the
    // layout.
    m_scenesPage = new CSceneListWnd(CSceneList::kSceneKind, this);
    m_scenesPage->hide();
    m_programsPage = new CSceneListWnd(CSceneList::kProgramKind, this);
    m_programsPage->hide();
    m_colorPage = new CColorPicker(this);
    m_channelsPage = new ChannelsGrid(this);
    m_channelsPage->hide();
    m_settingsPage = new CParamsCtrl(m_settings, m_destination, this);
    m_settingsPage->hide();
    m_currentPage = m_colorPage;

    m_tab = new CPopupTab(this);
    m_tab->hide();
    connect(m_tab, &CPopupTab::tabPressed, this, &Nimbra::OnTabPressed);
    m_menu = new CPopupMenu(this);
    for (int i = 0; i < 4; ++i)
        m_menu->SetButtonVisible(i, m_settings.MenuVisible[size_t(i)]);
    m_menu->hide();
    connect(m_menu, &CPopupMenu::menuChanged, this, &Nimbra::OnMenuChanged);

    CSceneList* scenes = m_scenesPage->List();
    connect(scenes, &CSceneList::stateChanged, this, &Nimbra::OnSceneStateChanged);
    connect(scenes, &CSceneList::nameChanged, this, &Nimbra::OnSceneNameChanged);
    connect(scenes, &CSceneList::iconChanged, this, &Nimbra::OnSceneIconChanged);
    connect(scenes, &CSceneList::colorChanged, this, &Nimbra::OnSceneColorChanged);
    CSceneList* programs = m_programsPage->List();
    connect(programs, &CSceneList::stateChanged, this, &Nimbra::OnProgramStateChanged);
    connect(programs, &CSceneList::nameChanged, this, &Nimbra::OnProgramNameChanged);
    connect(programs, &CSceneList::iconChanged, this, &Nimbra::OnProgramIconChanged);
    connect(programs, &CSceneList::colorChanged, this, &Nimbra::OnProgramColorChanged);
    connect(m_colorPage, &CColorPicker::colorChanged, this, &Nimbra::OnColorChanged);
    connect(m_colorPage->Wheel(), &CColorCircle::colorStateChanged, this, &Nimbra::OnColorStateChanged);
    connect(m_colorPage->Dimmer(), &CSliderCtrl::valueChanged, this, &Nimbra::OnDimmerValueChanged);
    connect(m_colorPage->Speed(), &CSliderCtrl::valueChanged, this, &Nimbra::OnSpeedValueChanged);
    CCommandWnd* commands = m_colorPage->Commands();
    connect(commands, &CCommandWnd::whiteChanged, this, &Nimbra::OnWhiteChanged);
    connect(commands, &CCommandWnd::blackChanged, this, &Nimbra::OnBlackChanged);
    connect(commands, &CCommandWnd::nextChanged, this, &Nimbra::OnNextChanged);
    connect(commands, &CCommandWnd::pauseChanged, this, &Nimbra::OnPauseChanged);
    CChannelSlider* popup = m_channelsPage->Popup();
    connect(popup, &CChannelSlider::off, this, &Nimbra::OnChannelOff);
    connect(popup, &CChannelSlider::ok, this, &Nimbra::OnChannelValueChanged);
    connect(popup->Slider(), &CSliderCtrl::valueChanged, this, &Nimbra::OnChannelValueChanged);
    connect(m_settingsPage, &CParamsCtrl::refresh, this, &Nimbra::OnRefresh);
    connect(m_settingsPage, &CParamsCtrl::showMenu, this, &Nimbra::OnShowMenu);
    connect(m_settingsPage, &CParamsCtrl::enableParam, this, &Nimbra::OnEnableParam);
    connect(m_settingsPage, &CParamsCtrl::pwdStateChanged, this, &Nimbra::OnPwdStateChanged);
    // A press on any page folds the menu back into the tab.
    connect(scenes, &CSceneList::mousePressed, this, &Nimbra::OnHideMenu);
    connect(programs, &CSceneList::mousePressed, this, &Nimbra::OnHideMenu);
    connect(m_colorPage->Wheel(), &CColorCircle::mousePressed, this, &Nimbra::OnHideMenu);
    connect(commands, &CCommandWnd::mousePressed, this, &Nimbra::OnHideMenu);
    connect(m_channelsPage, &ChannelsGrid::mousePressed, this, &Nimbra::OnHideMenu);
    connect(m_settingsPage, &CParamsCtrl::mousePressed, this, &Nimbra::OnHideMenu);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(kScreenMargin, kScreenMargin, kScreenMargin, kScreenMargin);
    m_layout->addWidget(m_currentPage);

    // When the colour page is hidden from the menu, the window starts on the first visible page
    // among scenes, programs and channels, or on settings if none of them is visible.
    if (!m_settings.MenuVisible[CPopupMenu::kColor]) {
        int first = CPopupMenu::kSettings;
        for (int i : {CPopupMenu::kScenes, CPopupMenu::kPrograms, CPopupMenu::kChannels}) {
            if (m_settings.MenuVisible[size_t(i)]) {
                first = i;
                break;
            }
        }
        OnMenuChanged(first);
        m_menu->selected = first;
    }
    ShowPopupTab();
    // Binds the socket and queues the first register request.
    OnRefresh();
}

Nimbra::~Nimbra()
{
    // Leaves no telling pointed at a window that is going away.
    MemoryTelling::Install({});
    // An unlocked page may hold a password that has not been taken yet, so it is taken before the
    // save.
    if (!m_settingsPage->Locked())
        m_settings.TakePassword(m_settingsPage->Password());
    // Told now, or the changes of this run are lost unseen.
    try {
        QString reason;
        QString notice;
        // A successful save may still give a notice. A failed save gives a warning with the path
        // and reason. A box opens only when there is text to show.
        const QString text = m_settings.Save(&reason, &notice) ? SettingsWriteNotice(notice)
                                                               : SettingsWriteWarning(m_settings.Path(), reason);
        if (!text.isEmpty())
            Seams().warn(this, QStringLiteral("Nimbra.ini"), text);
    } catch (const std::bad_alloc&) {
        // The file on disk stays whole; the box has the word's room.
        try {
            // qt_error_string(ENOMEM) gives the system's out-of-memory text.
            Seams().warn(this, QStringLiteral("Nimbra.ini"),
                         SettingsWriteWarning(m_settings.Path(), qt_error_string(ENOMEM)));
        } catch (const std::bad_alloc&) {
        }
    }
    if (m_bound)
        AbortSocket();
}

QRect Nimbra::ScreenArea() const
{
    // Corners are inclusive, so subtracting 59 leaves a 58-pixel border on every side. For an
    // 800×600 window the area is (58,58)..(741,541).
    return QRect(QPoint(kScreenMargin, kScreenMargin), QPoint(width() - 59, height() - 59));
}

void Nimbra::ShowFirstPage()
{
    // Runs once per window: the first full state picks the page, and later ones leave the user's
    // choice alone.
    if (m_pagesShown)
        return;
    m_pagesShown = true;
    // The first visible menu button in index order wins, or settings when none of 0..3 is visible.
    int first = CPopupMenu::kSettings;
    for (int i = 0; i < 4; ++i) {
        if (m_menu->ButtonVisible(i)) {
            first = i;
            break;
        }
    }
    OnMenuChanged(first);
    m_menu->selected = first;
    m_menu->update();
}

void Nimbra::ShowPopupTab()
{
    // The tab and the menu are never shown together.
    if (m_menu->isVisible())
        m_menu->hide();
    if (m_tab->isVisible())
        return;
    // The tab sits 14×50 at the left margin. With a height of 600 it spans y 482..531, just above
    // the bottom border.
    m_tab->setGeometry(kScreenMargin, height() - 118, 14, 50);
    m_tab->show();
    m_tab->raise();
}

void Nimbra::ShowPopupMenu()
{
    if (m_tab->isVisible())
        m_tab->hide();
    if (m_menu->isVisible())
        return;
    // Covers the left column from the top margin to the bottom margin.
    m_menu->setGeometry(kScreenMargin, kScreenMargin, CPopupMenu::kWidth, height() - 2 * kScreenMargin);
    m_menu->show();
    m_menu->raise();
}

void Nimbra::OnTabPressed()
{
    ShowPopupMenu();
}

void Nimbra::OnHideMenu()
{
    ShowPopupTab();
}

void Nimbra::ApplyPasswordOnLeave()
{
    // A locked page holds no new password.
    if (m_settingsPage->Locked())
        return;
    // A lock without a password is refused: the store turns it off.
    const bool lock = m_settings.TakePassword(m_settingsPage->Password());
    m_settingsPage->storedPassword = m_settings.PwdValue;
    if (lock)
        m_settingsPage->Lock();
    else
        m_settingsPage->ShowLockState(false);
}

void Nimbra::OnMenuChanged(int index)
{
    // Refresh reconnects the link and keeps the current page.
    if (index == CPopupMenu::kRefresh) {
        OnRefresh();
        return;
    }
    // The old page is taken out of the layout so that only one page fills it.
    m_layout->removeWidget(m_currentPage);
    m_currentPage->hide();
    QWidget* page = nullptr;
    switch (index) {
    case CPopupMenu::kScenes: page = m_scenesPage; break;
    case CPopupMenu::kPrograms: page = m_programsPage; break;
    case CPopupMenu::kColor: page = m_colorPage; break;
    case CPopupMenu::kChannels: page = m_channelsPage; break;
    case CPopupMenu::kSettings: page = m_settingsPage; break;
    default: break;
    }
    // Moving to any page from kScenes through kChannels leaves the settings page behind, so its
    // password is applied now.
    if (index >= CPopupMenu::kScenes && index <= CPopupMenu::kChannels)
        ApplyPasswordOnLeave();
    if (page) {
        m_currentPage = page;
        m_layout->addWidget(page);
        page->show();
    }
    ShowPopupTab();
}

void Nimbra::OnPwdStateChanged(bool on)
{
    m_settings.PwdState = on;
}

void Nimbra::OnShowMenu(int index, bool on)
{
    // Only the four menu buttons 0..3 can change.
    if (index < 0 || index > 3)
        return;
    m_settings.MenuVisible[size_t(index)] = on;
    m_menu->SetButtonVisible(index, on);
}

void Nimbra::OnEnableParam(int index, bool on)
{
    if (index < 0 || index > 2)
        return;
    m_settings.SceneParams[size_t(index)] = on;
    // While bound, a fresh register request is queued, which also drops any full state half
    // gathered.
    if (m_bound)
        QueueRegister();
}

void Nimbra::OnSceneNameChanged(int id, const QString& name)
{
    // One field is stored at a time. The others go as an empty QString or a default QColor.
    m_settings.StoreSceneInfo(id, name, QString(), QColor());
}

void Nimbra::OnSceneIconChanged(int id, const QString& icon)
{
    m_settings.StoreSceneInfo(id, QString(), icon, QColor());
}

void Nimbra::OnSceneColorChanged(int id, const QColor& color)
{
    m_settings.StoreSceneInfo(id, QString(), QString(), color);
}

void Nimbra::OnProgramNameChanged(int id, const QString& name)
{
    m_settings.StoreProgramInfo(id, name, QString(), QColor());
}

void Nimbra::OnProgramIconChanged(int id, const QString& icon)
{
    m_settings.StoreProgramInfo(id, QString(), icon, QColor());
}

void Nimbra::OnProgramColorChanged(int id, const QColor& color)
{
    m_settings.StoreProgramInfo(id, QString(), QString(), color);
}

void Nimbra::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = RoundedPos(event->localPos());
    // Checked first, so a press on the close picture never starts a drag or touches the menu.
    if (m_closeArea.contains(pos)) {
        SendByeAndClose();
        return;
    }
    ShowPopupTab();
    // Presses on the screen area belong to the pages, so only the border drags the window.
    if (ScreenArea().contains(pos))
        return;
    m_windowAtPress = this->pos();
    m_globalAtPress = event->globalPos();
    m_dragging = true;
}

void Nimbra::mouseMoveEvent(QMouseEvent* event)
{
    // New position = window position at the press + mouse travel. With the window at (100,100), a
    // press at (150,120) and a move to (170,130), the window goes to (120,110).
    if (m_dragging)
        move(m_windowAtPress + event->globalPos() - m_globalAtPress);
}

void Nimbra::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

// QWidget's default handler passes a double click to mousePressEvent. This empty body keeps the
// second click from pressing close again or starting a drag.
void Nimbra::mouseDoubleClickEvent(QMouseEvent*)
{
}

void Nimbra::keyPressEvent(QKeyEvent* event)
{
    // Repeats are ignored, so holding Escape sends a single goodbye.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat())
        SendByeAndClose();
}

void Nimbra::paintEvent(QPaintEvent*)
{
    // Loaded once and kept for every repaint.
    static const QImage closePicture = Picture(QStringLiteral("Close"));
    static const QImage lostPicture = Picture(QStringLiteral("ConnectionLost"));
    QPainter p(this);
    p.drawImage(0, 0, m_background);
    p.drawImage(m_closeArea.topLeft(), closePicture);
    if (m_linkLost)
        p.drawImage(m_linkLostArea.topLeft(), lostPicture);
}

} // namespace nimbra

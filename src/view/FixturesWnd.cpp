#include "FixturesWnd.h"

#include "Project.h"

#include <QAction>
#include <QPainter>

namespace {
constexpr int kGridStep = 20;   // pixels between grid lines at zoom 1
}

CFixturesWnd::CFixturesWnd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fixturesWnd"));
    setMinimumSize(200, 150);
    auto* add = new QAction(tr("Add fixtures"), this);
    add->setObjectName(QStringLiteral("addFixturesAction"));
    connect(add, &QAction::triggered, this, &CFixturesWnd::addFixturesRequested);
    addAction(add);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

CFixturesWnd::~CFixturesWnd() = default;

void CFixturesWnd::Refresh()
{
    update();
}

void CFixturesWnd::OnTick(int elapsedMs)
{
    Q_UNUSED(elapsedMs)
}

void CFixturesWnd::OnPlayStarted()
{
}

void CFixturesWnd::OnPlayStopped()
{
}

void CFixturesWnd::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const QColor back = g_project ? g_project->m_view.m_backColor : QColor(Qt::white);
    painter.fillRect(rect(), back);
    painter.setPen(QColor(225, 225, 235));
    for (int x = kGridStep; x < width(); x += kGridStep)
        painter.drawLine(x, 0, x, height());
    for (int y = kGridStep; y < height(); y += kGridStep)
        painter.drawLine(0, y, width(), y);
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

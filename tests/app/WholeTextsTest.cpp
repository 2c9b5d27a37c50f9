// The checker the every-window test stands on: each kind of cut a user
// meets is named, and the same window with room enough passes. A checker
// that missed one would let the every-window test pass over it.
#include "WholeTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A window holding one control, cut or given the room it needs.
using Build = std::function<void(QWidget* window, bool cut)>;

std::unique_ptr<QWidget> Window(const Build& build, bool cut)
{
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    build(window.get(), cut);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

TEST(WholeTextsTest, EachKindOfCutIsNamedAndTheRoomyWindowPasses)
{
    struct Case { const char* what; Build build; const char* named; };
    const Case cases[] = {
        {"a label narrower than its text",
         [](QWidget* w, bool cut) {
             auto* label = new QLabel(QStringLiteral("Number of fixtures :"), w);
             if (cut)
                 label->setFixedWidth(40);
             w->layout()->addWidget(label);
         },
         "label"},
        {"a choice whose other item is longer than the box",
         [](QWidget* w, bool cut) {
             auto* combo = new QComboBox(w);
             combo->addItems({QStringLiteral("A"), QStringLiteral("A much longer choice than the box")});
             if (cut)
                 combo->setFixedWidth(80);
             w->layout()->addWidget(combo);
         },
         "choice"},
        {"a number box too narrow for its largest value",
         [](QWidget* w, bool cut) {
             auto* box = new QSpinBox(w);
             box->setRange(0, 100000);
             if (cut)
                 box->setFixedWidth(50);
             w->layout()->addWidget(box);
         },
         "number box"},
        {"a group narrower than its rows",
         [](QWidget* w, bool cut) {
             auto* group = new QGroupBox(QStringLiteral("G"), w);
             (new QVBoxLayout(group))->addWidget(new QPushButton(QStringLiteral("A wide button"), group));
             if (cut)
                 group->setFixedWidth(30);
             w->layout()->addWidget(group);
         },
         "its rows need"},
        {"contents larger than a view that does not scroll",
         [](QWidget* w, bool cut) {
             auto* area = new QScrollArea(w);
             area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             auto* contents = new QWidget;
             contents->setFixedSize(cut ? 400 : 50, 50);
             area->setWidget(contents);
             area->setFixedSize(200, 100);
             w->layout()->addWidget(area);
         },
         "nothing scrolls them"},
        {"actions behind a tool bar's arrow",
         [](QWidget* w, bool cut) {
             auto* bar = new QToolBar(w);
             bar->setOrientation(Qt::Vertical);
             for (int i = 0; i < 8; ++i)
                 bar->addAction(QStringLiteral("Action %1").arg(i));
             if (cut)
                 bar->setFixedHeight(60);
             w->layout()->addWidget(bar);
         },
         "tool bar's arrow"},
        {"a button narrower than its text, as a translation makes Qt's own",
         [](QWidget* w, bool cut) {
             auto* button = new QPushButton(QStringLiteral("Ne pas tenir compte"), w);
             if (cut)
                 button->setFixedWidth(60);
             w->layout()->addWidget(button);
         },
         ": button "},
        {"a check box narrower than its text",
         [](QWidget* w, bool cut) {
             auto* check = new QCheckBox(QStringLiteral("Stay on top of other windows"), w);
             if (cut)
                 check->setFixedWidth(70);
             w->layout()->addWidget(check);
         },
         "check box"},
        {"a column header narrower than its title",
         [](QWidget* w, bool cut) {
             auto* table = new QTableWidget(1, 1, w);
             table->setHorizontalHeaderLabels({QStringLiteral("Fade in time")});
             table->setColumnWidth(0, cut ? 30 : 200);
             table->setMinimumSize(300, 100);
             w->layout()->addWidget(table);
         },
         "column header"},
        {"a cell narrower than its text",
         [](QWidget* w, bool cut) {
             auto* table = new QTableWidget(1, 1, w);
             table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Endless loop")));
             table->setColumnWidth(0, cut ? 40 : 200);
             table->setMinimumSize(300, 100);
             w->layout()->addWidget(table);
         },
         "cell"},
    };
    for (const Case& c : cases) {
        const auto cut = Window(c.build, true);
        EXPECT_NE(wholetexts::CutTexts(cut.get()).join(QLatin1Char('\n')).indexOf(QLatin1String(c.named)), -1)
            << c.what << ": " << wholetexts::Joined(wholetexts::CutTexts(cut.get()));
        const auto roomy = Window(c.build, false);
        EXPECT_EQ(wholetexts::Joined(wholetexts::CutTexts(roomy.get())), "") << c.what << ", with room";
    }
}

// A page that scrolls down is a fault where the window could grow to show
// it and still fit the screen; on a screen too low for it, it may scroll.
TEST(WholeTextsTest, APageHiddenBelowItsViewIsAFaultWhereTheWindowCouldGrow)
{
    QDialog dialog;
    dialog.resize(400, 300);
    auto* layout = new QVBoxLayout(&dialog);
    auto* area = new QScrollArea(&dialog);
    area->setWidgetResizable(true);
    auto* page = new QWidget;
    page->setMinimumHeight(500);
    area->setWidget(page);
    layout->addWidget(area);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());

    const QStringList hidden = wholetexts::HiddenBelow(&dialog, QSize(1600, 1000));
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_TRUE(hidden[0].contains(QStringLiteral("below the view"))) << hidden[0].toStdString();
    EXPECT_EQ(wholetexts::Joined(wholetexts::HiddenBelow(&dialog, QSize(1600, 400))), "") << "no room to grow";
    dialog.resize(400, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(wholetexts::Joined(wholetexts::HiddenBelow(&dialog, QSize(1600, 1000))), "") << "grown, it shows all";
}

// A language is held against English window by window: a scroll bar
// English does not show is a fault, and a window shown twice (an effect
// editor per selection) is held against English's window of the same turn.
TEST(WholeTextsTest, ALanguageIsHeldAgainstEnglishWindowByWindow)
{
    using wholetexts::Seen;
    const QString bar = QStringLiteral("QScrollArea vertical");
    const std::vector<Seen> english = {{QStringLiteral("editor"), {}, {}},
                                       {QStringLiteral("editor"), {}, {bar}},
                                       {QStringLiteral("options"), {}, {}}};
    struct Case { const char* what; std::vector<Seen> seen; QStringList faults; };
    const Case cases[] = {
        {"as English", english, {}},
        {"a bar English shows in the window of the same turn", {english[0], {QStringLiteral("editor"), {}, {bar}}}, {}},
        {"a bar English shows only in a later window of the name",
         {{QStringLiteral("editor"), {}, {bar}}},
         {QStringLiteral("editor: a scroll bar English does not show: QScrollArea vertical")}},
        {"a bar in another window",
         {{QStringLiteral("options"), {}, {bar}}},
         {QStringLiteral("options: a scroll bar English does not show: QScrollArea vertical")}},
        {"a cut text",
         {{QStringLiteral("options"), {QStringLiteral("QLabel \"Zeit\": elided")}, {}}},
         {QStringLiteral("options: QLabel \"Zeit\": elided")}},
        {"a window English never opened",
         {{QStringLiteral("options"), {}, {}}, {QStringLiteral("options"), {}, {}}},
         {QStringLiteral("options: not opened in English")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wholetexts::Joined(wholetexts::Faults(c.seen, english)), wholetexts::Joined(c.faults)) << c.what;
}

} // namespace

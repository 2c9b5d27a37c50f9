// The checker the every-window test stands on: each kind of cut a user
// meets is named, and the same window with room enough passes. A checker
// that missed one would let the every-window test pass over it.
#include "TitleWnd.h"
#include "WholeTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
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
        {"a button's text cut with an ellipsis, beside a browse button that is only the sign",
         [](QWidget* w, bool cut) {
             w->layout()->addWidget(new QPushButton(QString(QChar(0x2026)), w));
             w->layout()->addWidget(new QPushButton(cut ? QStringLiteral("Abbreche\u2026") : QStringLiteral("OK"), w));
         },
         "elided"},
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

// A dialog of a fixed size that its translated buttons outgrow, and a
// caption strip of a column narrower than its caption: the buttons and
// captions a user finds cut ("Abbreche...", "[Halb]e Farbe automat[isch]").
TEST(WholeTextsTest, ButtonsOfAFixedDialogAndPaintedCaptionsAreMeasuredWhole)
{
    for (const QSize size : {QSize(180, 90), QSize(260, 90)}) {
        QDialog dialog;
        dialog.setFixedSize(size);
        auto* layout = new QVBoxLayout(&dialog);
        auto* buttons = new QDialogButtonBox(&dialog);
        buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)->setIcon(
            dialog.style()->standardIcon(QStyle::SP_DialogCancelButton));
        layout->addWidget(buttons);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const std::string cuts = wholetexts::Joined(wholetexts::CutTexts(&dialog));
        if (size.width() < buttons->sizeHint().width())
            EXPECT_NE(cuts.find("\"Abbrechen\": button"), std::string::npos) << cuts;
        else
            EXPECT_EQ(cuts, "") << "wide enough";
    }
    const wholetexts::PaintedText caption = [](const QWidget* w) {
        auto* title = qobject_cast<const CTitleWnd*>(w);
        return title ? title->Title() : QString();
    };
    for (const int width : {110, 300}) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* title = new CTitleWnd(QStringLiteral("Halbe Farbe automatisch"), &window);
        title->setFixedWidth(width);
        layout->addWidget(title);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const std::string cuts = wholetexts::Joined(wholetexts::CutTexts(&window, caption));
        if (width < QFontMetricsF(title->font()).horizontalAdvance(title->Title()))
            EXPECT_NE(cuts.find("caption 110 px wide"), std::string::npos) << cuts;
        else
            EXPECT_EQ(cuts, "") << "wide enough";
    }
}

// A column squeezed below what its layout needs lays its controls over one
// another, as a colour picker over the captions below it; with its room,
// nothing lies over anything, and a stack's pages never count.
TEST(WholeTextsTest, ControlsOfALayoutLaidOverOneAnotherAreNamed)
{
    for (const int height : {60, 400}) {
        QWidget window;
        window.setFixedSize(200, height);
        auto* column = new QVBoxLayout(&window);
        auto* picker = new QWidget(&window);
        picker->setMinimumHeight(120);
        column->addWidget(picker);
        auto* captions = new QHBoxLayout;
        captions->addWidget(new QLabel(QStringLiteral("Half color"), &window));
        captions->addWidget(new QLabel(QStringLiteral("Half color auto"), &window));
        column->addLayout(captions);
        auto* pages = new QStackedLayout;
        pages->addWidget(new QLabel(QStringLiteral("Page one"), &window));
        pages->addWidget(new QLabel(QStringLiteral("Page two"), &window));
        column->addLayout(pages);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const std::string over = wholetexts::Joined(wholetexts::LaidOver(&window));
        if (height < window.minimumSizeHint().height())
            EXPECT_NE(over.find("\"Half color auto\": laid over one another"), std::string::npos) << over;
        else
            EXPECT_EQ(over, "") << "with room";
    }
}

// Word-wrapped texts laid out as their widgets lay them out: a French sign
// left alone at the start of a line by an ordinary space, and a short
// Japanese or Chinese name broken inside its word, are named; the same
// texts with a no-break space, with room, or broken at a space are not.
TEST(WholeTextsTest, LinesThatStartWithASignOrSplitAShortWordAreNamed)
{
    const QString question = QStringLiteral("Voulez-vous enregistrer vos modifications");
    const QChar nbsp(0x00A0);
    struct Case
    {
        const char* what;
        QString text;
        QString fitsOnLine;   // the label is as wide as this text on one line
        bool list;            // in a word-wrapping list's cell instead of a label
        const char* named;    // "" when nothing is wrong
    };
    const Case cases[] = {
        {"a French question whose sign goes alone to the next line", question + QStringLiteral(" ?"), question, false,
         "a line starts with \"?\""},
        {"the same with a no-break space", question + nbsp + QStringLiteral("?"), question, false, ""},
        {"a colon after an ordinary space, in a list's cell", QStringLiteral("Nombre de projecteurs :"),
         QStringLiteral("Nombre de projecteurs"), true, "a line starts with \":\""},
        {"a French sign with room on its line", question + QStringLiteral(" ?"), question + QStringLiteral(" ?"), false,
         ""},
        {"a Japanese page name broken inside its word", QStringLiteral("ネットワーク"), QStringLiteral("ネット"), true,
         "broken inside a word, \"ネット"},
        {"a Chinese caption broken inside its word", QStringLiteral("网络接口设置"), QStringLiteral("网络接"), false,
         "broken inside a word"},
        {"the Japanese name with room", QStringLiteral("ネットワーク"), QStringLiteral("ネットワーク"), true, ""},
        {"a Latin name broken at its space", QStringLiteral("Live Board"), QStringLiteral("Live"), true, ""},
        {"a Japanese sentence, which may break anywhere",
         QStringLiteral("ファームウェアの更新中はデバイスを取り外さないでください。"),
         QStringLiteral("ファームウェアの更新中は"), false, ""},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        const QFontMetricsF metrics(window.font());
        const int textWidth = int(std::ceil(metrics.horizontalAdvance(c.fitsOnLine))) + 2;
        if (c.list) {
            auto* list = new QListWidget(&window);
            list->setWordWrap(true);
            list->setTextElideMode(Qt::ElideNone);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->addItem(c.text);
            // The delegate keeps a margin at each side of the text.
            const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
            list->setFixedSize(textWidth + 2 * margin + 2 * list->frameWidth(), 120);
            layout->addWidget(list);
        } else {
            auto* label = new QLabel(c.text, &window);
            label->setWordWrap(true);
            label->setFixedWidth(textWidth);
            layout->addWidget(label);
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const std::string broken = wholetexts::Joined(wholetexts::BrokenLines(&window));
        if (*c.named)
            EXPECT_NE(broken.find(c.named), std::string::npos) << c.what << ": " << broken;
        else
            EXPECT_EQ(broken, "") << c.what;
    }
}

// A translated window where one text still reads as English: named at its
// place (a label, a button, a tab, a column header, a cell, an item of a
// choice, the title), unless it is a fixed name, the show's own data, a
// number with its unit, or the language's own text that equals English's.
TEST(WholeTextsTest, AnEnglishTextInATranslatedWindowIsNamedUnlessItMayStand)
{
    enum Place { kNone, kNever, kLabel, kButton, kTab, kHeader, kCell, kChoice, kTitle };
    // The window in English, or translated but for the text at english.
    const auto build = [](QWidget& window, bool translated, Place english) {
        const auto text = [&](Place place, const char* en, const char* de) {
            return QString::fromUtf8(translated && place != english ? de : en);
        };
        window.setWindowTitle(text(kTitle, "Options", "Optionen"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(text(kLabel, "Number of fixtures", "Anzahl der Geräte"), &window));
        layout->addWidget(new QPushButton(text(kButton, "Apply", "Anwenden"), &window));
        auto* tabs = new QTabBar(&window);
        tabs->addTab(text(kTab, "Colors", "Farben"));
        tabs->addTab(text(kNever, "Gobos", "Gobos"));   // the language's own word, as English's
        layout->addWidget(tabs);
        auto* table = new QTableWidget(1, 2, &window);
        table->setHorizontalHeaderLabels({text(kHeader, "Name", "Name"), text(kNever, "Fade time", "Überblendzeit")});
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Warm")));          // the show's scene
        table->setItem(0, 1, new QTableWidgetItem(text(kCell, "Endless loop", "Endlos")));
        layout->addWidget(table);
        auto* combo = new QComboBox(&window);
        combo->addItems({QStringLiteral("40 ms"), text(kChoice, "Always loop", "Immer wiederholen"),
                         QStringLiteral("Device #2 : DMX Interface")});
        layout->addWidget(combo);
    };
    const wholetexts::Kept kept = wholetexts::KeptPieces(
        {QStringLiteral("Gobos"), QStringLiteral("Warm"), QStringLiteral("Device #%1 : %2"), QStringLiteral("Name")});
    const auto seen = [&](bool translated, Place english) {
        QWidget window;
        build(window, translated, english);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return std::vector<wholetexts::Seen>{{QStringLiteral("options"), {}, {}, wholetexts::ShownTexts(&window)}};
    };
    const std::vector<wholetexts::Seen> english = seen(false, kNone);
    struct Case { Place place; const char* named; };
    for (const Case& c : {Case{kNone, ""}, {kHeader, ""}, {kLabel, "QLabel \"Number of fixtures\""},
                          {kButton, "QPushButton \"Apply\""}, {kTab, "QTabBar#0 \"Colors\""},
                          {kCell, "QTableWidget[0,1] \"Endless loop\""}, {kChoice, "QComboBox#1 \"Always loop\""},
                          {kTitle, "title \"Options\""}}) {
        const QStringList faults = wholetexts::Faults(seen(true, c.place), english, kept);
        if (*c.named) {
            ASSERT_EQ(faults.size(), 1) << c.named << ": " << wholetexts::Joined(faults);
            EXPECT_TRUE(faults[0].startsWith(QStringLiteral("options: "))) << faults[0].toStdString();
            EXPECT_TRUE(faults[0].contains(QLatin1String(c.named))) << faults[0].toStdString();
            EXPECT_TRUE(faults[0].endsWith(QLatin1String("reads as in English"))) << faults[0].toStdString();
        } else {
            EXPECT_EQ(wholetexts::Joined(faults), "") << int(c.place);
        }
    }
    EXPECT_EQ(wholetexts::Joined(wholetexts::Faults(english, english, nullptr)), "") << "English against itself";
}

// What may read as English: whole words and phrases of the pieces, their
// placeholders filled with anything, numbers with units; nothing else.
TEST(WholeTextsTest, KeptPiecesLetOnlyWholePiecesNumbersAndUnitsStand)
{
    const wholetexts::Kept kept = wholetexts::KeptPieces(
        {QStringLiteral("Quillon 512"), QStringLiteral("Device #%1 : %2"), QStringLiteral("Art-Net"),
         QStringLiteral("%1 %2"), QStringLiteral("Midi"), QStringLiteral("F%1")});
    struct Case { const char* text; bool stands; };
    for (const Case& c : {Case{"Quillon 512", true}, {"Art-Net :", true}, {"Device #1 : OV512S02", true},
                          {"Midi / Art-Net", true}, {"250 ms", true}, {"1600 x 1000 px", true}, {"%", true},
                          {"Quillon 512 Update", false}, {"Midis", false}, {"Art-Nets", false},
                          {"Cannot write the file", false}, {"5 seconds", false},
                          {"F12", true}, {"Fri", false}, {"#ffffff", true}, {"Art-…", true}, {"Quillon 5…", true},
                          {"Cannot…", false}})
        EXPECT_EQ(kept(QString::fromUtf8(c.text)), c.stands) << c.text;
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

// Nimbra Remote in each of the twelve languages of its users' systems: every
// page of the window, the rename and colour dialogs of a scene and the
// warning box show their texts whole and scroll no more than in English, and
// Qt's buttons in them speak the system's language. The remote talks to the
// main program's server on loopback, as a user's remote does.
#include "LinkTestUtil.h"
#include "LoopbackPort.h"
#include "Nimbra.h"
#include "PopupMenu.h"
#include "PopupTab.h"
#include "QtTranslation.h"
#include "RemoteSeams.h"
#include "RemoteTestUtil.h"
#include "SceneList.h"
#include "SceneListWnd.h"
#include "SettingsFile.h"
#include "SpServer.h"
#include "TestWaits.h"
#include "WholeTexts.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using wholetexts::kLanguageCount;
using wholetexts::kLanguages;
using wholetexts::Looks;
using wholetexts::Seen;

namespace {

class EveryRemoteWindow : public remotetest::LinkFixture, public ::testing::WithParamInterface<int>
{
protected:
    void TearDown() override
    {
        LinkFixture::TearDown();
        InstallQtTranslation(QLocale(QLocale::English));
    }

    // The remote of a user whose system speaks language, from its start with
    // a settings file too large to read (the warning box) to each page and
    // each dialog of a scene.
    std::vector<Seen> LookAtEverything(int language)
    {
        Looks looks(QStringLiteral("Nimbra-") + QLatin1String(kLanguages[language].name), nullptr,
                    QSize(1600, 1000));
        EXPECT_TRUE(InstallQtTranslation(QLocale(QLatin1String(kLanguages[language].locale))));

        CSpServer server;
        for (int i = 1; i <= 12; ++i) {
            RemoteItemState entry;
            entry.name = QStringLiteral("Scene %1").arg(i);
            entry.id = i;
            server.m_sceneList.push_back(entry);
            server.m_programList.push_back(entry);
        }
        QObject::connect(&server, &CSpServer::spserverinit,
                         [&server](const QString& address) { server.SendFullState(address); });
        const quint16 clientPort = FreeLoopbackPort();
        server.SetPorts(0, clientPort);
        EXPECT_TRUE(server.StartServer(QStringLiteral("127.0.0.1"), true));

        QTemporaryDir folder;
        AimAtServer(server.BoundPort(), clientPort, folder.path());
        nimbra::RemoteSeams& seams = nimbra::Seams();
        seams.execDialog = [&looks](QDialog& dialog) { return looks.Run(&dialog); };
        QFile big(folder.filePath(QStringLiteral("Nimbra.ini")));
        EXPECT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(int(kMaxSettingsFileBytes) + 16, '#'));
        big.close();

        looks.step = QStringLiteral("start with a damaged settings file");
        {
            nimbra::Nimbra remote;
            remote.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&remote));
            EXPECT_TRUE(QTest::qWaitFor([&] { return remote.FullStateReceived(); }, kEventWaitMs));
            // Each page, chosen in the side menu.
            for (int page = nimbra::CPopupMenu::kScenes; page <= nimbra::CPopupMenu::kSettings; ++page) {
                remotetest::Click(remote.Tab(), QPoint(5, 20));
                nimbra::CPopupMenu* menu = remote.Menu();
                if (!menu->isVisible() || !menu->ButtonVisible(page))
                    continue;
                remotetest::Click(menu, menu->ButtonRect(page).center());
                looks.Look(&remote, QStringLiteral("page %1").arg(page));
            }
            // A scene's menu: its name, then its colour.
            remotetest::Click(remote.Tab(), QPoint(5, 20));
            remotetest::Click(remote.Menu(), remote.Menu()->ButtonRect(nimbra::CPopupMenu::kScenes).center());
            nimbra::CSceneList* list = remote.ScenesPage()->List();
            QCoreApplication::processEvents();
            EXPECT_GT(list->Count(), 0);
            for (const char* entry : {"rename", "colour"}) {
                looks.step = QLatin1String(entry);
                seams.execMenu = [&](QMenu& shown, const QPoint&) {
                    QAction* action = shown.actions().value(QByteArray(entry) == "rename" ? 0 : 1);
                    if (action)
                        action->trigger();
                    return action;
                };
                if (list->Count() > 0)
                    remotetest::Click(list, list->Entry(0).cell.center(), Qt::RightButton);
            }
        }
        return std::move(looks.seen);
    }
};

// What may read as English in the remote of a user of language: its fixed
// names and texts, which read the same in every language, the scenes the
// server lists, a format's name, and Qt's texts that Qt's translation words
// as English does.
wholetexts::Kept KeptInEnglish(int language)
{
    const wholetexts::Kept pieces = wholetexts::KeptPieces(
        {"Nimbra.ini", "Rename", "Name :", "OK", "Google play", "iTunes", "HTML", "Scene %1"});
    const wholetexts::Kept qt = wholetexts::QtKept(kLanguages[language]);
    return [pieces, qt](const QString& text) { return pieces(text) || qt(text); };
}

TEST_P(EveryRemoteWindow, ShowsItsTextsWholeAndScrollsNoMoreThanInEnglish)
{
    const int language = GetParam();
    const QString missing = wholetexts::MissingFont(kLanguages[language]);
    if (!missing.isEmpty())
        GTEST_SKIP() << kLanguages[language].name << " not checked: " << missing.toStdString();
    static wholetexts::AgainstEnglish english(KeptInEnglish);
    std::size_t windows = 0;
    for (const QString& fault : english.Faults(language, [this](int l) { return LookAtEverything(l); }, &windows))
        ADD_FAILURE() << kLanguages[language].name << ", " << fault.toStdString();
    EXPECT_GE(windows, 8u) << "the warning, five pages, two dialogs";
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryRemoteWindow, ::testing::Range(0, kLanguageCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kLanguages[info.param].name);
                         });

// Qt's buttons in the remote's dialogs follow the system's language.
TEST(RemoteQtTexts, TheRenameDialogsButtonsSpeakTheSystemsLanguage)
{
    struct Case { const char* locale; const char* cancel; };
    for (const Case& c : {Case{"fr_FR", "Annuler"}, {"de_DE", "Abbrechen"}, {"en_US", "Cancel"}}) {
        ASSERT_TRUE(InstallQtTranslation(QLocale(QLatin1String(c.locale)))) << c.locale;
        QString shown;
        nimbra::ResetSeams();
        nimbra::Seams().execDialog = [&shown](QDialog& dialog) {
            dialog.show();   // the dialog builds its buttons when it shows
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            shown = buttons && buttons->button(QDialogButtonBox::Cancel)
                        ? buttons->button(QDialogButtonBox::Cancel)->text()
                        : QStringLiteral("<no Cancel>");
            return int(QDialog::Rejected);
        };
        QString name = QStringLiteral("Intro");
        EXPECT_FALSE(nimbra::Seams().askText(nullptr, QStringLiteral("Rename"), QStringLiteral("Name :"), name));
        EXPECT_EQ(shown.toStdString(), c.cancel) << c.locale;
    }
    nimbra::ResetSeams();
    InstallQtTranslation(QLocale(QLocale::English));
}

} // namespace

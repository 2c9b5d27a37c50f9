// A profile made in the add-fixtures dialog's Profile tab as the user makes
// one: each channel type picked in the palette and added, then the name
// typed. Used by the patching and the saving tests.
#pragma once

#include "AddFixturesDlg.h"
#include "ChannelsList.h"
#include "ProfileChannelsWnd.h"
#include "ProfileTab.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <initializer_list>

// A group type (Red) adds its whole group. Leaves the Profile tab current.
inline void MakeProfileInTab(CAddFixturesDlg* dialog, std::initializer_list<int> types, const QString& name)
{
    dialog->GetTabs()->setCurrentIndex(1);
    CProfileTab* profileTab = dialog->GetProfileTab();
    CChannelsList* palette = profileTab->GetPalette();
    for (int type : types) {
        for (int row = 0; row < palette->count(); ++row)
            if (palette->item(row)->data(CChannelsList::kTypeRole).toInt() == type)
                QTest::mouseClick(palette->viewport(), Qt::LeftButton, {},
                                  palette->visualItemRect(palette->item(row)).center());
        profileTab->GetChannelsWnd()->SelectRow(-1);
        profileTab->GetAddAction()->trigger();
    }
    QTest::keyClicks(profileTab->GetNameField(), name);
}

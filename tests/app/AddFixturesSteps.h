// What a user does in the add-fixtures dialog, step by step: a profile made
// in the Profile tab, a starter profile patched from the library in the Patch
// tab. Used by the patching, saving, every-window and screenshot tests.
#pragma once

#include "AddFixturesDlg.h"
#include "ChannelsList.h"
#include "PatchTab.h"
#include "ProfileChannelsWnd.h"
#include "ProfileTab.h"
#include "ProfilesList.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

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

// Picks a starter profile of the library and patches count of it.
inline void PatchFromLibrary(CPatchTab* tab, const QString& profile, int count)
{
    QComboBox* makers = tab->GetManufacturerCombo();
    makers->setCurrentIndex(makers->findText(QStringLiteral("Generic")));
    CProfilesList* library = tab->GetLibraryList();
    const QList<QListWidgetItem*> found = library->findItems(profile, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << profile.toStdString();
    library->setCurrentItem(found.first());
    tab->GetCountSpin()->setValue(count);
    ASSERT_TRUE(tab->GetPatchButton()->isEnabled());
    QTest::mouseClick(tab->GetPatchButton(), Qt::LeftButton);
}

/*
 * Checks how a file name picked in a save dialog gets the extension of the chosen file type.
 * WithFileTypeSuffix adds the filter's first extension unless the name already ends in one of that
 * filter's extensions, matched without regard to case. A filter of "*" and an empty path both come
 * back unchanged. When filters are joined by ";;", the first one decides. FileTypeSuffix returns
 * the bare first extension, or an empty string for "*".
 */
#include "FileTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTypes, ANameWithoutTheTypesExtensionGetsIt)
{
    struct Case { QString path, filter, result; };
    // Edge rows: "Show." gains the extension without keeping a doubled dot, while "/s/.dv2" gains
    // a second ".dv2" because a name that is only an extension counts as having none.
    const Case cases[] = {
        {"/s/Projects/Show", "Projects (*.dv2)", "/s/Projects/Show.dv2"},
        {"/s/Projects/Show.dv2", "Projects (*.dv2)", "/s/Projects/Show.dv2"},
        {"/s/Projects/SHOW.DV2", "Projects (*.dv2)", "/s/Projects/SHOW.DV2"},
        {"/s/Projects/Show.v1", "Projects (*.dv2)", "/s/Projects/Show.v1.dv2"},   // a dot is no extension
        {"/s/Projects/Show.", "Projects (*.dv2)", "/s/Projects/Show.dv2"},
        {"/s/my.dir/Patch", "Text files (*.txt)", "/s/my.dir/Patch.txt"},          // the folder's dot counts not
        {"/s/Pic.png", "Images (*.jpg *.bmp *.png)", "/s/Pic.png"},                // any of the type's extensions
        {"/s/Pic", "Images (*.jpg *.bmp *.png)", "/s/Pic.jpg"},
        {"/s/Spot", "Profiles (*.dvp);;All files (*)", "/s/Spot.dvp"},
        {"/s/Spot", "All files (*)", "/s/Spot"},
        {"", "Projects (*.dv2)", ""},                                              // nothing chosen
        {"/s/.dv2", "Projects (*.dv2)", "/s/.dv2.dv2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithFileTypeSuffix(c.path, c.filter), c.result) << c.path.toStdString() << " " << c.filter.toStdString();
    // The extension comes back without its "*." prefix, so the caller adds the dot.
    EXPECT_EQ(FileTypeSuffix(QStringLiteral("Projects (*.dv2)")), QStringLiteral("dv2"));
    EXPECT_EQ(FileTypeSuffix(QStringLiteral("All files (*)")), QString());
}

} // namespace

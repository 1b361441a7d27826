/*
 * Two tables of inputs and expected answers pin down how a path is joined to a base directory and
 * which device names are well formed. Each row runs on its own, so a failing row prints its input
 * and the others still run.
 */
#include "engine/fs/FsPath.h"

#include <gtest/gtest.h>

namespace {

TEST(FsPath, NormalisesAgainstTheBaseDirectory) {
    struct Case {
        std::u16string base;
        std::u16string path;
        int32_t result;
        std::u16string normalised;
    };
    // 1100 characters exceed the length limit, which answers -15, apart from the -6 of paths that
    // are malformed or climb above the root.
    const std::u16string longName(1100, u'a');
    const Case cases[] = {
        {u"", u"data/../x.bin", 0, u"/x.bin"},
        {u"", u"../x", -6, u""},
        {u"", u"a//b", -6, u""},
        {u"", u"a/b/", 0, u"/a/b/"},  // a trailing separator is kept
        {u"", u"\\a\\.\\b", 0, u"/a/b"},
        {u"/home/u", u"x", 0, u"/home/u/x"},
        {u"/home/u", u"/x", 0, u"/x"},
        {u"/home/u", u"../../x", 0, u"/x"},
        {u"/home/u", u"../../../x", -6, u""},
        {u"", u"/", 0, u""},
        {u"", u"a\tb", -6, u""},
        {u"", u"\U0001F600/x", 0, u"/\U0001F600/x"},
        {u"", longName, -15, u""},
    };
    for (const Case& c : cases) {
        std::u16string out = u"unchanged";
        EXPECT_EQ(plume::NormalizeFsPath(c.base, c.path, &out), c.result)
            << std::string(c.path.begin(), c.path.end());
        // On failure just the code is compared, so what out then holds is left open.
        if (c.result == 0) {
            EXPECT_EQ(out, c.normalised) << std::string(c.path.begin(), c.path.end());
        }
    }
}

TEST(FsPath, DeviceNamesFollowTheirStyle) {
    struct Case {
        std::u16string name;
        bool driveStyle;
        bool slashStyle;
    };
    // A colon has to come last, so "a:b" fails; no name here fits both styles.
    const Case cases[] = {
        {u"C:", true, false},       {u"data_1:", true, false}, {u"data", true, false},
        {u"C", false, false},       {u"a:b", false, false},    {u"C::", false, false},
        {u"/C", false, true},       {u"/dev/cd0", false, true}, {u"/C/", false, false},
        {u"//C", false, false},     {u"/a-b", false, false},   {u"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plume::IsValidDeviceName(c.name, false), c.driveStyle) << std::string(c.name.begin(), c.name.end());
        EXPECT_EQ(plume::IsValidDeviceName(c.name, true), c.slashStyle) << std::string(c.name.begin(), c.name.end());
    }
    // Drive-style names ignore case; slash-style names keep it.
    EXPECT_TRUE(plume::DeviceNamesEqual(u"c:", u"C:", false));
    EXPECT_FALSE(plume::DeviceNamesEqual(u"/c", u"/C", true));
}

}  // namespace

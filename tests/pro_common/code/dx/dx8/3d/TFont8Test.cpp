/*
 * Checks that TFont8 fills a LOGFONTA from its constructor's width, height, face name, weight,
 * pitch and flags, with a handle already made by construction and still present after Create. It
 * also checks that a face name longer than the field is cut to LF_FACESIZE - 1 characters.
 */
#include "pro_common/code/dx/dx8/3d/TFont8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(TFont8, DescribesTheFontAndCreatesIt) {
    TFont8 font(9, 18, "ＭＳ ゴシック", 400, FIXED_PITCH | FF_MODERN, 0, 1, 0);
    const LOGFONTA& log = font.GetLogFont();
    EXPECT_EQ(log.lfHeight, 18);
    EXPECT_EQ(log.lfWidth, 9);
    EXPECT_EQ(log.lfEscapement, 0);
    EXPECT_EQ(log.lfWeight, 400);
    EXPECT_EQ(log.lfUnderline, 1);
    EXPECT_EQ(log.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(log.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
    EXPECT_STREQ(log.lfFaceName, "ＭＳ ゴシック");
    // The handle exists straight after construction, before Create is called.
    ASSERT_NE(font.GetHandle(), nullptr);

    font.Create();
    EXPECT_NE(font.GetHandle(), nullptr);
}

TEST(TFont8, LongFaceNameIsCutToTheField) {
    const std::string name(40, 'F');
    TFont8 font(0, 16, name, 400, 0, 0, 0, 0);
    // Forty characters are cut to 31, leaving room for the terminator in the 32-character field.
    EXPECT_EQ(std::strlen(font.GetLogFont().lfFaceName), static_cast<std::size_t>(LF_FACESIZE - 1));
    EXPECT_NE(font.GetHandle(), nullptr);
}

}  // namespace

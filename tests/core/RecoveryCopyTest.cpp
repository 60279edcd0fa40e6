// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies as files: what goes in comes back, and anything that is not a whole copy is
// refused rather than half read.
#include "core/RecoveryCopy.h"

#include <gtest/gtest.h>

TEST(RecoveryCopy, EveryKindOfDocumentComesBack)
{
    const RecoveryCopy copies[] = {
        {QStringLiteral("/home/u/site/index.html"), TextFormat{}, "<p>typed</p>\r\nmore"},
        {QString(), TextFormat{}, "untitled text"},
        {QStringLiteral("/home/u/caf\u00e9 & co/a\nb.html"), TextFormat{Encoding::Utf8, LineBreakStyle::Lf, true},
         "R\xC3\xA9sum\xC3\xA9\r\n"},
        {QStringLiteral("/old.htm"), TextFormat{Encoding::Latin1, LineBreakStyle::CrLf, false},
         QByteArray("\xE9\0\xFF\r\n\r\n", 6)},
        {QStringLiteral("/empty.html"), TextFormat{}, QByteArray()},
    };
    for (const RecoveryCopy &c : copies) {
        SCOPED_TRACE(c.path.toStdString());
        const auto back = DecodeRecoveryCopy(EncodeRecoveryCopy(c));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->path, c.path);
        EXPECT_EQ(back->format, c.format);
        EXPECT_EQ(back->text, c.text);
    }
}

TEST(RecoveryCopy, WhatIsNotAWholeCopyIsRefused)
{
    const QByteArray whole = EncodeRecoveryCopy({QStringLiteral("/a.html"), TextFormat{}, "0123456789"});
    const struct {
        const char *name;
        QByteArray file;
    } cases[] = {
        {"empty file", QByteArray()},
        {"garbage", "\x7f"
                    "ELF binary junk"},
        {"cut in the text", whole.left(whole.size() - 3)},
        {"cut in the header", whole.left(30)},
        {"text longer than said", whole + "x"},
        {"unknown encoding", QByteArray(whole).replace("UTF-8", "KOI8-R")},
        {"no length", QByteArray(whole).replace("length", "lenght")},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(DecodeRecoveryCopy(c.file).has_value()) << c.name;
}

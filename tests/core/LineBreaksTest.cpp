// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/LineBreaks.h"

#include <gtest/gtest.h>

TEST(LineBreaks, FileBytesBecomeDocumentText)
{
    // A CR LF pair is one break, and a CR or LF without its partner is one of its own, so CR CR LF
    // gives two. The single pair dropped at the end must stand in the file as a pair: a final lone
    // LF is kept.
    struct Case {
        const char *name;
        QByteArray file;
        QByteArray document;
    } cases[] = {
        {"empty", "", ""},
        {"one trailing CR LF dropped", "a\r\nb\r\n", "a\r\nb"},
        {"two trailing pairs keep one", "a\r\n\r\n", "a\r\n"},
        {"final lone LF kept as CR LF", "a\n", "a\r\n"},
        {"final lone CR kept as CR LF", "a\r", "a\r\n"},
        {"lone LF inside", "a\nb", "a\r\nb"},
        {"lone CR inside", "a\rb", "a\r\nb"},
        {"LF CR", "a\n\rb", "a\r\n\r\nb"},
        {"LF first", "\nb", "\r\nb"},
        {"CR first", "\rb", "\r\nb"},
        {"CR LF kept", "a\r\nb", "a\r\nb"},
        {"CR CR LF", "a\r\r\nb", "a\r\n\r\nb"},
        {"only CR LF", "\r\n", ""},
        {"mixed", "1\n2\r3\r\n4\n\r5", "1\r\n2\r\n3\r\n4\r\n\r\n5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LineBreaks::FromFile(c.file), c.document);
    }
}

TEST(LineBreaks, SavingAddsOneCrLfAndReopeningGivesTheTextBack)
{
    EXPECT_EQ(LineBreaks::ToFile("a\r\nb"), QByteArray("a\r\nb\r\n"));
    EXPECT_EQ(LineBreaks::ToFile(""), QByteArray("\r\n"));
    // These texts break lines with CR LF only. A lone LF would not survive the round trip, as
    // opening turns it into CR LF.
    for (const QByteArray &text : {QByteArray("a\r\nb"), QByteArray(""), QByteArray("x\r\n"), QByteArray("\r\n\r\n")})
        EXPECT_EQ(LineBreaks::FromFile(LineBreaks::ToFile(text)), text);
}

TEST(LineBreaks, EveryByteValueButTheBreaksStays)
{
    // The 254 bytes left include zero and those from 0x80 up, so the conversion may neither stop
    // at a zero byte nor decode the text.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all.append(char(b));
    EXPECT_EQ(LineBreaks::FromFile(all), all);
}

TEST(LineBreaks, LongLinesAreFoundWhateverTheirBreaks)
{
    const QByteArray big(3 << 20, 'x');
    const struct {
        QByteArray text;
        // Offsets of the lines longer than 3 bytes, their breaks not counted. In the last row the
        // second long line starts 5 bytes after the first one ends: CR LF, then "sh" and LF.
        QList<qsizetype> starts;
    } cases[] = {
        {"", {}},
        {"abc", {}},
        {"abcd", {0}},
        {"ab\r\nabcd\r\n", {4}},
        {"abcd\nab", {0}},
        {"a\rabcde\rab", {2}},
        {"\r\n\r\nabcd", {4}},
        {"abc\r\rabc\n\nabcdef", {10}},
        {"abc\r\n" + big + "\r\nsh\n" + big, {5, 5 + big.size() + 5}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LineBreaks::LinesLongerThan(c.text, 3), c.starts) << c.text.left(20).constData();
}

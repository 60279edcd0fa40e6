// SPDX-License-Identifier: GPL-3.0-or-later
// How files hold their text: each file read and written back, compared byte for byte, with the
// encoding and line-break style it was found to have.
#include "core/TextFormat.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace
{
struct FileCase {
    const char *name;
    QByteArray file;
    Encoding encoding;
    LineBreakStyle breaks;
    QByteArray text;        // as the text box holds it
    QByteArray writtenBack; // empty: the very same bytes
};

const FileCase Files[] = {
    {"ascii", "<p>a</p>\r\n", Encoding::Utf8, LineBreakStyle::CrLf, "<p>a</p>", {}},
    {"utf8 accents cjk emoji",
     "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\r\n",
     Encoding::Utf8,
     LineBreakStyle::CrLf,
     "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
     {}},
    {"utf8 with byte-order mark",
     "\xEF\xBB\xBFR\xC3\xA9sum\xC3\xA9\n",
     Encoding::Utf8,
     LineBreakStyle::Lf,
     "R\xC3\xA9sum\xC3\xA9",
     {}},
    {"lone byte-order mark", "\xEF\xBB\xBF", Encoding::Utf8, LineBreakStyle::CrLf, "", "\xEF\xBB\xBF\r\n"},
    {"iso-8859-1 accents", "Caf\xE9 na\xEFve\r\n", Encoding::Latin1, LineBreakStyle::CrLf, "Caf\xE9 na\xEFve", {}},
    {"windows-1252 curly quotes", "\x93quoted\x94\n", Encoding::Latin1, LineBreakStyle::Lf, "\x93quoted\x94", {}},
    {"utf8 but one stray byte",
     "Caf\xC3\xA9 \xFF ok\n",
     Encoding::Latin1,
     LineBreakStyle::Lf,
     "Caf\xC3\xA9 \xFF ok",
     {}},
    {"overlong form is not utf8", "a\xC0\xAF\n", Encoding::Latin1, LineBreakStyle::Lf, "a\xC0\xAF", {}},
    {"surrogate is not utf8", "a\xED\xA0\x80\n", Encoding::Latin1, LineBreakStyle::Lf, "a\xED\xA0\x80", {}},
    {"cut off sequence is not utf8", "a\xE6\x97", Encoding::Latin1, LineBreakStyle::CrLf, "a\xE6\x97", "a\xE6\x97\r\n"},
    {"nul bytes", QByteArray("a\0b\nc\n", 6), Encoding::Utf8, LineBreakStyle::Lf, QByteArray("a\0b\r\nc", 6), {}},
    {"lf only",
     "<html>\n<body>\n</body>\n</html>\n",
     Encoding::Utf8,
     LineBreakStyle::Lf,
     "<html>\r\n<body>\r\n</body>\r\n</html>",
     {}},
    {"lf without a final one", "a\nb", Encoding::Utf8, LineBreakStyle::Lf, "a\r\nb", "a\nb\n"},
    {"cr lf", "a\r\nb\r\n", Encoding::Utf8, LineBreakStyle::CrLf, "a\r\nb", {}},
    {"mixed made cr lf", "a\nb\r\nc\rd\n", Encoding::Utf8, LineBreakStyle::CrLf, "a\r\nb\r\nc\r\nd\r\n",
     "a\r\nb\r\nc\r\nd\r\n\r\n"},
    {"no line break at all", "one line", Encoding::Utf8, LineBreakStyle::CrLf, "one line", "one line\r\n"},
    {"empty file", "", Encoding::Utf8, LineBreakStyle::CrLf, "", "\r\n"},
};

class FileRoundTrip : public ::testing::TestWithParam<FileCase>
{
};

TEST_P(FileRoundTrip, ReadThenWrittenBack)
{
    const FileCase &c = GetParam();
    const DocumentText d = ReadDocumentText(c.file);
    EXPECT_EQ(d.format.encoding, c.encoding);
    EXPECT_EQ(d.format.breaks, c.breaks);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(WriteDocumentText(d.text, d.format), c.writtenBack.isEmpty() ? c.file : c.writtenBack);
}

INSTANTIATE_TEST_SUITE_P(Files, FileRoundTrip, ::testing::ValuesIn(Files),
                         [](const auto &info) { return CaseName(info.param.name); });
} // namespace

TEST(TextFormat, EveryByteValueComesBackFromAnIso88591File)
{
    QByteArray file;
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b)
            file.append(b == '\r' || b == '\n' ? QByteArray("\r\n") : QByteArray(1, char(b)));
    file += "\r\n";
    const DocumentText d = ReadDocumentText(file);
    EXPECT_EQ(d.format.encoding, Encoding::Latin1);
    EXPECT_EQ(WriteDocumentText(d.text, d.format), file);
}

TEST(TextFormat, TextEntersEachEncodingWithoutLoss)
{
    const QString typed = QStringLiteral("\u00e9 \u20ac \u65e5\u672c\na");
    EXPECT_EQ(EncodeText(TextForDocument(typed, Encoding::Utf8), Encoding::Utf8),
              QByteArray("\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC\r\na"));
    EXPECT_EQ(EncodeText(TextForDocument(typed, Encoding::Latin1), Encoding::Latin1),
              QByteArray("\xE9 &#8364; &#26085;&#26412;\r\na"));
    EXPECT_EQ(DecodeText("\xC3\xA9", Encoding::Utf8), QStringLiteral("\u00e9"));
    EXPECT_EQ(DecodeText("\xC3\xA9", Encoding::Latin1), QStringLiteral("\u00c3\u00a9"));
    EXPECT_EQ(EncodingName(Encoding::Utf8), QStringLiteral("UTF-8"));
    EXPECT_EQ(EncodingName(Encoding::Latin1), QStringLiteral("ISO-8859-1"));
    EXPECT_EQ(LineBreakName(LineBreakStyle::Lf), QStringLiteral("LF"));
    EXPECT_EQ(LineBreakName(LineBreakStyle::CrLf), QStringLiteral("CR LF"));
}

TEST(TextFormat, PositionsInBytesAndInUtf16Units)
{
    const QByteArray text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"; // a é € 😀 z
    EXPECT_EQ(Utf16Length(text.constData(), text.size()), 6);
    const struct {
        qsizetype units, bytes;
    } places[] = {{0, 0}, {1, 1}, {2, 3}, {3, 6}, {5, 10}, {6, 11}, {9, 11}};
    for (const auto &p : places) {
        EXPECT_EQ(Utf8Offset(text.constData(), text.size(), p.units), p.bytes) << p.units;
        if (p.bytes < text.size() || p.units == 6) {
            EXPECT_EQ(Utf16Length(text.constData(), p.bytes), p.units) << p.bytes;
        }
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// How files hold their text: each file read and written back, compared byte for byte, with the
// encoding and line-break style it was found to have.
#include "core/text/TextFormat.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
const Encoding Utf8 = Encoding::utf8();
const Encoding Windows1252 = Encoding::windows1252();
// Looks an encoding up by label for use inside an initialiser. The check is EXPECT, not ASSERT,
// because googletest's ASSERT macros can only be used in functions returning void. An unknown
// label therefore fails the test, and the default Encoding lets the rest run.
Encoding named(const char *label)
{
    const auto encoding = Encoding::fromLabel(label);
    EXPECT_TRUE(encoding.has_value()) << label;
    return encoding.value_or(Encoding());
}

struct FileCase {
    const char *name;
    QByteArray file;
    QString encoding; // its name
    // CrLf is also what a file with no line break is expected to get, and one that mixes its
    // breaks, such as "a\nb\r\nc\rd\n".
    LineBreakStyle breaks;
    // Breaks inside the text are CR LF whatever the file uses, and one final break is left out:
    // "a\nb" and "a\nb\n" would both be held as "a\r\nb". In the mixed row the last "\n" is not
    // taken off, so the text ends in "d\r\n". A byte-order mark is not part of the text either.
    QByteArray text;        // as the text box holds it, in UTF-8
    // Needed where the file lacks the final break that writing adds: "a\nb" comes back as
    // "a\nb\n", and the empty file as "\r\n". Since empty means "same as the file", a row cannot
    // expect an empty result.
    QByteArray writtenBack; // empty: the very same bytes
};

// The rows fix the order of choice: bytes that are valid UTF-8 are UTF-8 even if the page declares
// koi8-r; otherwise the declared set counts, provided it is known and gives the same bytes back;
// otherwise windows-1252. A UTF-16 mark counts only on an even length. Rows with NUL bytes pass
// their length to QByteArray, because construction from a plain literal would stop at the first
// NUL.
const FileCase Files[] = {
    {"ascii", "<p>a</p>\r\n", "UTF-8", LineBreakStyle::CrLf, "<p>a</p>", {}},
    {"utf8 accents cjk emoji",
     "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\r\n",
     "UTF-8",
     LineBreakStyle::CrLf,
     "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
     {}},
    {"utf8 with byte-order mark",
     "\xEF\xBB\xBFR\xC3\xA9sum\xC3\xA9\n",
     "UTF-8",
     LineBreakStyle::Lf,
     "R\xC3\xA9sum\xC3\xA9",
     {}},
    {"lone byte-order mark", "\xEF\xBB\xBF", "UTF-8", LineBreakStyle::CrLf, "", "\xEF\xBB\xBF\r\n"},
    {"utf8 page declaring another set stays utf8",
     "<meta charset=koi8-r>\xC3\xA9\n",
     "UTF-8",
     LineBreakStyle::Lf,
     "<meta charset=koi8-r>\xC3\xA9",
     {}},
    {"latin accents as windows-1252",
     "Caf\xE9 na\xEFve\r\n",
     "windows-1252",
     LineBreakStyle::CrLf,
     "Caf\xC3\xA9 na\xC3\xAFve",
     {}},
    {"windows-1252 curly quotes dash and euro",
     "\x93q\x94 \x96 \x80\n",
     "windows-1252",
     LineBreakStyle::Lf,
     "\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x93 \xE2\x82\xAC",
     {}},
    {"unassigned windows-1252 bytes as c1 code points",
     "\x81\x8D\x8F\x90\x9D\n",
     "windows-1252",
     LineBreakStyle::Lf,
     "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D",
     {}},
    {"utf8 but one stray byte",
     "Caf\xC3\xA9 \xFF ok\n",
     "windows-1252",
     LineBreakStyle::Lf,
     "Caf\xC3\x83\xC2\xA9 \xC3\xBF ok",
     {}},
    {"overlong form is not utf8", "a\xC0\xAF\n", "windows-1252", LineBreakStyle::Lf, "a\xC3\x80\xC2\xAF", {}},
    {"surrogate is not utf8",
     "a\xED\xA0\x80\n",
     "windows-1252",
     LineBreakStyle::Lf,
     "a\xC3\xAD\xC2\xA0\xE2\x82\xAC",
     {}},
    {"cut off sequence is not utf8", "a\xE6\x97", "windows-1252", LineBreakStyle::CrLf, "a\xC3\xA6\xE2\x80\x94",
     "a\xE6\x97\r\n"},
    {"declared shift_jis",
     "<meta charset=\"Shift_JIS\">\x93\xFA\x96{\x8C\xEA\r\n",
     "Shift_JIS",
     LineBreakStyle::CrLf,
     "<meta charset=\"Shift_JIS\">\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
     {}},
    {"declared koi8-r in the http-equiv form",
     "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">\n\xF0\xD2\xC9\xD7\xC5\xD4\n",
     "koi8-r",
     LineBreakStyle::Lf,
     "<meta http-equiv=\"Content-Type\" content=\"text/html; "
     "charset=koi8-r\">\r\n\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5"
     "\xD1\x82",
     {}},
    {"declared iso-8859-1 is read as windows-1252",
     "<meta charset=iso-8859-1>\x80\n",
     "windows-1252",
     LineBreakStyle::Lf,
     "<meta charset=iso-8859-1>\xE2\x82\xAC",
     {}},
    {"declared utf8 that is not",
     "<meta charset=utf-8>\xE9\n",
     "windows-1252",
     LineBreakStyle::Lf,
     "<meta charset=utf-8>\xC3\xA9",
     {}},
    {"declared set that does not give the bytes back",
     "<meta charset=shift_jis>\x81\n",
     "windows-1252",
     LineBreakStyle::Lf,
     "<meta charset=shift_jis>\xC2\x81",
     {}},
    {"declared unknown set",
     "<meta charset=x-no-such-set>\xE9\n",
     "windows-1252",
     LineBreakStyle::Lf,
     "<meta charset=x-no-such-set>\xC3\xA9",
     {}},
    {"utf16 little-endian with its mark",
     QByteArray("\xFF\xFE<\0p\0>\0\xE9\0\r\0\n\0", 14),
     "UTF-16LE",
     LineBreakStyle::CrLf,
     "<p>\xC3\xA9",
     {}},
    {"utf16 big-endian with its mark",
     QByteArray("\xFE\xFF\0a\0\n\0b\0\n", 10),
     "UTF-16BE",
     LineBreakStyle::Lf,
     "a\r\nb",
     {}},
    {"utf16 mark on an odd length", QByteArray("\xFF\xFEz", 3), "windows-1252", LineBreakStyle::CrLf,
     "\xC3\xBF\xC3\xBEz", "\xFF\xFEz\r\n"},
    {"nul bytes", QByteArray("a\0b\nc\n", 6), "UTF-8", LineBreakStyle::Lf, QByteArray("a\0b\r\nc", 6), {}},
    {"nul bytes in windows-1252",
     QByteArray("\xE9\0\n", 3),
     "windows-1252",
     LineBreakStyle::Lf,
     QByteArray("\xC3\xA9\0", 3),
     {}},
    {"lf only",
     "<html>\n<body>\n</body>\n</html>\n",
     "UTF-8",
     LineBreakStyle::Lf,
     "<html>\r\n<body>\r\n</body>\r\n</html>",
     {}},
    {"lf without a final one", "a\nb", "UTF-8", LineBreakStyle::Lf, "a\r\nb", "a\nb\n"},
    {"cr lf", "a\r\nb\r\n", "UTF-8", LineBreakStyle::CrLf, "a\r\nb", {}},
    {"mixed made cr lf", "a\nb\r\nc\rd\n", "UTF-8", LineBreakStyle::CrLf, "a\r\nb\r\nc\r\nd\r\n",
     "a\r\nb\r\nc\r\nd\r\n\r\n"},
    {"no line break at all", "one line", "UTF-8", LineBreakStyle::CrLf, "one line", "one line\r\n"},
    {"empty file", "", "UTF-8", LineBreakStyle::CrLf, "", "\r\n"},
};

class FileRoundTrip : public ::testing::TestWithParam<FileCase>
{
};

// The format found by reading is the one handed to the writer, so a wrong guess at encoding, mark
// or breaks shows up in the bytes as well as in the fields.
TEST_P(FileRoundTrip, ReadThenWrittenBack)
{
    const FileCase &c = GetParam();
    const DocumentText d = ReadDocumentText(c.file);
    EXPECT_EQ(d.format.encoding.name(), c.encoding);
    EXPECT_EQ(d.format.breaks, c.breaks);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(WriteDocumentText(d.text, d.format), c.writtenBack.isEmpty() ? c.file : c.writtenBack);
}

// Googletest wants parameter names that are unique in the suite and free of spaces and hyphens, so
// the row's name goes through CaseName. Give a new row a name of its own.
INSTANTIATE_TEST_SUITE_P(Files, FileRoundTrip, ::testing::ValuesIn(Files),
                         [](const auto &info) { return CaseName(info.param.name); });
} // namespace

// Every byte value, twice over, comes back from a file that is not UTF-8; the bytes 0x80 to 0x9F
// read as the HTML standard's windows-1252 table says.
TEST(TextFormat, EveryByteValueComesBackFromAWindows1252File)
{
    // Bytes 10 and 13 each go in as a full CR LF, since a lone CR or LF would make the breaks
    // mixed and could not come back unchanged. A round is thus 254 + 2 * 2 = 258 bytes. The CR LF
    // appended after both rounds is the final break that reading takes off and writing puts back.
    QByteArray file;
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b)
            file.append(b == '\r' || b == '\n' ? QByteArray("\r\n") : QByteArray(1, char(b)));
    file += "\r\n";
    const DocumentText d = ReadDocumentText(file);
    EXPECT_EQ(d.format.encoding, Windows1252);
    EXPECT_EQ(WriteDocumentText(d.text, d.format), file);
    // In UTF-16 each windows-1252 character is one unit, so a character's index follows from its
    // byte value; in the UTF-8 of d.text it would not.
    const QString text = QString::fromUtf8(d.text);
    const struct {
        int byte;
        char16_t character;
    } table[] = {{0x00, 0x0000}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x85, 0x2026},
                 {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x93, 0x201C}, {0x97, 0x2014},
                 {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xFF, 0x00FF}};
    // Byte 0x80, for example, is at 128 + 1 + 1 = 130, one place further for each of the two
    // widened breaks before it.
    for (const auto &t : table) {
        // The first round starts the text; CR and LF (10 and 13) became one CR LF each.
        const int at = t.byte + (t.byte > '\n') + (t.byte > '\r');
        EXPECT_EQ(text.at(at).unicode(), t.character) << t.byte;
    }
}

// A declared multi-byte set gives every one of its characters back, and text typed into it later too.
TEST(TextFormat, DeclaredShiftJisComesBackWithWhatWasTyped)
{
    // The second byte of the second character is a plain "{", so the set must be decoded in pairs.
    // The backslash and tilde are there because some Shift_JIS tables read those bytes as a yen
    // sign and an overline; here they must come back as the same bytes.
    const QByteArray file = "<meta charset=shift_jis>\r\n\x93\xFA\x96{\x8C\xEA\\~\r\n";
    DocumentText d = ReadDocumentText(file);
    // ASSERT, because the expected bytes below make sense only in this encoding.
    ASSERT_EQ(d.format.encoding.name(), QStringLiteral("Shift_JIS"));
    EXPECT_EQ(WriteDocumentText(d.text, d.format), file);
    // Typed text has to go through TextForDocument before it joins the held text, which is UTF-8.
    // Shift_JIS has the first character but neither U+00E9 nor U+20AC, so those two become the
    // references 233 and 8364.
    d.text += TextForDocument(QStringLiteral("\u65e5 \u00e9\u20ac"), d.format.encoding).toUtf8();
    // The held text has no final break, so the typed characters land right after the tilde:
    // chopped(2) drops the file's last CR LF, and the writer's own follows the addition.
    EXPECT_EQ(WriteDocumentText(d.text, d.format), file.chopped(2) + "\x93\xFA &#233;&#8364;\r\n");
}

// A character the encoding lacks becomes a decimal reference, and a lone LF becomes CR LF. The
// emoji is two UTF-16 units but must give one reference, &#128512;, not one for each surrogate.
TEST(TextFormat, TextEntersEachEncodingWithoutLoss)
{
    const QString typed = QStringLiteral("\u00e9 \u20ac \u65e5\u672c \u0451\na\U0001F600");
    const struct {
        const char *name;
        Encoding encoding;
        QString held;
        QByteArray bytes;
    } cases[] = {
        {"utf8", Utf8, QStringLiteral("\u00e9 \u20ac \u65e5\u672c \u0451\r\na\U0001F600"),
         "\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC \xD1\x91\r\na\xF0\x9F\x98\x80"},
        {"windows-1252", Windows1252, QStringLiteral("\u00e9 \u20ac &#26085;&#26412; &#1105;\r\na&#128512;"),
         "\xE9 \x80 &#26085;&#26412; &#1105;\r\na&#128512;"},
        {"windows-1251", named("cp1251"), QStringLiteral("&#233; \u20ac &#26085;&#26412; \u0451\r\na&#128512;"),
         "&#233; \x88 &#26085;&#26412; \xB8\r\na&#128512;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString held = TextForDocument(typed, c.encoding);
        EXPECT_EQ(held, c.held);
        EXPECT_EQ(c.encoding.holds(held), true);
        // Of the three encodings only UTF-8 has all the typed characters; both single-byte sets
        // lack at least the two CJK ones.
        EXPECT_EQ(c.encoding.holds(typed), c.encoding.isUtf8());
        EXPECT_EQ(c.encoding.encode(held), c.bytes);
        // Encoding the raw text writes the same references but leaves line breaks alone, hence the
        // expected bytes with LF. The copy is needed because replace changes the array in place
        // and the case is const.
        EXPECT_EQ(c.encoding.encode(typed), QByteArray(c.bytes).replace("\r\n", "\n"));
        // Decoding does not resolve references: "&#26085;" stays as those eight characters.
        EXPECT_EQ(c.encoding.decode(c.bytes), held);
    }
    EXPECT_EQ(NumericReference(0x20AC), QStringLiteral("&#8364;"));
    EXPECT_EQ(LineBreakName(LineBreakStyle::Lf), QStringLiteral("LF"));
    EXPECT_EQ(LineBreakName(LineBreakStyle::CrLf), QStringLiteral("CR LF"));
}

// Labels as pages spell them name the encodings a browser reads them in.
TEST(TextFormat, LabelsNameEncodingsAsBrowsersTakeThem)
{
    const struct {
        const char *label;
        const char *name; // empty: no encoding
    } cases[] = {
        {"utf-8", "UTF-8"},
        {" UTF8 ", "UTF-8"},
        {"windows-1252", "windows-1252"},
        {"ISO-8859-1", "windows-1252"},
        {"latin1", "windows-1252"},
        {"us-ascii", "windows-1252"},
        {"x-sjis", "Shift_JIS"},
        {"Shift_JIS", "Shift_JIS"},
        {"gb2312", "GBK"},
        {"iso-8859-9", "windows-1254"},
        {"KOI8-R", "koi8-r"},
        {"windows-1251", "windows-1251"},
        {"iso-8859-15", "iso-8859-15"},
        {"utf-16", "UTF-16LE"},
        {"x-no-such-set", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        const auto encoding = Encoding::fromLabel(c.label);
        // A label without an encoding gives a null QString, which Qt compares equal to the empty
        // name in the table.
        EXPECT_EQ(encoding ? encoding->name() : QString(), QLatin1String(c.name)) << c.label;
        // The name leads back to the same encoding (recovery copies store it).
        if (encoding) {
            EXPECT_EQ(Encoding::fromLabel(encoding->name().toLatin1()), encoding) << c.label;
        }
    }
}

TEST(TextFormat, PositionsInBytesAndInUtf16Units)
{
    // The characters take 1, 2, 3, 4 and 1 bytes, 11 in all, but 1, 1, 1, 2 and 1 UTF-16 units, 6
    // in all.
    const QByteArray text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"; // a é € 😀 z
    EXPECT_EQ(Utf16Length(text.constData(), text.size()), 6);
    // Unit 4 is left out because it falls between the emoji's two surrogates. Unit 9 lies past the
    // end and must give the text's size, 11.
    const struct {
        qsizetype units, bytes;
    } places[] = {{0, 0}, {1, 1}, {2, 3}, {3, 6}, {5, 10}, {6, 11}, {9, 11}};
    for (const auto &p : places) {
        EXPECT_EQ(Utf8Offset(text.constData(), text.size(), p.units), p.bytes) << p.units;
        // The way back is checked only for real positions. Both 6 and 9 units give byte 11, but 11
        // bytes measure 6 units, so the 9 is skipped.
        if (p.bytes < text.size() || p.units == 6) {
            EXPECT_EQ(Utf16Length(text.constData(), p.bytes), p.units) << p.bytes;
        }
    }
}

// Whether a file comes back as read is decided from its line breaks for UTF-8 files: the answer is
// always that of writing it back and comparing.
TEST(WritesBackAsRead, AgreesWithWritingTheFileBack)
{
    // The literal with the byte-order mark is in two pieces because a hex escape takes in every
    // hex digit after it, and the "a" would be read as part of \xBF.
    std::vector<QByteArray> files = {"",
                                     "a",
                                     "a\r\n",
                                     "a\n",
                                     "a\r",
                                     "a\r\nb\n",
                                     "a\nb\n",
                                     "a\rb\r",
                                     "\r\n",
                                     "\n",
                                     "\r\r\n",
                                     "a\r\n\r\n",
                                     "\xEF\xBB\xBF"
                                     "a\r\n",
                                     "caf\xE9\r\n",
                                     "\n\r\n"};
    // The fixed seed gives the same files on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // C3 followed by A9 is valid UTF-8, while either one alone, or E9 among these pieces, is not,
    // so the random files cover both UTF-8 and the fallback. It is an array of chars, not a string
    // literal, so sizeof is 6 with no terminator to pick.
    const char pieces[] = {'a', '\r', '\n', '\xC3', '\xA9', '\xE9'};
    for (int i = 0; i < 2000; ++i) {
        QByteArray file;
        // The length, 0 to 7, is drawn once, in the loop's initialiser; the later draws pick the
        // bytes.
        for (int n = int(random() % 8); n > 0; --n)
            file += pieces[random() % sizeof pieces];
        files.push_back(file);
    }
    for (const QByteArray &file : files) {
        const DocumentText read = ReadDocumentText(file);
        // "a\r\n" must give true; "a" must give false, because writing adds a final CR LF. The
        // file is reported in hex since its breaks and stray bytes would not be readable in the
        // output.
        EXPECT_EQ(WritesBackAsRead(file, read), WriteDocumentText(read.text, read.format) == file)
            << file.toHex().toStdString();
    }
}

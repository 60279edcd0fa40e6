// SPDX-License-Identifier: GPL-3.0-or-later
// Random byte strings through open and save. Saved without an edit, a file comes back byte for byte;
// after an edit, the only changes allowed are the line-break rules: every CR LF kept, every other CR
// or LF made CR LF, one trailing CR LF dropped on opening and one added on saving. TAGSMITH_FUZZ_SEED and
// TAGSMITH_FUZZ_COUNT replay or lengthen a run.
#include "Faults.h"
#include "QuietProgram.h"

#include "documents/DocumentCommands.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdio>
#include <optional>
#include <random>

namespace
{
// Mostly line-break bytes, NULs and UTF-8 sequences among the rest, so that every pairing turns up
// often; some files start with a byte-order mark, some have only LF line breaks, some only bytes
// under 0x80 or valid UTF-8 (which reads as UTF-8, the rest as windows-1252).
QByteArray RandomBytes(std::mt19937_64 &random)
{
    static const char *const interesting[] = {"\r",
                                              "\n",
                                              "\0",
                                              "<",
                                              ">",
                                              "&",
                                              " ",
                                              "a",
                                              "\x7f",
                                              "\xff",
                                              "\x80",
                                              "\x1a",
                                              "\xC3\xA9",
                                              "\xE2\x82\xAC",
                                              "\xF0\x9F\x98\x80",
                                              "\xC3"};
    const int length = int(random() % 7 == 0 ? random() % 20000 : random() % 64);
    const bool clean = random() % 3 == 0; // no random bytes: often valid UTF-8
    QByteArray bytes = random() % 8 == 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (int i = 0; i < length; ++i) {
        if (clean || random() % 2)
            bytes.append(interesting[random() % (std::size(interesting) - (clean ? 1 : 0))]);
        else
            bytes.append(char(random() % 256));
    }
    if (random() % 3 == 0)
        bytes.append(random() % 2 ? "\r\n" : "\r\n\r\n");
    if (random() % 4 == 0)
        bytes.replace("\r", "");
    return bytes;
}

// A file that is not UTF-8 reads as windows-1252 as browsers read it (Qt's own table, its five
// unassigned bytes as the C1 code points of the same value), or as UTF-16 after a UTF-16
// byte-order mark when the rest is UTF-16 that gives its bytes back.
QString Windows1252Of(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        QString one = QChar(b);
        if (b >= 0x80 && b < 0xA0) {
            QStringDecoder decoder("windows-1252");
            const QString decoded = decoder.decode(QByteArray(1, c));
            if (decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter && decoded[0].unicode() >= 0x100)
                one = decoded;
        }
        text += one;
    }
    return text;
}
std::optional<QStringConverter::Encoding> Utf16Of(const QByteArray &file)
{
    for (const auto &[mark, encoding] : {std::pair{QByteArray("\xFF\xFE"), QStringConverter::Utf16LE},
                                         std::pair{QByteArray("\xFE\xFF"), QStringConverter::Utf16BE}}) {
        if (!file.startsWith(mark))
            continue;
        QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
        const QString text = decoder.decode(file.mid(2));
        QStringEncoder encoder(encoding);
        if (!decoder.hasError() && QByteArray(encoder.encode(text)) == file.mid(2))
            return encoding;
    }
    return std::nullopt;
}

// What saving the unchanged document writes, by the rules as a user reads them: the same encoding
// (valid UTF-8 stays UTF-8, with its byte-order mark; anything else byte for byte), LF line breaks
// for a file whose breaks were all LF and CR LF otherwise, and one line break at the end.
struct Expected {
    QByteArray text; // in the text box, UTF-8
    QByteArray saved;
};
QByteArray SavedOf(const QByteArray &text, bool lf)
{
    return lf ? QByteArray(text).replace("\r\n", "\n") + "\n" : text + "\r\n";
}
Expected ExpectedOf(const QByteArray &file)
{
    const QByteArray bom("\xEF\xBB\xBF");
    // Valid UTF-8 exactly when decoding and encoding gives the bytes back (a letter in front, as
    // the decoder would take a leading byte-order mark away).
    const QByteArray probe = "x" + file;
    const bool utf8 = QString::fromUtf8(probe).toUtf8() == probe;
    Expected e;
    if (const auto utf16 = utf8 ? std::nullopt : Utf16Of(file)) {
        QStringDecoder decoder(*utf16, QStringConverter::Flag::ConvertInitialBom);
        const QByteArray body = QString(decoder.decode(file.mid(2))).toUtf8();
        const bool lf = body.contains('\n') && !body.contains('\r');
        e.text = Faults::DocumentTextOf(body, lf ? "\n" : "\r\n");
        QStringEncoder encoder(*utf16);
        e.saved = file.left(2) + QByteArray(encoder.encode(QString::fromUtf8(SavedOf(e.text, lf))));
        return e;
    }
    const bool withBom = utf8 && file.startsWith(bom);
    const QByteArray body = withBom ? file.mid(bom.size()) : file;
    const bool lf = body.contains('\n') && !body.contains('\r');
    // In windows-1252 a byte is a character: the line breaks are the same in bytes and in text.
    const QByteArray lines = Faults::DocumentTextOf(body, lf ? "\n" : "\r\n");
    e.text = utf8 ? lines : Windows1252Of(lines).toUtf8();
    e.saved = (withBom ? bom : QByteArray()) + SavedOf(lines, lf);
    return e;
}

class Fuzz : public QuietProgram
{
};
} // namespace

TEST_F(Fuzz, OpenAndSaveChangeOnlyTheLineBreaks)
{
    Faults::RandomRun run("fuzz", "TAGSMITH_FUZZ_SEED", "TAGSMITH_FUZZ_COUNT", 400);
    const quint64 count = run.length;
    std::mt19937_64 &random = run.random;
    const QString path = dir.filePath(QStringLiteral("fuzz.html"));
    quint64 done = 0;
    for (; done < count; ++done) {
        const QByteArray file = RandomBytes(random);
        const Expected expected = ExpectedOf(file);
        const QByteArray &text = expected.text;
        ASSERT_TRUE(Faults::WriteAll(path, file));
        OpenDocument(*program, path);
        frmNotePad *w = active();
        ASSERT_TRUE(w) << "input " << done << ": " << file.toHex().toStdString();
        ASSERT_EQ(w->Text1->bytes(), text) << "input " << done << ": " << file.toHex().toStdString();
        ASSERT_FALSE(program->documents.state(w->slot()).IsModified);

        // Saved without an edit, the file comes back byte for byte.
        SaveDocument(*program);
        ASSERT_EQ(Faults::ReadAll(path), file) << "input " << done << ": " << file.toHex().toStdString();
        // After an edit that leaves the text as it was, the text is written by the line-break rule.
        w->Text1->replaceSelection(QStringLiteral("x"));
        w->Text1->undo();
        SaveDocument(*program);
        ASSERT_EQ(Faults::ReadAll(path), expected.saved) << "input " << done << ": " << file.toHex().toStdString();
        ASSERT_FALSE(program->documents.state(w->slot()).IsModified);
        ASSERT_TRUE(prompts.messages().isEmpty()) << prompts.messages().value(0).text.toStdString();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // What was saved opens as the same text.
        OpenDocument(*program, path);
        ASSERT_EQ(active()->Text1->bytes(), text) << "input " << done << " reopened";
        active()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("fuzz: %llu inputs through open, save and open again\n", (unsigned long long)done);
}

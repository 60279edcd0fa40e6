// SPDX-License-Identifier: GPL-3.0-or-later
// Random byte strings through open and save. The only changes allowed are the line-break rules:
// every CR LF kept, every other CR or LF made CR LF, one trailing CR LF dropped on opening and one
// added on saving. TAGSMITH_FUZZ_SEED and TAGSMITH_FUZZ_COUNT replay or lengthen a run.
#include "Faults.h"
#include "QuietProgram.h"

#include "documents/DocumentCommands.h"

#include <cstdio>
#include <random>

namespace
{
// Mostly line-break bytes, NULs and UTF-8 sequences among the rest, so that every pairing turns up
// often; some files start with a byte-order mark, some have only LF line breaks, some only bytes
// under 0x80 or valid UTF-8 (which reads as UTF-8, the rest as ISO-8859-1).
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

// What saving the unchanged document writes, by the rules as a user reads them: the same encoding
// (valid UTF-8 stays UTF-8, with its byte-order mark; anything else byte for byte), LF line breaks
// for a file whose breaks were all LF and CR LF otherwise, and one line break at the end.
struct Expected {
    QByteArray text; // in the text box
    QByteArray saved;
};
Expected ExpectedOf(const QByteArray &file)
{
    const QByteArray bom("\xEF\xBB\xBF");
    // Valid UTF-8 exactly when decoding and encoding gives the bytes back (a letter in front, as
    // the decoder would take a leading byte-order mark away).
    const QByteArray probe = "x" + file;
    const bool utf8 = QString::fromUtf8(probe).toUtf8() == probe;
    const bool withBom = utf8 && file.startsWith(bom);
    const QByteArray body = withBom ? file.mid(bom.size()) : file;
    const bool lf = body.contains('\n') && !body.contains('\r');
    Expected e;
    e.text = Faults::DocumentTextOf(body, lf ? "\n" : "\r\n");
    e.saved = (withBom ? bom : QByteArray()) + (lf ? QByteArray(e.text).replace("\r\n", "\n") + "\n" : e.text + "\r\n");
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

        w->Text1->replaceSelection(QString()); // a change that leaves the text as it was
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

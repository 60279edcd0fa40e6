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
// Mostly line-break bytes and NULs among the rest, so that every pairing turns up often.
QByteArray RandomBytes(std::mt19937_64 &random)
{
    static const char interesting[] = {'\r', '\n', '\0', '<', '>', '&', ' ', 'a', '\x7f', '\xff', '\x80', '\x1a'};
    const int length = int(random() % 7 == 0 ? random() % 20000 : random() % 64);
    QByteArray bytes;
    for (int i = 0; i < length; ++i)
        bytes.append(random() % 2 ? interesting[random() % sizeof(interesting)] : char(random() % 256));
    if (random() % 3 == 0)
        bytes.append(random() % 2 ? "\r\n" : "\r\n\r\n");
    return bytes;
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
        const QByteArray text = Faults::DocumentTextOf(file);
        ASSERT_TRUE(Faults::WriteAll(path, file));
        OpenDocument(*program, path);
        frmNotePad *w = active();
        ASSERT_TRUE(w) << "input " << done << ": " << file.toHex().toStdString();
        ASSERT_EQ(w->Text1->bytes(), text) << "input " << done << ": " << file.toHex().toStdString();
        ASSERT_FALSE(program->documents.state(w->slot()).IsModified);

        w->Text1->replaceSelection(QString()); // a change that leaves the text as it was
        SaveDocument(*program);
        ASSERT_EQ(Faults::ReadAll(path), text + "\r\n") << "input " << done << ": " << file.toHex().toStdString();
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

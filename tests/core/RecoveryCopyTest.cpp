// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies as files: what goes in comes back, and anything that is not a whole copy is
// refused rather than half read.
#include "core/files/RecoveryCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(RecoveryCopy, EveryKindOfDocumentComesBack)
{
    const RecoveryCopy copies[] = {
        {QStringLiteral("/home/u/site/index.html"), TextFormat{}, "<p>typed</p>\r\nmore"},
        {QString(), TextFormat{}, "untitled text"},
        {QStringLiteral("/home/u/caf\u00e9 & co/a\nb.html"), TextFormat{Encoding::utf8(), LineBreakStyle::Lf, true},
         "R\xC3\xA9sum\xC3\xA9\r\n"},
        {QStringLiteral("/old.htm"), TextFormat{Encoding::windows1252(), LineBreakStyle::CrLf, false},
         QByteArray("\xC3\xA9\0\xE2\x82\xAC\r\n\r\n", 9)},
        {QStringLiteral("/ru.htm"), TextFormat{*Encoding::fromLabel("koi8-r"), LineBreakStyle::Lf, false},
         "\xD0\x9F\xD1\x80"},
        {QStringLiteral("/u16.htm"), TextFormat{*Encoding::fromLabel("utf-16le"), LineBreakStyle::CrLf, true}, "a"},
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
        {"unknown encoding", QByteArray(whole).replace("UTF-8", "x-no-such-set")},
        {"no length", QByteArray(whole).replace("length", "lenght")},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(DecodeRecoveryCopy(c.file).has_value()) << c.name;
}

namespace
{
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

// The copies a Tagsmith that is no longer running left are found in slot order, one that cannot be
// read is moved aside, and a running instance's copies (this process's own) are left alone.
TEST(RecoveryCopy, DeadInstancesCopiesAreFoundAndTheUnreadableMovedAside)
{
    QDir(Recovery::folder()).removeRecursively();
    qint64 dead = 4194303;
    while (QFileInfo::exists(QStringLiteral("/proc/%1").arg(dead)))
        --dead;
    WriteFile(Recovery::fileFor(dead, 3), EncodeRecoveryCopy({QStringLiteral("/b.html"), TextFormat{}, "three"}));
    WriteFile(Recovery::fileFor(dead, 1), EncodeRecoveryCopy({QString(), TextFormat{}, "one"}));
    WriteFile(Recovery::fileFor(dead, 2), "not a copy");
    const QString own = Recovery::fileFor(QCoreApplication::applicationPid(), 5);
    WriteFile(own, EncodeRecoveryCopy({QStringLiteral("/mine.html"), TextFormat{}, "mine"}));

    const Recovery::DeadCopies found = Recovery::DeadInstancesCopies();
    ASSERT_EQ(found.copies.size(), 2);
    EXPECT_EQ(found.copies[0].slot, 1);
    EXPECT_EQ(found.copies[0].copy.text, "one");
    EXPECT_EQ(found.copies[1].slot, 3);
    EXPECT_EQ(found.copies[1].copy.path, QStringLiteral("/b.html"));
    EXPECT_EQ(found.folders, QStringList{Recovery::instanceFolder(dead)});
    EXPECT_FALSE(QFileInfo::exists(Recovery::fileFor(dead, 2)));
    EXPECT_EQ(QDir(Recovery::unreadableFolder()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(QFileInfo::exists(own));
}

// Copies written while legacy documents were held as ISO-8859-1 hold the file's bytes, one a
// character: they come back as windows-1252 text that saving turns into the very same bytes.
TEST(RecoveryCopy, EarlierEightBitCopiesComeBackByteForByte)
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            bytes.append(char(b));
    const QByteArray file = "Tagsmith recovery copy 1\npath: /old.htm\nencoding: ISO-8859-1\nline breaks: CR LF\n"
                            "byte-order mark: no\nlength: " +
                            QByteArray::number(bytes.size()) + "\n\n" + bytes;
    const auto copy = DecodeRecoveryCopy(file);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->format, (TextFormat{Encoding::windows1252(), LineBreakStyle::CrLf, false}));
    EXPECT_EQ(QString::fromUtf8(copy->text).at(0x80 - 2), QChar(0x20AC));
    EXPECT_EQ(WriteDocumentText(copy->text, copy->format), bytes + "\r\n");
}

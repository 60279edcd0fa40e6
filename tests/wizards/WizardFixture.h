// A fresh program with one opened document and no preview, for the markup tests; the tag case is
// set per test. Texts are written as pictures: "^" marks the caret, "«" and "»" a selection.
#pragma once

#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"

// Failures show texts as text, line ends included.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

struct Picture {
    QString text;
    int start = 0;
    int length = 0;
};

inline Picture ReadPicture(const QString &picture)
{
    Picture p;
    p.text = picture;
    if (const int caret = int(p.text.indexOf(QLatin1Char('^'))); caret >= 0) {
        p.start = caret;
        p.text.remove(caret, 1);
    } else {
        p.start = int(p.text.indexOf(QChar(0xAB)));
        p.text.remove(p.start, 1);
        p.length = int(p.text.indexOf(QChar(0xBB))) - p.start;
        p.text.remove(p.start + p.length, 1);
    }
    return p;
}

class MarkupFixture : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        store->StoreSetting(Key::Settings, Key::SplitScreen, QStringLiteral("0"));
        path = writeFile(QStringLiteral("page.htm"), QByteArray());
        mainWindow();
        OpenDocument(*program, path);
        ASSERT_NE(active(), nullptr);
        box = active()->Text1;
    }
    void setLowercase(bool lower) { store->StoreSetting(Key::Settings, Key::Lowercase, BoolText(lower)); }
    // Puts the picture's text, caret and selection into the document's text box.
    void setBox(const QString &picture)
    {
        const Picture p = ReadPicture(picture);
        box->setAllBytes(p.text.toLatin1());
        box->setSelStart(p.start);
        box->setSelLength(p.length);
    }
    // The box as a picture, so a failure shows text and caret together.
    QString boxPicture() const
    {
        QString text = box->allText();
        const int start = box->selStart(), length = box->selLength();
        if (length == 0)
            return text.insert(start, QLatin1Char('^'));
        return text.insert(start + length, QChar(0xBB)).insert(start, QChar(0xAB));
    }

    QString path;
    TextBox *box = nullptr;
};

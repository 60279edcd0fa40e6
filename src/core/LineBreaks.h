// SPDX-License-Identifier: GPL-3.0-or-later
// The text rules of documents: one byte per character (ISO-8859-1, so every byte value reads and
// writes back unchanged), line breaks CR LF inside the program, one CR LF added on writing and
// dropped on reading. Characters the 8-bit set cannot hold become HTML character references.
#pragma once

#include <QByteArray>
#include <QString>

namespace LineBreaks
{
// Every CR LF pair stays; every other CR and every other LF becomes CR LF. One linear pass.
QByteArray Normalize(const QByteArray &bytes);
QString Normalize(const QString &text);
// A file's bytes as a document's text: one trailing CR LF dropped, then the line breaks made CR LF.
QByteArray FromFile(const QByteArray &fileBytes);
// A document's text as the bytes of its file: the text and one CR LF.
QByteArray ToFile(const QByteArray &documentBytes);
} // namespace LineBreaks

namespace EightBit
{
// Characters above U+00FF as numeric character references ("€" gives "&#8364;").
QString Encode(const QString &text);
// Text that enters a text box from outside (paste, drop, dialogs): 8-bit and CR LF.
QString ForTextBox(const QString &text);
QByteArray ToBytes(const QString &eightBitText);
QString FromBytes(const QByteArray &bytes);
} // namespace EightBit

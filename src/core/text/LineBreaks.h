// SPDX-License-Identifier: GPL-3.0-or-later
// The line-break rules of documents: CR LF inside the program, one line break added on writing and
// dropped on reading. Which encoding and line-break style a file has is TextFormat's.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace LineBreaks
{
// Every CR LF pair stays; every other CR and every other LF becomes CR LF. One linear pass.
QByteArray Normalize(const QByteArray &bytes);
QString Normalize(const QString &text);
// A file's bytes as a document's text: one trailing line break dropped (CR LF, or the file's own
// style), then the line breaks made CR LF.
QByteArray FromFile(const QByteArray &fileBytes, const char *trailingBreak = "\r\n");
// A document's text as the bytes of its file: the text and one CR LF.
QByteArray ToFile(const QByteArray &documentBytes);
// Where the lines longer than the limit start, in bytes; a line's length leaves its line break out
// (CR, LF and CR LF alike).
QList<qsizetype> LinesLongerThan(QByteArrayView text, qsizetype limit);
} // namespace LineBreaks

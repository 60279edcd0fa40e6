// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of the preview as the document's lines: the header line goes, and lines an include put in
// name the included file and their line there.
#include "core/SourceLines.h"

#include <gtest/gtest.h>

TEST(SourceLines, PreviewFileLinesLoseTheHeader)
{
    EXPECT_EQ(PreviewFileLine(5), (SourceLine{QString(), 4}));
}

TEST(SourceLines, ProcessedLinesComeFromTheDocumentOrTheIncludedFile)
{
    const QByteArray before = "<!--header-->\r\n<p>1</p>\r\n";
    const QByteArray directive = "<!--#include file=\"inc.html\" -->";
    const QByteArray after = "\r\n<p>3</p>\r\n<script>x()</script>\r\n";
    const QByteArray top = before + directive + after;
    const QByteArray included = "<div>a</div>\r\n<div>b</div>";
    const QByteArray output = before + included + after;
    const QString page = QStringLiteral("/site/page.shtml"), inc = QStringLiteral("/site/inc.html");
    const QList<ServerPageSegment> segments{
        {0, before.size(), page, 0, true},
        {before.size(), included.size(), inc, 0, true},
        {before.size() + included.size(), after.size(), page, before.size() + directive.size(), true}};
    auto read = [&](const QString &path) { return path == inc ? included : QByteArray(); };
    const QList<std::pair<int, SourceLine>> cases{{2, {QString(), 1}}, // <p>1</p>
                                                  {3, {inc, 1}},       // <div>a</div>
                                                  {4, {inc, 2}}, // <div>b</div>, then the rest of the directive's line
                                                  {5, {QString(), 3}},  // <p>3</p>
                                                  {6, {QString(), 4}}}; // the script
    for (const auto &[line, expected] : cases)
        EXPECT_EQ(ProcessedLine(output, segments, line, page, top, read), expected) << line;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The Applet dialog's applet element as plain values in, text out, in both tag cases.
#include "core/generate/AppletMarkup.h"
#include "core/html/TagCase.h"

#include <gtest/gtest.h>

namespace
{
// Checks the text AppletLine builds from a tag case and an AppletChoice. One table holds the
// inputs with the complete line expected for them, and a single test walks it. The comparison is
// exact, so attribute order, quotes and the message between the tags count as well as the values.
struct AppletCase {
    const char *name;
    bool lowercase;
    // Members a row leaves out at the end are default-initialised, so {"Clock.class"} alone also
    // shows the defaults, 200 by 200.
    AppletChoice choice; // source, codebase, archive, message, width, height, hspace, vspace, align
    const char *line;
};
// Numbers are written without leading zeros: "0240" becomes 240 and "00" becomes 0. An emptied
// width falls back to 200, while "0" stays 0. An empty hspace or vspace drops its attribute, but
// "00" keeps it.
const AppletCase AppletCases[] = {
    {"defaults", true, {"Clock.class"}, "<applet code=\"Clock.class\" width=\"200\" height=\"200\"></applet>"},
    {"defaults upper", false, {"Clock.class"}, "<APPLET CODE=\"Clock.class\" WIDTH=\"200\" HEIGHT=\"200\"></APPLET>"},
    {"everything upper",
     false,
     {"Clock.class", "classes", "clock.jar", "No Java", "320", "0240", "5", "10", "middle"},
     "<APPLET CODE=\"Clock.class\" CODEBASE=\"classes\" ARCHIVE=\"clock.jar\" ALIGN=\"middle\" WIDTH=\"320\" "
     "HEIGHT=\"240\" HSPACE=\"5\" VSPACE=\"10\">No Java</APPLET>"},
    {"everything",
     true,
     {"Clock.class", "classes", "clock.jar", "No Java", "320", "0240", "5", "10", "absmiddle"},
     "<applet code=\"Clock.class\" codebase=\"classes\" archive=\"clock.jar\" align=\"absmiddle\" width=\"320\" "
     "height=\"240\" hspace=\"5\" vspace=\"10\">No Java</applet>"},
    {"width emptied, width 0",
     true,
     {"A.class", "", "", "", "", "0"},
     "<applet code=\"A.class\" width=\"200\" height=\"0\"></applet>"},
    {"spacing 00, other spacing empty",
     true,
     {"A.class", "", "", "", "200", "200", "00", ""},
     "<applet code=\"A.class\" width=\"200\" height=\"200\" hspace=\"0\"></applet>"},
    {"only vspace",
     false,
     {"A.class", "", "", "", "200", "200", "", "3"},
     "<APPLET CODE=\"A.class\" WIDTH=\"200\" HEIGHT=\"200\" VSPACE=\"3\"></APPLET>"},
    {"values keep their case, markup in message",
     false,
     {"My.Class", "Http://Host/Lib", "Lib.JAR", "<b>No</b> Java", "200", "200", "", "", "texttop"},
     "<APPLET CODE=\"My.Class\" CODEBASE=\"Http://Host/Lib\" ARCHIVE=\"Lib.JAR\" ALIGN=\"texttop\" WIDTH=\"200\" "
     "HEIGHT=\"200\"><b>No</b> Java</APPLET>"},
};

TEST(AppletMarkup, AppletLine)
{
    for (const AppletCase &c : AppletCases) {
        // The row's name is printed on a mismatch, and the loop goes on to the remaining rows.
        EXPECT_EQ(AppletLine(c.lowercase ? TagCase::Lower : TagCase::Upper, c.choice), QLatin1String(c.line)) << c.name;
    }
}
} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The Sound dialog's embed line as plain values in, text out, in both tag cases.
#include "core/generate/SoundMarkup.h"
#include "core/html/TagCase.h"

#include <gtest/gtest.h>

namespace
{
struct SoundCase {
    const char *name;
    bool lowercase;
    // In order: the file name, the loop count as typed, whether it plays forever, and whether it
    // starts by itself.
    SoundChoice choice;
    const char *line;
};
// The typed count is written as a number, so 07 becomes 7 and an empty box 0; playing forever
// writes infinite whatever the box holds. The tag case changes the tag and attribute names only:
// the file name, infinite, true and false stay as they are.
const SoundCase SoundCases[] = {
    {"defaults", true, {"ding.wav", "1", false, false}, "<embed src=\"ding.wav\" loop=\"1\" autostart=\"false\">"},
    {"defaults upper",
     false,
     {"ding.wav", "1", false, false},
     "<EMBED SRC=\"ding.wav\" LOOP=\"1\" AUTOSTART=\"false\">"},
    {"forever autostart",
     true,
     {"ding.wav", "1", true, true},
     "<embed src=\"ding.wav\" loop=\"infinite\" autostart=\"true\">"},
    {"forever autostart upper",
     false,
     {"ding.wav", "1", true, true},
     "<EMBED SRC=\"ding.wav\" LOOP=\"infinite\" AUTOSTART=\"true\">"},
    {"spaces-only name", true, {"   ", "1", false, false}, "<embed src=\"   \" loop=\"1\" autostart=\"false\">"},
    {"empty loop box", true, {"ding.wav", "", false, false}, "<embed src=\"ding.wav\" loop=\"0\" autostart=\"false\">"},
    {"leading zero, name keeps case",
     false,
     {"Ding.Wav", "07", false, true},
     "<EMBED SRC=\"Ding.Wav\" LOOP=\"7\" AUTOSTART=\"true\">"},
    {"forever ignores the count",
     true,
     {"a.mid", "", true, false},
     "<embed src=\"a.mid\" loop=\"infinite\" autostart=\"false\">"},
};

TEST(SoundMarkup, EmbedLine)
{
    for (const SoundCase &c : SoundCases) {
        // The case's name goes into the failure message, since all cases share this one line.
        EXPECT_EQ(EmbedLine(c.lowercase ? TagCase::Lower : TagCase::Upper, c.choice), QLatin1String(c.line)) << c.name;
    }
}
} // namespace

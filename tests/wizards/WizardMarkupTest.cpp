// The Sound and Applet dialogs' markup as plain values in, text out, in both tag cases, and the
// reading of their number boxes.
#include "WizardFixture.h"

#include "markup/AppletMarkup.h"
#include "markup/NumberBox.h"
#include "markup/SoundMarkup.h"

namespace
{
// What is typed into a number box, and the text that must be read from it.
struct NumberCase {
    const char *box;
    const char *value;
};
// Reading stops at the first character that is not a digit, so "12a" gives "12". Where no digit
// leads, as in "", "abc" and "-5", the result is "0", and zeros in front are dropped unless the
// number is zero itself.
const NumberCase NumberCases[] = {
    {"", "0"}, {"0", "0"}, {"00", "0"}, {"0240", "240"}, {"320", "320"}, {"12a", "12"}, {"abc", "0"}, {"-5", "0"},
};

// The expectation does not stop the loop, so one run reports each failing row, with the box text
// to tell them apart.
TEST(NumberBoxText, ReadsTheLeadingNumberWithoutLeadingZeros)
{
    for (const NumberCase &c : NumberCases)
        EXPECT_EQ(NumberBoxText(QLatin1String(c.box)), QLatin1String(c.value)) << "box: " << c.box;
}

// Builds on ProgramFixture directly, because the markup functions need only the settings store and
// no opened document or text box.
class WizardMarkup : public ProgramFixture
{
protected:
    // The markup functions are handed the store, not the case, so the setting must be written
    // before they are called.
    void setLowercase(bool lower) { store->StoreSetting(Key::Settings, Key::Lowercase, BoolText(lower)); }
};

// The choice is filled by position: file name, loop count, forever, autostart. Swapping the two
// flags would still compile.
struct SoundCase {
    const char *name;
    bool lowercase;
    SoundChoice choice;
    const char *line;
};
// The setting changes the case of tag and attribute names only; values such as "false", "infinite"
// and the file name stay as they are. The loop count is read like a number box, so "07" gives "7"
// and an empty box "0", unless forever is set, which writes "infinite" whatever the box holds.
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

TEST_F(WizardMarkup, SoundEmbedLine)
{
    for (const SoundCase &c : SoundCases) {
        // Set anew for each row, since the rows mix both cases and the setting would otherwise
        // carry over from the row before.
        setLowercase(c.lowercase);
        EXPECT_EQ(EmbedLine(*store, c.choice), QLatin1String(c.line)) << c.name;
    }
}

struct AppletCase {
    const char *name;
    bool lowercase;
    // Members left out at the end keep their defaults, which is how the rows naming only a source
    // come to a width and height of 200.
    AppletChoice choice; // source, codebase, archive, message, width, height, hspace, vspace, align
    const char *line;
};
// Width and height are written in each row: an emptied width falls back to 200, while a typed "0"
// stays 0. The spacings are written only when their box holds something, so "00" gives hspace="0"
// and an empty box no attribute. Empty codebase and archive are left out as well. The message goes
// between the tags unescaped, and its own markup keeps its case. Align is given last in a row but
// comes before width in the markup.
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

TEST_F(WizardMarkup, AppletLine)
{
    for (const AppletCase &c : AppletCases) {
        setLowercase(c.lowercase);
        // The whole line is compared, so the order of the attributes counts as much as their
        // values.
        EXPECT_EQ(AppletLine(*store, c.choice), QLatin1String(c.line)) << c.name;
    }
}
} // namespace

/*
 * Fills an editable colour box and turns its state into the text for an attribute. The item list
 * and the contribution rule are free functions that need no widget; the box calls them with its
 * own first item, index and text. Choosing the last item runs the modal picker, whose colour goes
 * into the edit field and is then read like typed text.
 */
#include "markup/ColourList.h"

#include "app/Program.h"
#include "markup/frmColor.h"

namespace
{
const QString Custom = QStringLiteral("Custom");
const QString DefaultSuffix = QStringLiteral(" (Default)");
} // namespace

const QStringList &BaseColourNames()
{
    static const QStringList names = {"Black", "White",   "Blue", "Red",    "Green",  "Yellow", "Purple", "Gray",
                                      "Aqua",  "Magenta", "Teal", "Maroon", "Silver", "Olive",  "Lime",   "Navy"};
    return names;
}

QStringList ColourListItems(const QString &firstItem)
{
    QStringList items{firstItem};
    for (const QString &name : BaseColourNames())
        if (firstItem != name + DefaultSuffix)
            items.append(name);
    items.append(Custom);
    return items;
}

std::optional<QString> ColourContribution(int currentIndex, const QString &firstItem, const QString &text)
{
    // Both tests are needed: typing over the first item can leave the index at 0, and "#FF8000"
    // typed there must still give "#ff8000".
    if (currentIndex == 0 && text == firstItem)
        return std::nullopt;
    return text.toLower();
}

ColourList::ColourList(Program &program, int index, const QString &firstItem, const QString &prefix, QWidget *parent)
    : QComboBox(parent), m_program(program), m_prefix(prefix)
{
    setObjectName(QStringLiteral("cbocolor(%1)").arg(index));
    setEditable(true);
    // Enter must not append typed text as an item, because onActivated knows "Custom" by its being
    // last.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // typed text stays as typed
    addItems(ColourListItems(firstItem));
    setCurrentIndex(0);
    connect(this, &QComboBox::activated, this, &ColourList::onActivated);
}

std::optional<QString> ColourList::contribution() const
{
    return ColourContribution(currentIndex(), itemText(0), currentText());
}

void ColourList::onActivated(int item)
{
    if (item != count() - 1)
        return;
    // The picker starts from the colour accepted last anywhere, and Cancel hands that one back.
    frmColor picker(m_program, window());
    picker.exec();
    if (!m_program.ChosenColor.isEmpty())
        setEditText(m_program.ChosenColor);
}

QString ColourTip()
{
    return QStringLiteral("TIP: If you know the custom color you wish to use, simply type it in.  To search for a "
                          "color, click on \"Custom\" at the bottom of the drop-down box.");
}

// The colour choice lists of the Table and New Page dialogs: an editable list with a first item
// that leaves the attribute out, the colour names, and "Custom", which opens the colour picker
// and takes its ChosenColor. Each dialog places the contribution in its own markup.
#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <optional>

struct Program;

// The sixteen colour names in the lists' base order.
const QStringList &BaseColourNames();
// The items of a list with this first item: "(Default)" gives all sixteen names; "White (Default)"
// gives the other fifteen. "Custom" always comes last.
QStringList ColourListItems(const QString &firstItem);
// What a list in this state adds: nothing while its first item is selected, else its text in
// lower case whatever the tag case.
std::optional<QString> ColourContribution(int currentIndex, const QString &firstItem, const QString &text);

// One colour choice list, cbocolor(index) as a Qt object, carrying its attribute prefix.
class ColourList : public QComboBox
{
    Q_OBJECT
public:
    ColourList(Program &program, int index, const QString &firstItem, const QString &prefix, QWidget *parent);

    QString prefix() const { return m_prefix; } // " BGCOLOR=\"", passed through the tag case
    std::optional<QString> contribution() const;

private:
    void onActivated(int item);

    Program &m_program;
    QString m_prefix;
};

// The tip that stands beside the lists.
QString ColourTip();

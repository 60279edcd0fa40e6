// SPDX-License-Identifier: GPL-3.0-or-later
// The colour choice lists of the Table and New Page dialogs: an editable list with a first item
// that leaves the attribute out, the colour names, and "Custom", which opens the colour picker
// and takes its ChosenColor. Each dialog places the contribution in its own markup.
#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <optional>

struct Program;

// One colour choice list, cbocolor(index) as a Qt object, carrying its attribute prefix.
class ColourList : public QComboBox
{
    Q_OBJECT
public:
    ColourList(Program &program, int index, const QString &firstItem, const QString &prefix, QWidget *parent);

    QString prefix() const { return m_prefix; } // " BGCOLOR=\"", passed through the tag case
    std::optional<QString> contribution() const;

protected:
    // The wheel and the arrow keys step through the items; passing over "Custom" opens nothing.
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onActivated(int item);

    Program &m_program;
    QString m_prefix;
    bool m_stepping = false; // a wheel turn or an arrow key is choosing the item
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/ColourList.h"

#include "core/generate/ColourRules.h"
#include "editor/Program.h"
#include "insert/frmColor.h"

#include <QScopedValueRollback>

ColourList::ColourList(Program &program, int index, const QString &firstItem, const QString &prefix, QWidget *parent)
    : QComboBox(parent), m_program(program), m_prefix(prefix)
{
    setObjectName(QStringLiteral("cbocolor(%1)").arg(index));
    setEditable(true);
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

void ColourList::wheelEvent(QWheelEvent *event)
{
    const QScopedValueRollback stepping(m_stepping, true);
    QComboBox::wheelEvent(event);
}

void ColourList::keyPressEvent(QKeyEvent *event)
{
    const QScopedValueRollback stepping(m_stepping, true);
    QComboBox::keyPressEvent(event);
}

void ColourList::onActivated(int item)
{
    // "Custom" opens the picker when it is clicked (or chosen in the open list), not when a step
    // passes over it on the way to another item.
    if (item != count() - 1 || m_stepping)
        return;
    // The picker starts from the colour accepted last anywhere, and Cancel hands that one back.
    frmColor picker(m_program, window());
    picker.exec();
    if (!m_program.ChosenColor.isEmpty())
        setEditText(m_program.ChosenColor);
}

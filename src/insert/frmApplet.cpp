// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/frmApplet.h"

#include "core/generate/AppletMarkup.h"
#include "core/state/SettingsStore.h"
#include "editor/Program.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Collects an applet's attributes in a form and hands them on as text for one piece of markup. The
// constructor makes the boxes with helpers from InsertDialog, arranges them beside OK and Cancel
// buttons that it finds already made, and ends with finish. No values are kept apart from the
// controls, so markup reads their text at the moment it is called and returns no value while the
// source is missing.
frmApplet::frmApplet(Program &program, QWidget *parent)
    : InsertDialog(program, "frmApplet", QStringLiteral("Insert Java Applet"), parent)
{
    auto *general = new QGroupBox(QStringLiteral("General"), this);
    auto *generalGrid = new QGridLayout(general);
    txtsource = addBox(generalGrid, 0, 0, QStringLiteral("Applet Source"), "txtsource");
    txtcodebase = addBox(generalGrid, 1, 0, QStringLiteral("Applet Base URL"), "txtcodebase");
    txtArchive = addBox(generalGrid, 2, 0, QStringLiteral("Archive Name"), "txtArchive");
    txtmessage = addBox(generalGrid, 3, 0, QStringLiteral("Message for browsers without Java support"), "txtmessage");

    auto *sizes = new QGroupBox(QStringLiteral("Dimensions and Alignment"), this);
    auto *sizeGrid = new QGridLayout(sizes);
    // A freshly made AppletChoice supplies the starting width, height and alignment, so the dialog
    // holds no defaults of its own. The two spacing boxes get no starting text here.
    const AppletChoice defaults;
    txtwidth = addNumberBox(sizeGrid, 0, 0, QStringLiteral("Width"), "txtwidth", 4, true);
    txtwidth->setText(defaults.width);
    txtheight = addNumberBox(sizeGrid, 1, 0, QStringLiteral("Height"), "txtheight", 4, true);
    txtheight->setText(defaults.height);
    txthspace = addNumberBox(sizeGrid, 0, 2, QStringLiteral("Horizontal Spacing"), "txthspace", 2, true);
    txtvspace = addNumberBox(sizeGrid, 1, 2, QStringLiteral("Vertical Spacing"), "txtvspace", 2, true);
    cboalign = new QComboBox(this);
    cboalign->setObjectName(QStringLiteral("cboalign"));
    cboalign->addItems(AppletAlignments());
    // Has to follow addItems: a list that cannot be edited ignores a text that is not among its
    // items.
    cboalign->setCurrentText(defaults.align);
    sizeGrid->addWidget(new QLabel(QStringLiteral("Alignment"), this), 2, 0);
    sizeGrid->addWidget(cboalign, 2, 1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto *lower = new QHBoxLayout;
    lower->addWidget(sizes);
    lower->addLayout(buttons);
    auto *column = new QVBoxLayout(this);
    column->addWidget(general);
    column->addLayout(lower);

    // Down the left column of the sizes (Width, Height, Alignment), then the right one.
    SetFocusOrder({txtsource, txtcodebase, txtArchive, txtmessage, txtwidth, txtheight, cboalign, txthspace, txtvspace,
                   cmdOK, cmdCancel});

    finish(txtsource);
}

std::optional<QString> frmApplet::markup()
{
    if (txtsource->text().isEmpty()) {
        warn(QStringLiteral("No applet source specified!"));
        txtsource->setFocus();
        return std::nullopt;
    }
    // The nine values are matched by position and are all text, so two of them swapped here would
    // still compile and end up in the wrong attributes.
    return AppletLine(m_program.settings.tagCase(),
                      {txtsource->text(), txtcodebase->text(), txtArchive->text(), txtmessage->text(), txtwidth->text(),
                       txtheight->text(), txthspace->text(), txtvspace->text(), cboalign->currentText()});
}

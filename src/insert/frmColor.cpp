// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/frmColor.h"

#include "core/files/FileKinds.h"
#include "core/generate/ColourRules.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"
#include "insert/Insertion.h"
#include "insert/LineBoxRules.h"
#include "platform/Prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

// Keeps three views of one colour in step: the hex box, the scroll bars with their labels, and the
// swatch. Six digits in the box are split into pairs that move the bars, and a moved bar rewrites
// the box; two flags keep one handler's writes from setting off the other. ChosenColor is both the
// starting colour, read once while the dialog is built, and the result, written by OK. InsertColor
// therefore clears it first and looks at it again after the dialog has closed.
frmColor::frmColor(Program &program, QWidget *parent) : FixedDialog(parent), m_program(program)
{
    setObjectName(QStringLiteral("frmColor"));
    setWindowTitle(QStringLiteral("Select Color"));

    auto *menuBar = new QMenuBar(this);
    mnuColors = menuBar->addMenu(QStringLiteral("&Colors"));
    mnuColors->setObjectName(QStringLiteral("mnuColors"));
    for (const NamedColour &colour : NamedColours()) {
        QAction *item = mnuColors->addAction(colour.caption);
        item->setObjectName(QLatin1String(colour.control));
        const QString hex = colour.hex;
        connect(item, &QAction::triggered, this, [this, hex] { SetHexColor(hex); });
    }

    picColor = new QLabel(this);
    picColor->setObjectName(QStringLiteral("picColor"));
    picColor->setAutoFillBackground(true);
    picColor->setFrameShape(QFrame::Box);
    picColor->setFixedSize(96, 64);
    // Being disabled, the swatch is drawn from the palette's Disabled group, which paintSwatch has
    // to fill as well.
    picColor->setEnabled(false);

    txtHex = new QLineEdit(QStringLiteral("000000"), this);
    txtHex->setObjectName(QStringLiteral("txtHex"));
    txtHex->setMaxLength(6);
    txtHex->setFixedWidth(96);
    // The rule covers typing alone, so onHexChanged still has to cope with six characters that are
    // not hex digits.
    AcceptTypedOnly(txtHex, IsHexDigit);
    SelectAllOnFocus(txtHex);
    connect(txtHex, &QLineEdit::textChanged, this, &frmColor::onHexChanged);

    auto *rows = new QGridLayout;
    const char *captions[] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        auto *caption = new QLabel(QLatin1String(captions[i]), this);
        caption->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        lblRGB[i] = new QLabel(QStringLiteral("0"), this);
        lblRGB[i]->setObjectName(QStringLiteral("lblRGB(%1)").arg(i));
        lblRGB[i]->setMinimumWidth(30);
        hsbRGB[i] = new QScrollBar(Qt::Horizontal, this);
        hsbRGB[i]->setObjectName(QStringLiteral("hsbRGB(%1)").arg(i));
        hsbRGB[i]->setRange(0, 255);
        hsbRGB[i]->setSingleStep(1);
        hsbRGB[i]->setPageStep(10);
        hsbRGB[i]->setMinimumWidth(200);
        connect(hsbRGB[i], &QScrollBar::valueChanged, this, [this, i] { onScroll(i); });
        rows->addWidget(caption, i, 0);
        rows->addWidget(lblRGB[i], i, 1);
        rows->addWidget(hsbRGB[i], i, 2);
    }

    QPushButton *cmdOK = makeButton(this, "cmdOK", QStringLiteral("OK"));
    QPushButton *cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("Cancel"));
    // Neither button answers Enter: neither is the default.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // The text is handed out at whatever length it has; InsertColor drops a result that is not
        // six characters long.
        m_program.ChosenColor = txtHex->text();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->setMenuBar(menuBar);
    grid->addWidget(picColor, 0, 0);
    grid->addLayout(rows, 0, 1);
    grid->addWidget(txtHex, 1, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 1, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // The labels read 0, 0, 0 at this point, which paints the black that matches the box's
    // starting "000000".
    paintSwatch();

    // Load.
    HexUpdatesEnabled = true;
    ScrollUpdatesEnabled = true;
    // Setting the text runs onHexChanged, which moves the bars, and that works only because
    // HexUpdatesEnabled was switched on above. A ChosenColor of another length, an empty one
    // included, leaves the picker at black.
    if (m_program.ChosenColor.size() == 6)
        txtHex->setText(m_program.ChosenColor);
    txtHex->setFocus();
    adjustSize();
    CentreOnScreen(this);
}

// Goes through the hex box alone: the changed text makes onHexChanged set bars, labels and swatch.
// The text is left selected, so typing replaces it.
void frmColor::SetHexColor(const QString &hex)
{
    txtHex->setText(hex);
    txtHex->setFocus();
    txtHex->selectAll();
}

// Takes the colour from the labels and not from the bars, so callers must update the labels first.
void frmColor::paintSwatch()
{
    QPalette palette = picColor->palette();
    const QColor colour(lblRGB[0]->text().toInt(), lblRGB[1]->text().toInt(), lblRGB[2]->text().toInt());
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Window, colour);
    picColor->setPalette(palette);
}

void frmColor::onScroll(int index)
{
    if (!ScrollUpdatesEnabled)
        return;
    lblRGB[index]->setText(QString::number(hsbRGB[index]->value()));
    paintSwatch();
    // Without this the new text would run onHexChanged, which would set the bars again and select
    // the box's text during a drag.
    HexUpdatesEnabled = false;
    txtHex->setText(HexColour(hsbRGB[0]->value(), hsbRGB[1]->value(), hsbRGB[2]->value()));
    HexUpdatesEnabled = true;
}

// Does nothing until six characters are there, so a half-typed colour leaves the bars alone.
// "FF8000" is cut at positions 0, 2 and 4 into FF, 80 and 00, which put the bars at 255, 128 and
// 0.
void frmColor::onHexChanged()
{
    const QString hex = txtHex->text();
    if (hex.size() != 6 || !HexUpdatesEnabled)
        return;
    // Otherwise the first bar to move would make onScroll rewrite the box from a half-set colour:
    // going from black to "FF8000", red alone would give the digits for 255, 0, 0.
    ScrollUpdatesEnabled = false;
    for (int i = 0; i < 3; ++i) {
        const int value = HexPairValue(hex.mid(2 * i, 2));
        if (value < 0) {
            // Bars set before the bad pair keep their values; labels and swatch keep the old colour.
            m_program.prompter.message(QStringLiteral("Invalid input!"), Buttons::OK, Icon::Exclamation);
            // Clearing changes the text and so enters this handler again, where the length test
            // ends it at once.
            txtHex->clear();
            txtHex->setFocus();
            // This early way out has to switch the flag back on too, or the bars would stop having
            // an effect.
            ScrollUpdatesEnabled = true;
            return;
        }
        hsbRGB[i]->setValue(value);
    }
    for (int i = 0; i < 3; ++i)
        lblRGB[i]->setText(QString::number(hsbRGB[i]->value()));
    // The box is rewritten in the form HexColour gives, which may differ from what was typed; the
    // flag keeps that change from starting the handler again.
    HexUpdatesEnabled = false;
    txtHex->setText(HexColour(hsbRGB[0]->value(), hsbRGB[1]->value(), hsbRGB[2]->value()));
    txtHex->setSelection(0, 6);
    HexUpdatesEnabled = true;
    ScrollUpdatesEnabled = true;
    paintSwatch();
}

void InsertColor(Program &program)
{
    // Makes the picker start at black, and leaves an empty result after Cancel, which the length
    // test below turns into no insertion.
    program.ChosenColor.clear();
    // The colour goes into the document the picker was opened on, whichever window is active by
    // then; nowhere once it has closed.
    const QPointer<frmNotePad> document = program.activeEditor();
    frmColor dialog(program, DialogParent(program));
    dialog.exec();
    if (program.ChosenColor.size() != 6 || !document)
        return;
    TextBox *box = document->Text1;
    // CSS ignores the digits alone: where it reads them they go with "#". The context is read from
    // a bounded stretch before the caret, never the whole page.
    const int caret = box->toByte(box->selStart());
    // Near the start of the text the subtraction goes below zero and qMax brings it back to 0. The
    // view does not own its bytes, so it is used up by ColourAtCaret before InsertAtCaret changes
    // the text.
    const QByteArrayView before = box->bytesIn(qMax<qsizetype>(0, caret - ColourContextReach), caret);
    const bool styleSheet = IsStyleSheetFile(document->caption());
    InsertAtCaret(box, ColourAtCaret(program.ChosenColor, before, styleSheet));
}

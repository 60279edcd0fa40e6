// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/frmPgProp.h"

#include "core/generate/ColourRules.h"
#include "core/generate/NumberBox.h"
#include "core/generate/PageMarkup.h"
#include "core/state/SettingsStore.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"
#include "insert/ColourList.h"
#include "insert/Insertion.h"
#include "insert/LineBoxRules.h"
#include "platform/CommonDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Gathers the settings of a new page and, on OK, writes the markup made from them over the
// document's text. The constructor has three builders make the groups, then applies the sound
// rules once by hand; the builders must come first, because those rules use the controls they
// create. While the dialog is open, the sound name and the Forever tick decide which loop controls
// are enabled. On OK, insert has values pack the controls into a PageValues and passes that to
// PageMarkup.
QLineEdit *Edit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}
} // namespace

frmPgProp::frmPgProp(Program &program, frmNotePad *document, QWidget *parent)
    : FixedDialog(parent), m_program(program), m_document(document)
{
    setObjectName(QStringLiteral("frmPgProp"));
    setWindowTitle(QStringLiteral("New Page"));
    // Read once, so both Browse buttons and the links they produce keep to the same folder while
    // the dialog is open.
    m_folder = program.settings.defaultDirectory();

    // Made in the order Tab walks them.
    QWidget *general = makeGeneral();
    QWidget *colours = makeColours();
    QWidget *sound = makeSound();
    QPushButton *cmdOK = makeButton(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    QPushButton *cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *column = new QVBoxLayout(this);
    column->addWidget(general);
    column->addWidget(colours);
    column->addWidget(sound);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmPgProp::insert);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The empty sound box has sent no change signal yet, so the loop controls are brought into
    // their disabled state here.
    onSoundChanged();
    txtTitle->setFocus();
    adjustSize();
    CentreOnScreen(this);
}

// Opens nothing itself but connects the button to do so. The lambda holds its own copies of
// caption and filter but bare pointers for target and last, so what these point to must last as
// long as the connection; the callers pass a box of the dialog and one of its path members.
void frmPgProp::browse(QPushButton *button, QLineEdit *target, const QString &caption, const QString &filter,
                       QString *last)
{
    // The chosen file's address reaches its box, relative to the default folder, where an untitled
    // page's addresses are resolved.
    connect(button, &QPushButton::clicked, this, [=, this] {
        const FileDialogRequest request{caption, filter, m_folder, QString()};
        target->setText(BrowseLink(m_program.prompter, request, *last, m_folder));
    });
}

QWidget *frmPgProp::makeGeneral()
{
    auto *general = new QGroupBox(QStringLiteral("General"), this);
    auto *generalGrid = new QGridLayout(general);
    txtTitle = Edit("txtTitle", general);
    txtbgimage = Edit("txtbgimage", general);
    QPushButton *cmdBrowse = makeButton(general, "cmdBrowse", QStringLiteral("&Browse..."));
    generalGrid->addWidget(new QLabel(QStringLiteral("Page Title"), general), 0, 0);
    generalGrid->addWidget(txtTitle, 0, 1, 1, 2);
    generalGrid->addWidget(new QLabel(QStringLiteral("Background Image"), general), 1, 0);
    generalGrid->addWidget(txtbgimage, 1, 1);
    generalGrid->addWidget(cmdBrowse, 1, 2);
    browse(cmdBrowse, txtbgimage, QStringLiteral("Background Image"), ImageFileFilter(), &m_imagePath);
    return general;
}

// The three arrays run in parallel: index 1 is "Text Color", "Black (Default)" and the TEXT
// prefix. Lists are appended in that order, so cbocolor[i] belongs to row i and values hands the
// colours on in the same order. A further colour needs an entry in all three arrays, a higher loop
// bound and a taller span for the tip.
QWidget *frmPgProp::makeColours()
{
    auto *colours = new QGroupBox(QStringLiteral("Colors"), this);
    auto *colourGrid = new QGridLayout(colours);
    const char *labels[] = {"Background Color", "Text Color", "Hyperlink Color", "Visited Link Color",
                            "Active Link Color"};
    const char *firsts[] = {"White (Default)", "Black (Default)", "Blue (Default)", "Purple (Default)",
                            "Red (Default)"};
    // A prefix begins with the space that separates attributes and ends with an opening quote, so
    // it is not a complete attribute by itself.
    const char *prefixes[] = {" BGCOLOR=\"", " TEXT=\"", " LINK=\"", " VLINK=\"", " ALINK=\""};
    for (int i = 0; i < 5; ++i) {
        cbocolor.append(new ColourList(m_program, i, QLatin1String(firsts[i]), QLatin1String(prefixes[i]), colours));
        colourGrid->addWidget(new QLabel(QLatin1String(labels[i]), colours), i, 0);
        colourGrid->addWidget(cbocolor[i], i, 1);
    }
    auto *tip = new QLabel(ColourTip(), colours);
    tip->setWordWrap(true);
    tip->setMaximumWidth(220);
    colourGrid->addWidget(tip, 0, 2, 5, 1);
    return colours;
}

QWidget *frmPgProp::makeSound()
{
    auto *sound = new QGroupBox(QStringLiteral("Background Sound"), this);
    auto *soundGrid = new QGridLayout(sound);
    txtbgsound = Edit("txtbgsound", sound);
    QPushButton *cmdbrowse2 = makeButton(sound, "cmdbrowse2", QStringLiteral("&Browse..."));
    lblLoop = new QLabel(QStringLiteral("Loop"), sound);
    lblLoop->setObjectName(QStringLiteral("lblLoop"));
    txtLoop = Edit("txtLoop", sound);
    txtLoop->setText(QStringLiteral("1"));
    // Two characters hold a count of 99 at most.
    txtLoop->setMaxLength(2);
    txtLoop->setAlignment(Qt::AlignRight);
    txtLoop->setFixedWidth(40);
    AcceptDigitsOnly(txtLoop);
    chkloop = new QCheckBox(QStringLiteral("Forever"), sound);
    chkloop->setObjectName(QStringLiteral("chkloop"));
    soundGrid->addWidget(new QLabel(QStringLiteral("File Name"), sound), 0, 0);
    soundGrid->addWidget(txtbgsound, 0, 1, 1, 3);
    soundGrid->addWidget(cmdbrowse2, 0, 4);
    soundGrid->addWidget(lblLoop, 1, 0);
    soundGrid->addWidget(txtLoop, 1, 1);
    soundGrid->addWidget(chkloop, 1, 2);
    browse(cmdbrowse2, txtbgsound, QStringLiteral("Background Sound"), SoundFileFilter(), &m_soundPath);
    // A name typed and a name filled in by Browse both change the text, so either way the loop
    // controls follow.
    connect(txtbgsound, &QLineEdit::textChanged, this, &frmPgProp::onSoundChanged);
    // The clicked signal is sent for the user's action and not for setChecked, so code that sets
    // the tick must call applyForeverRule itself.
    connect(chkloop, &QCheckBox::clicked, this, &frmPgProp::applyForeverRule);
    return sound;
}

// Works from the present state of the tick, which lets onSoundChanged call it as well. The count's
// text stays in the disabled box and is there again after unticking.
void frmPgProp::applyForeverRule()
{
    // A disabled loop box takes the dialog's background colour, an enabled one the usual box colour.
    const bool editable = !chkloop->isChecked();
    txtLoop->setEnabled(editable);
    QPalette palette = txtLoop->palette();
    // Changing the Disabled group alone leaves the enabled colour as it was, so nothing has to be
    // restored later. The "this->" is needed because the local palette hides the method of that
    // name.
    palette.setColor(QPalette::Disabled, QPalette::Base, this->palette().color(QPalette::Window));
    txtLoop->setPalette(palette);
}

// Without a sound name the loop controls are disabled whatever the tick says; with one, the tick
// decides about the count. If Forever is ticked, the name cleared and another typed, the count
// stays disabled, since the tick has survived.
void frmPgProp::onSoundChanged()
{
    const bool sound = !txtbgsound->text().isEmpty();
    chkloop->setEnabled(sound);
    lblLoop->setEnabled(sound);
    if (sound)
        applyForeverRule();
    else
        txtLoop->setEnabled(false);
}

// Reads disabled controls too: the loop count and the Forever flag are passed on even when no
// sound is named or the count is greyed out.
PageValues frmPgProp::values() const
{
    PageValues v;
    v.title = txtTitle->text();
    v.background = txtbgimage->text();
    v.sound = txtbgsound->text();
    v.loopForever = chkloop->isChecked();
    v.loop = NumberBoxValue(txtLoop->text());
    for (const ColourList *list : cbocolor)
        v.colours.append({list->prefix(), list->contribution()});
    return v;
}

// If the document has closed in the meantime, OK still closes the dialog and writes nothing.
void frmPgProp::insert()
{
    if (m_document) {
        TextBox *box = m_document->Text1;
        // The selection is stretched from 0 over the full length, so the replacement leaves
        // nothing of the earlier text.
        box->setSelStart(0);
        box->setSelLength(box->textLength());
        box->replaceSelection(PageMarkup(values(), m_program.settings.tagCase()));
        // Counted in the box, where characters beyond Latin-1 have become references.
        box->setSelStart(box->textLength() - PageCaretFromEnd);
    }
    accept();
}

// With a null document the dialog opens without a parent, and OK then has nothing to write to.
void frmPgProp::showModal(Program &program, frmNotePad *document)
{
    frmPgProp dialog(program, document, document ? document->window() : nullptr);
    dialog.exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/frmSound.h"

#include "core/generate/SoundMarkup.h"
#include "core/state/SettingsStore.h"
#include "editor/Program.h"
#include "insert/Insertion.h"
#include "platform/CommonDialog.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Asks for a sound file and how it is to play, and returns the markup for it. The constructor
// builds the form, connects Browse and Forever, and notes two folders before it calls finish.
// Browse fills the file box, Forever switches the count box on and off, and markup reads the
// controls when it is called, giving no value while the file box is empty.
frmSound::frmSound(Program &program, QWidget *parent)
    : InsertDialog(program, "frmSound", QStringLiteral("Insert Sound"), parent)
{
    auto *grid = new QGridLayout(this);
    txtSRC = addBox(grid, 0, 0, QStringLiteral("Sound File"), "txtSRC");
    cmdbrowse = makeButton(this, "cmdbrowse", QStringLiteral("&Browse..."));
    grid->addWidget(cmdbrowse, 0, 2);

    txtLoop = addNumberBox(grid, 1, 0, QStringLiteral("Loop"), "txtLoop", 2, false);
    txtLoop->setText(QStringLiteral("1"));
    chkloop = new QCheckBox(QStringLiteral("Forever"), this);
    chkloop->setObjectName(QStringLiteral("chkloop"));
    grid->addWidget(chkloop, 1, 2);

    chkauto = new QCheckBox(this);
    chkauto->setObjectName(QStringLiteral("chkauto"));
    grid->addWidget(new QLabel(QStringLiteral("AutoStart"), this), 2, 0);
    grid->addWidget(chkauto, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 2, Qt::AlignRight);

    SetFocusOrder({txtSRC, cmdbrowse, txtLoop, chkloop, chkauto, cmdOK, cmdCancel});

    connect(cmdbrowse, &QPushButton::clicked, this, &frmSound::browse);
    connect(chkloop, &QCheckBox::toggled, this, &frmSound::foreverClicked);

    // Both folders are taken here once, from the document active when the dialog is made, and
    // browse uses them on later clicks.
    m_folder = ActiveDocumentFolder(program);
    m_linkFolder = ActiveLinkFolder(program);
    finish(txtSRC);
}

void frmSound::browse()
{
    txtSRC->setText(BrowseLink(m_program.prompter, {QStringLiteral("Open"), SoundFileFilter(), m_folder, QString()},
                               m_chosenPath, m_linkFolder));
}

void frmSound::foreverClicked(bool ticked)
{
    // A disabled count takes the dialog's colour; the count itself is kept for unticking.
    txtLoop->setEnabled(!ticked);
    QPalette colours = txtLoop->palette();
    // Without a colour group, setColor changes the enabled state as well as the disabled one.
    // Unticking therefore has to put the usual box colour back, and takes it from the
    // application's palette because the box's own has been overwritten.
    colours.setColor(QPalette::Base,
                     ticked ? palette().color(QPalette::Window) : QApplication::palette(txtLoop).color(QPalette::Base));
    txtLoop->setPalette(colours);
}

std::optional<QString> frmSound::markup()
{
    if (txtSRC->text().isEmpty()) {
        warn(QStringLiteral("The \"Sound File\" field is empty.\r\nPlease enter a filename and try again."));
        return std::nullopt;
    }
    // The count is passed as text even when Forever is ticked. The last two values are both flags,
    // Forever before AutoStart, so a swap would go unnoticed by the compiler.
    return EmbedLine(m_program.settings.tagCase(),
                     {txtSRC->text(), txtLoop->text(), chkloop->isChecked(), chkauto->isChecked()});
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/frmTable.h"

#include "core/generate/ColourRules.h"
#include "core/generate/NumberBox.h"
#include "core/generate/TableMarkup.h"
#include "core/state/SettingsStore.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "insert/ColourList.h"
#include "insert/Insertion.h"
#include "insert/LineBoxRules.h"
#include "platform/CommonDialog.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Heights of the two states, in pixels (2415 and 5175 twips).
constexpr int CollapsedHeight = 161;
// Both heights are lower limits: where the layout needs more, the constructor and toggleMode use
// its minimum height.
constexpr int ExpandedHeight = 345;

// This caption also serves as the dialog's state: toggleMode compares the button's text with it to
// learn whether the dialog is collapsed. A caption set elsewhere to other words would make the
// next click collapse the dialog.
const QString Advanced = QStringLiteral("Advanced >>");
} // namespace

// The active document is noted at the start, so insert writes to the one the dialog was opened on.
frmTable::frmTable(Program &program, QWidget *parent)
    : FixedDialog(parent), m_program(program), m_document(program.activeEditor())
{
    setObjectName(QStringLiteral("frmTable"));
    setWindowTitle(QStringLiteral("Insert Table"));

    // Made in the order Tab walks them.
    QWidget *general = makeGeneral();
    QPushButton *cmdOK = makeButton(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    QPushButton *cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdMode = makeButton(this, "cmdMode", Advanced);
    connect(cmdOK, &QPushButton::clicked, this, &frmTable::insert);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdMode, &QPushButton::clicked, this, &frmTable::toggleMode);

    // Creates fraAdvanced, which is laid out and hidden further down, so it cannot move below
    // those lines. Coming after the buttons, it puts the advanced controls last for Tab.
    makeAdvanced();

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdMode);
    buttons->addStretch();
    auto *grid = new QGridLayout(this);
    grid->addWidget(general, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(fraAdvanced, 1, 0, 1, 2);

    // Load: lists on their first items (done as they are built), start folder, collapsed, centred
    // for the expanded height.
    m_imageFolder = ActiveDocumentFolder(program);
    m_linkFolder = ActiveLinkFolder(program);
    // Hidden before the size is worked out, because a layout leaves hidden widgets out of its
    // hints; otherwise the collapsed dialog would be tall enough for the whole group.
    fraAdvanced->hide();
    // The width settled here stays, as toggleMode changes the height alone. A hint of 480 gives
    // 560, one of 600 gives 600.
    setFixedSize(qMax(560, sizeHint().width()), qMax(CollapsedHeight, minimumSizeHint().height()));
    CentreOnScreen(this, ExpandedHeight);
    txtRows->setFocus();
}

QWidget *frmTable::makeGeneral()
{
    // The boxes start as children of the dialog and pass to the group when its grid takes them in.
    // With number set, a box gets the digit rule, a limit of three characters and select-all on
    // focus; the contents box goes without and takes free text.
    auto box = [this](const char *name, const QString &text, bool number) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(QLatin1String(name));
        if (number) {
            // Three digits allow 999 rows by 999 columns, which is 998001 cells, each with the
            // cell contents in it; insert checks the length for that reason.
            edit->setMaxLength(3);
            edit->setAlignment(Qt::AlignRight);
            edit->setFixedWidth(48);
            AcceptDigitsOnly(edit);
            SelectAllOnFocus(edit);
        }
        return edit;
    };

    auto *general = new QGroupBox(QStringLiteral("General"), this);
    auto *generalGrid = new QGridLayout(general);
    txtRows = box("txtRows", QStringLiteral("5"), true);
    txtColumns = box("txtColumns", QStringLiteral("3"), true);
    txtContents = box("txtContents", QString(), false);
    txtBW = box("txtBW", QStringLiteral("0"), true);
    txtCP = box("txtCP", QStringLiteral("1"), true);
    txtCS = box("txtCS", QStringLiteral("2"), true);
    generalGrid->addWidget(new QLabel(QStringLiteral("Number of Rows"), general), 0, 0);
    generalGrid->addWidget(txtRows, 0, 1);
    generalGrid->addWidget(new QLabel(QStringLiteral("Number of Columns"), general), 1, 0);
    generalGrid->addWidget(txtColumns, 1, 1);
    // Two columns, walked by Tab one after the other: the table's size and contents, then its spacing.
    generalGrid->addWidget(new QLabel(QStringLiteral("Cell Contents"), general), 2, 0);
    generalGrid->addWidget(txtContents, 2, 1);
    generalGrid->addWidget(new QLabel(QStringLiteral("Border Width"), general), 0, 2);
    generalGrid->addWidget(txtBW, 0, 3);
    generalGrid->addWidget(new QLabel(QStringLiteral("Cell Padding"), general), 1, 2);
    generalGrid->addWidget(txtCP, 1, 3);
    generalGrid->addWidget(new QLabel(QStringLiteral("Cell Spacing"), general), 2, 2);
    generalGrid->addWidget(txtCS, 2, 3);

    return general;
}

// The image takes row 0 of the grid, so the colour lists start one row lower: index 2, "Dark
// Border Color", sits in row 3. Labels and prefixes are matched by index, and the order of
// appending is the order in which values lists the colours.
void frmTable::makeAdvanced()
{
    fraAdvanced = new QGroupBox(QStringLiteral("Images and Colors"), this);
    fraAdvanced->setObjectName(QStringLiteral("fraAdvanced"));
    auto *advanced = new QGridLayout(fraAdvanced);
    txtbgimage = new QLineEdit(fraAdvanced);
    txtbgimage->setObjectName(QStringLiteral("txtbgimage"));
    QPushButton *cmdBrowse = makeButton(this, "cmdBrowse", QStringLiteral("&Browse..."));
    advanced->addWidget(new QLabel(QStringLiteral("Background Image"), fraAdvanced), 0, 0);
    advanced->addWidget(txtbgimage, 0, 1);
    advanced->addWidget(cmdBrowse, 0, 2);
    const char *labels[] = {"Background Color", "Border Color", "Dark Border Color", "Light Border Color"};
    const char *prefixes[] = {" BGCOLOR=\"", " BORDERCOLOR=\"", " BORDERCOLORDARK=\"", " BORDERCOLORLIGHT=\""};
    for (int i = 0; i < 4; ++i) {
        cbocolor.append(
            new ColourList(m_program, i, QStringLiteral("(Default)"), QLatin1String(prefixes[i]), fraAdvanced));
        advanced->addWidget(new QLabel(QLatin1String(labels[i]), fraAdvanced), i + 1, 0);
        advanced->addWidget(cbocolor[i], i + 1, 1);
    }
    auto *tip = new QLabel(ColourTip(), fraAdvanced);
    tip->setWordWrap(true);
    // Stands beside the four colour rows, under the Browse button; the span has to grow with the
    // number of lists.
    advanced->addWidget(tip, 1, 2, 4, 1);
    // The request is put together at the click, when m_imageFolder has been filled in; the
    // constructor sets that folder after this method has run.
    connect(cmdBrowse, &QPushButton::clicked, this, [this] {
        const FileDialogRequest request{QStringLiteral("Background Image"), ImageFileFilter(), m_imageFolder,
                                        QString()};
        txtbgimage->setText(BrowseLink(m_program.prompter, request, m_imagePath, m_linkFolder));
    });
}

// Switches between the two heights and keeps no flag of its own. The caption is read before it is
// replaced, since it tells which state is being left.
void frmTable::toggleMode()
{
    const bool expand = cmdMode->text() == Advanced;
    cmdMode->setText(expand ? QStringLiteral("<< Basic") : Advanced);
    fraAdvanced->setVisible(expand);
    // Makes the layout take in the shown or hidden group at once, so that the minimum height asked
    // for below already fits the new state.
    layout()->activate();
    const int height = expand ? ExpandedHeight : CollapsedHeight;
    // A fixed height also keeps the user from resizing the dialog. If the expanded layout needs
    // 380 pixels, it gets 380 and not 345.
    setFixedHeight(qMax(height, minimumSizeHint().height()));
}

// The background image and the colours are read whether or not the advanced part is showing, so
// choices made there still count after going back to Basic.
TableValues frmTable::values() const
{
    TableValues v;
    v.rows = NumberBoxValue(txtRows->text());
    v.columns = NumberBoxValue(txtColumns->text());
    v.border = NumberBoxValue(txtBW->text());
    v.padding = NumberBoxValue(txtCP->text());
    v.spacing = NumberBoxValue(txtCS->text());
    v.contents = txtContents->text();
    v.background = txtbgimage->text();
    for (const ColourList *list : cbocolor)
        v.colours.append({list->prefix(), list->contribution()});
    return v;
}

void frmTable::insert()
{
    // The largest boxes with long cell contents would ask for gigabytes: the length is known before
    // anything is built, and such a table is refused with the dialog left open to change it.
    const TableValues v = values();
    // Read once, so that the length is worked out for the same tag case the markup is then built
    // with.
    const TagCase tagCase = m_program.settings.tagCase();
    // A table of exactly the maximum length still goes in.
    if (TableMarkupLength(v, tagCase) > MaxTableMarkupLength) {
        m_program.prompter.message(QStringLiteral("The table is too large to insert."), Buttons::OK, Icon::Exclamation);
        return;
    }
    // Without a document nothing is inserted, yet the dialog closes as usual.
    if (m_document)
        InsertAtCaret(m_document->Text1, TableMarkup(v, tagCase));
    accept();
}

// The dialog lives for this one call, so the next opening starts again from the built-in values
// and collapsed.
void frmTable::showModal(Program &program)
{
    frmTable dialog(program, DialogParent(program));
    dialog.exec();
}

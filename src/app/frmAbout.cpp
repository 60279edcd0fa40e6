// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmAbout.h"

#include "core/state/Version.h"
#include "desktop/FixedDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSvgWidget>
#include <QVBoxLayout>

frmAbout::frmAbout(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Tagsmith"));
    setFixedSize(232, 232); // 3480 × 3480 twips
    setStyleSheet(QStringLiteral("frmAbout { background: white; }"));
    if (parent)
        setWindowIcon(parent->window()->windowIcon());

    auto *layout = new QVBoxLayout(this);
    auto label = [&](const QString &text, double points, const char *name) {
        auto *l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setObjectName(QLatin1String(name));
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(points);
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignHCenter);
        layout->addWidget(l);
        return l;
    };
    label(QStringLiteral("Tagsmith"), 32.25, "lblProduct");
    lblVersion = label(QStringLiteral("Version ") + VersionText(), 12, "lblVersion");
    auto *picture = new QSvgWidget(QStringLiteral(":/icons/tagsmith.svg"), this);
    picture->setFixedSize(48, 48);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    label(QStringLiteral("Hand-written web pages, with a live preview"), 9.75, "lblCredit")->setWordWrap(true);
    QPushButton *ok = FixedDialog::makeButton(this, "cmdOK", QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    CentreOnScreen(this);
}

void frmAbout::showModal(QWidget *parent)
{
    // The box belongs to the top-level window: an editor window asking for it may be closing, and
    // its deletion must not take a box that lives on this stack with it.
    frmAbout about(parent ? parent->window() : nullptr);
    about.exec(); // Esc closes a QDialog, as Enter presses OK
}

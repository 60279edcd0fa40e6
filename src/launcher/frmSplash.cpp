// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/frmSplash.h"

#include "core/state/Version.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgWidget>

// The children sit at fixed pixel positions in a window of fixed size, so a change to one measure
// means checking the others.
frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Tagsmith splash")); // not shown; lets tools find the window
    setFixedSize(329, 113);                            // 4935 × 1695 twips
    setStyleSheet(QStringLiteral("frmSplash { background: white; border: 3px solid black; }"));
    // A plain QWidget subclass does not paint the background and border of its style sheet by
    // itself; without this attribute the white box and its frame would be missing.
    setAttribute(Qt::WA_StyledBackground);

    auto *product = new QLabel(QStringLiteral("Tagsmith"), this);
    QFont big(QStringLiteral("Arial"));
    big.setPointSizeF(32.25);
    big.setBold(true);
    product->setFont(big);
    product->setGeometry(12, 4, 230, 56);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont version(QStringLiteral("Arial"));
    version.setPointSizeF(14.25);
    version.setBold(true);
    lblVersion->setFont(version);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->setGeometry(12, 58, 216, 26);
    lblVersion->setText(VersionText());

    auto *credit = new QLabel(QStringLiteral("  Hand-written HTML, SSI and JSP"), this);
    credit->setStyleSheet(QStringLiteral("background: black; color: white;"));
    // The strip fits inside the 3-pixel border: 3 + 323 + 3 = 329 across and 90 + 20 + 3 = 113
    // down.
    credit->setGeometry(3, 90, 323, 20);

    auto *icon = new QSvgWidget(QStringLiteral(":/icons/tagsmith.svg"), this);
    icon->setGeometry(258, 10, 60, 60);
    auto *tag = new QSvgWidget(QStringLiteral(":/icons/hyperlink.svg"), this);
    tag->setGeometry(236, 58, 24, 24);

    // move() places the top-left corner, so the window's own centre, (164, 56), is taken off the
    // screen's. Without a primary screen the position is left alone.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

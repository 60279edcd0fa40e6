// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the start-up benchmark: an empty Qt window, started the same way as the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty window"));
    window.resize(329, 113);
    window.show();
    return app.exec();
}

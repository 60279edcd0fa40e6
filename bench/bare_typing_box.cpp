// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt 6 window with a QScintilla text box (UTF-8, nothing of Tagsmith's), to tell whether keys
// an outside tool types (xdotool type, auto-type) reach a plain Qt 6 box intact: what the box holds
// is written to the file named on the command line after every change. With --web a Qt WebEngine
// view showing a small page sits below the box in the same window, as Tagsmith's preview does.
// scripts/measure-autotype.sh types into it and into Tagsmith.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString out = args.value(1);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare QScintilla box"));
    window.resize(1000, 800);
    auto *layout = new QVBoxLayout(&window);
    auto *box = new QsciScintilla(&window);
    box->setUtf8(true);
    layout->addWidget(box);
    if (args.contains(QStringLiteral("--web"))) {
        auto *view = new QWebEngineView(&window);
        view->setHtml(QStringLiteral("<!DOCTYPE html><p>A page below the box.</p>"));
        layout->addWidget(view);
    }
    QObject::connect(box, &QsciScintilla::textChanged, [&] {
        QFile file(out);
        if (!out.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(box->text().toUtf8());
    });
    window.show();
    box->setFocus();
    return app.exec();
}

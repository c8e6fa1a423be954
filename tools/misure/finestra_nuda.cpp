// A bare Qt Widgets window of the start window's size, and nothing else: what any Qt program costs. With
// --testo it shows one line of text, so that the cost of setting up the fonts is measured apart.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget finestra;
    finestra.setWindowTitle(QStringLiteral("finestra nuda"));
    finestra.resize(792, 554);
    if (app.arguments().contains(QStringLiteral("--testo")))
        (new QLabel(QStringLiteral("IMMETTI IL TUO NOME"), &finestra))->move(20, 20);
    finestra.show();
    return app.exec();
}

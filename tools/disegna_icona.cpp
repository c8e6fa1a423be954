// Renders the application icon, an SVG picture, into square PNG files for the hicolor icon theme:
//   disegna_icona ICON.svg OUTPUT_DIR NAME SIZE...   writes OUTPUT_DIR/<SIZE>x<SIZE>/apps/NAME.png
#include "DisegnaSvg.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // The icon's text needs the font machinery of a GUI application, but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() < 5) {
        std::fputs("usage: disegna_icona ICON.svg OUTPUT_DIR NAME SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer disegno(argomenti.at(1));
    if (!disegno.isValid()) {
        std::fprintf(stderr, "disegna_icona: %s is not a readable SVG picture\n", qPrintable(argomenti.at(1)));
        return 1;
    }
    const QDir uscita(argomenti.at(2));
    for (qsizetype i = 4; i < argomenti.size(); ++i) {
        bool numero = false;
        const int lato = argomenti.at(i).toInt(&numero);
        if (!numero || lato <= 0) {
            std::fprintf(stderr, "disegna_icona: %s is not a size\n", qPrintable(argomenti.at(i)));
            return 2;
        }
        const QImage immagine = disegnaSvg(disegno, lato);
        const QString cartella = QStringLiteral("%1x%1/apps").arg(lato);
        const QString file = uscita.filePath(cartella + QLatin1Char('/') + argomenti.at(3) + QStringLiteral(".png"));
        if (!uscita.mkpath(cartella) || !immagine.save(file, "PNG")) {
            std::fprintf(stderr, "disegna_icona: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

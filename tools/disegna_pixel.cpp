// Draws SVG pictures at fixed sides into a C++ source of pixel arrays, so that the program shows them at
// start without reading an image file or parsing SVG:
//   disegna_pixel OUTPUT.cpp PICTURE.svg NAME SIDE[,SIDE...] [PICTURE.svg NAME SIDES]...
// Each pixel is a 32-bit premultiplied ARGB value, as QImage::Format_ARGB32_Premultiplied holds it.
#include "DisegnaSvg.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    // Past the program's name and OUTPUT.cpp, the arguments must come in threes (picture, name,
    // sides): 5 arguments make one picture and 8 make two, while 6 or 7 are refused.
    if (argomenti.size() < 5 || (argomenti.size() - 2) % 3 != 0) {
        std::fputs("usage: disegna_pixel OUTPUT.cpp PICTURE.svg NAME SIDE[,SIDE...]...\n", stderr);
        return 2;
    }
    // corpo gathers the array definitions and elenco the table rows. n numbers the arrays k0, k1,
    // … across every picture and side, so two pictures at the same side still get distinct names.
    QString corpo, elenco;
    QTextStream testo(&corpo);
    int n = 0;
    for (qsizetype i = 2; i + 2 < argomenti.size(); i += 3) {
        QSvgRenderer disegno(argomenti.at(i));
        if (!disegno.isValid()) {
            std::fprintf(stderr, "disegna_pixel: %s is not a readable SVG picture\n", qPrintable(argomenti.at(i)));
            return 1;
        }
        for (const QString& voce : argomenti.at(i + 2).split(QLatin1Char(','))) {
            // toInt gives 0 for text that is not a number, so "abc" or an empty item from "16,,32"
            // fails the same check as a zero or negative side.
            const int lato = voce.toInt();
            if (lato <= 0) {
                std::fprintf(stderr, "disegna_pixel: %s is not a side\n", qPrintable(voce));
                return 2;
            }
            const QImage immagine = disegnaSvg(disegno, lato);
            testo << "const std::uint32_t k" << n << "[] = {";
            for (int y = 0; y < lato; ++y) {
                // Each scan line holds lato pixels as 32-bit premultiplied ARGB words, read here
                // as QRgb and written out unchanged.
                const auto* riga = reinterpret_cast<const QRgb*>(immagine.constScanLine(y));
                // A new indented line starts every eighth pixel, so a side of 16 gives two lines
                // of eight values for each row.
                for (int x = 0; x < lato; ++x)
                    testo << (x % 8 == 0 ? "\n    " : " ") << "0x" << QString::number(riga[x], 16) << "u,";
            }
            testo << "\n};\n";
            // A table row such as {"NAME", 16, k3} links the name and side to the array just
            // written.
            elenco += QStringLiteral("    {\"%1\", %2, k%3},\n").arg(argomenti.at(i + 1)).arg(lato).arg(n);
            ++n;
        }
    }
    // The output is opened only after every picture has rendered, so a bad picture or side returns
    // before an existing OUTPUT.cpp is touched.
    QFile uscita(argomenti.at(1));
    if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "disegna_pixel: cannot write %s\n", qPrintable(argomenti.at(1)));
        return 1;
    }
    QTextStream file(&uscita);
    // The written lookup scans kImmagini for an entry matching both side and name, and returns
    // nullptr when no such pair was drawn.
    file << "// Made by tools/disegna_pixel from the program's SVG pictures at build time.\n"
            "#include \"assets/ImmaginiFisse.h\"\n\n#include <cstring>\n\nnamespace numerella {\nnamespace {\n\n"
         << corpo << "\nconst ImmagineFissa kImmagini[] = {\n"
         << elenco
         << "};\n\n} // namespace\n\n"
            "const ImmagineFissa* immagineFissa(const char* nome, int lato)\n{\n"
            "    for (const ImmagineFissa& i : kImmagini)\n"
            "        if (i.lato == lato && std::strcmp(i.nome, nome) == 0)\n"
            "            return &i;\n"
            "    return nullptr;\n}\n\n} // namespace numerella\n";
    return 0;
}

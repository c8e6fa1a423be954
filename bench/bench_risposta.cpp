// Figures of the answer-by-answer write: the worker's one transaction after each judged answer (the practice's
// row as unfinished and the new operation, synchronous=FULL), then the practice's end, on a store on the
// machine's disk (a folder under the current one, not /tmp, which may be memory) already holding a class's
// year of practices. Median and 99th percentile, printed; no bound is checked.
#include "PraticheDiProva.h"
#include "register/store/ArchivioLocale.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace numerella;

namespace {

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pratiche = argc > 1 ? std::atoi(argv[1]) : 25;
    QTemporaryDir cartella(QDir::current().filePath(QStringLiteral("bench-risposta-XXXXXX")));
    const QString file = cartella.filePath(QStringLiteral("registro.sqlite"));
    ArchivioLocale a;
    if (!cartella.isValid() || !a.apri(file)) {
        std::fprintf(stderr, "store not opened: %s\n", qPrintable(a.errore()));
        return 1;
    }
    // A class's year: 25 pupils, 200 practices each.
    for (int i = 0; i < 5000; ++i)
        a.scrivi(prova::pratica(QStringLiteral("Alunno %1").arg(i % 25)));
    std::vector<double> risposta, fine;
    for (int n = 0; n < pratiche; ++n) {
        const PraticaRegistrata intera = prova::pratica(QStringLiteral("Alunno %1").arg(n % 25));
        PraticaRegistrata parte = intera;
        for (int k = 0; k < 40; ++k) {
            parte.operazioni = {intera.operazioni.at(k)};
            parte.risposte = k + 1;
            QElapsedTimer t;
            t.start();
            if (!a.scriviRisposta(parte)) {
                std::fprintf(stderr, "answer not written: %s\n", qPrintable(a.errore()));
                return 1;
            }
            risposta.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        QElapsedTimer t;
        t.start();
        if (!a.scrivi(intera, true)) {
            std::fprintf(stderr, "end not written: %s\n", qPrintable(a.errore()));
            return 1;
        }
        fine.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("store on %s, %d practices already in it\n", qPrintable(cartella.path()), 5000);
    std::printf("one answer written (%zu): median %.3f ms, p99 %.3f ms, max %.3f ms\n", risposta.size(),
                quantile(risposta, 0.5), quantile(risposta, 0.99), quantile(risposta, 1.0));
    std::printf("the practice's end (%zu): median %.3f ms, p99 %.3f ms\n", fine.size(), quantile(fine, 0.5),
                quantile(fine, 0.99));
    return 0;
}

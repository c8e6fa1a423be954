// The teacher's map of facts on a big store against a small one (riempi_registro's year of 100,000
// practices and month of 1,000, scripts/misura-registro): the class's map (every pupil, one row per fact
// from the database), the busiest pupil's map, and the facts' export's read (every pupil's every fact).
// Medians of RUNS reads, the two stores alternating, with the ratios; the connection opened once per store.
//   bench_tabellina BIG SMALL [RUNS [classe|alunno|esportazione]]
//     RUNS 5 by default, every measure unless one is named; each store a file or, for a school's server,
//     postgresql://[USER@]HOST-OR-SOCKET-FOLDER:PORT/DATABASE
#include "ApriLetture.h"
#include "register/reads/Letture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace numerella;
using namespace numerella::letture;

namespace {

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The key of the pupil with the most practices.
QString piuAssiduo(Letture& a)
{
    const QVector<Alunno> alunni = a.alunni();
    const auto it = std::max_element(alunni.begin(), alunni.end(), [](const Alunno& x, const Alunno& y) {
        return x.complete + x.incompiute < y.complete + y.incompiute;
    });
    return it == alunni.end() ? QString() : chiaveAlunno(it->nome);
}

template <class T> qint64 righe(const std::optional<T>& letto)
{
    return letto ? qint64(letto->size()) : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arg = app.arguments();
    if (arg.size() < 3) {
        std::fprintf(stderr, "bench_tabellina BIG SMALL [RUNS]\n");
        return 2;
    }
    const int volte = arg.size() > 3 ? std::max(1, arg[3].toInt()) : 5;
    std::unique_ptr<Letture> negozi[2] = {apri(arg[1]), apri(arg[2])};
    if (!negozi[0] || !negozi[1])
        return 1;
    const QString assiduo[2] = {piuAssiduo(*negozi[0]), piuAssiduo(*negozi[1])};
    const qint64 pratiche[2] = {negozi[0]->contaPratiche(), negozi[1]->contaPratiche()};

    struct Misura
    {
        const char* nome;
        const char* parola;                         // its name on the command line
        std::function<qint64(Letture&, int)> leggi; // the rows read
    };
    const Misura misure[] = {
        {"class map", "classe", [](Letture& a, int) { return righe(a.fattiDiClasse({}, kSecondiFluenza)); }},
        {"busiest pupil's map", "alunno",
         [&assiduo](Letture& a, int i) {
             return righe(a.fattiDiAlunni({{assiduo[i]}, {}}));
         }},
        {"export's read (every pupil's facts)", "esportazione",
         [](Letture& a, int) { return righe(a.fattiDiAlunni({})); }},
    };
    for (const Misura& m : misure) {
        if (arg.size() > 4 && arg[4] != QLatin1String(m.parola))
            continue;
        std::vector<double> tempi[2];
        qint64 lette[2] = {0, 0};
        for (int v = 0; v < volte; ++v)
            for (int i = 0; i < 2; ++i) {
                QElapsedTimer t;
                t.start();
                lette[i] = m.leggi(*negozi[i], i);
                tempi[i].push_back(double(t.nsecsElapsed()) / 1e6);
                if (negozi[i]->guasto())
                    std::fprintf(stderr, "%s\n", qPrintable(negozi[i]->errore()));
            }
        const double grande = mediana(tempi[0]), piccolo = mediana(tempi[1]);
        std::printf("%s: %lld practices %.1f ms (%lld rows), %lld practices %.1f ms (%lld rows): %.2f times\n", m.nome,
                    qlonglong(pratiche[0]), grande, qlonglong(lette[0]), qlonglong(pratiche[1]), piccolo,
                    qlonglong(lette[1]), piccolo > 0 ? grande / piccolo : 0.0);
        std::fflush(stdout);
    }
    return 0;
}

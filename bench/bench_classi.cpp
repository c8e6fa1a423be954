// The teacher's reads of one class against the whole register, printed (not timed tests), on a school's year
// (riempi_registro's 100,000 practices of 500 pupils, scripts/misura-classi): the Pupils view's read and the
// class's map of facts, the whole register's and those of class 3A, medians of RUNS reads alternating.
//   bench_classi STORE --prepara       puts the 500 pupils on the roster of 2026/2027, in 25 classes of 20
//                                      (1A..5E), and gives class 3A to the teacher's role "maestra"
//   bench_classi STORE [RUNS]          measures (RUNS 5 by default)
// STORE is a file or postgresql://[USER@]HOST-OR-SOCKET-FOLDER:PORT/DATABASE; on the server, as "maestra"
// the row-level security keeps the reads to that role's class.
#include "ApriLetture.h"
#include "register/reads/Letture.h"
#include "register/roster/Classi.h"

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

const QString kAnno = QStringLiteral("2026/2027");

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int prepara(Letture& a)
{
    QList<NuovoIscritto> nuovi;
    for (int c = 0; c < 25; ++c)
        for (int k = 0; k < 20; ++k) {
            const QString nome = QStringLiteral("Alunno %1").arg(c * 20 + k + 1, 3, 10, QLatin1Char('0'));
            nuovi.append({QStringLiteral("%1%2").arg(1 + c / 5).arg(QChar(u'A' + c % 5)), {}, nome, nome});
        }
    ErroreRegistro e;
    if (!aggiungiIscritti(a.connessione(), kAnno, nuovi, &e)) {
        std::fprintf(stderr, "roster: %s\n", qPrintable(e.testo));
        return 1;
    }
    const auto classi = classiDellAnno(a.connessione(), kAnno, &e);
    for (const Classe& c : classi.value_or(QList<Classe>{}))
        if (c.nome == QStringLiteral("3A") && !assegnaDocente(a.connessione(), QStringLiteral("maestra"), c.id, &e)) {
            std::fprintf(stderr, "docente_classe: %s\n", qPrintable(e.testo));
            return 1;
        }
    std::printf("roster: %lld pupils in %lld classes\n", qlonglong(nuovi.size()), qlonglong(classi->size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() < 2) {
        std::fprintf(stderr, "uso: bench_classi REGISTRO [--prepara | VOLTE]\n");
        return 2;
    }
    std::unique_ptr<Letture> a = apri(argomenti[1]);
    if (!a)
        return 1;
    if (argomenti.size() > 2 && argomenti[2] == QStringLiteral("--prepara"))
        return prepara(*a);
    const int volte = argomenti.size() > 2 ? std::max(1, argomenti[2].toInt()) : 5;

    ErroreRegistro e;
    qint64 classe = 0;
    for (const Classe& c : classiDellAnno(a->connessione(), kAnno, &e).value_or(QList<Classe>{}))
        if (c.nome == QStringLiteral("3A"))
            classe = c.id;
    if (classe == 0) {
        std::fprintf(stderr, "no class 3A in %s (run with --prepara first)\n", qPrintable(kAnno));
        return 1;
    }
    const Periodo tutto;
    const Periodo diClasse{{}, {}, classe};
    struct Misura
    {
        const char* cosa;
        std::function<qint64(const Periodo&)> leggi;
    };
    const std::vector<Misura> misure{
        {"Pupils view", [&](const Periodo& p) { return qint64(a->alunni(p).size()); }},
        {"class map of facts",
         [&](const Periodo& p) {
             const auto fatti = a->fattiDiClasse(SceltaFatti{{}, p}, 3.0);
             return fatti ? qint64(fatti->size()) : -1;
         }},
    };
    for (const Misura& m : misure) {
        std::vector<double> tempi[2];
        qint64 righe[2] = {0, 0};
        for (int i = 0; i < volte; ++i)
            for (int k = 0; k < 2; ++k) {
                QElapsedTimer t;
                t.start();
                righe[k] = m.leggi(k == 0 ? tutto : diClasse);
                tempi[k].push_back(double(t.nsecsElapsed()) / 1e6);
                if (a->guasto())
                    std::fprintf(stderr, "%s: %s\n", m.cosa, qPrintable(a->errore()));
            }
        std::printf("%s: whole register %.1f ms (%lld rows), class 3A %.1f ms (%lld rows), ratio %.2f\n", m.cosa,
                    mediana(tempi[0]), righe[0], mediana(tempi[1]), righe[1], mediana(tempi[0]) / mediana(tempi[1]));
    }
    return 0;
}

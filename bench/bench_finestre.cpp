// Cost of the windows' hot paths, headless, each against its own yardstick, printed as ratios at the end:
//  - an answer checked in the exercise window (typed, Enter, the window drawn again) against drawing the
//    same window once; the window is drawn whole into a picture (grab), because repaint() of a window
//    draws again only those of its controls that are not opaque;
//  - the fortieth answer of a practice (typed, Enter, the end-of-practice box answered, the window drawn
//    again) with the results register listening against without it: the register's worker, loaded from
//    its module as in the program, writes to a store in a temporary folder while the next practice is
//    played (outside the count); timed on the wall clock and by the window thread's own CPU time, which a
//    busy machine's other processes do not lengthen (a wait of the window's thread shows only in the first);
//  - the operations sheet (forty lines, heading and times) printed to PDF by the real Qt printer against
//    a PDF of one line, and against the same sheet with a single operation line. The sheet's heading is
//    regular and its lines bold: its PDF embeds two faces of the font, the one-line PDF one.
#include "FakeCore.h"
#include "FakePlatform.h"
#include "platform/FoglioOperazioni.h"
#include "platform/GestoreFinestre.h"
#include "platform/Impostazioni.h"
#include "platform/RegistroRisultati.h"
#include "platform/Servizi.h"
#include "platform/ServiziQt.h"
#include "platform/StampanteQt.h"
#include "windows/Finestre.h"
#include "windows/exercise/FrmOperativoMeno.h"
#include "windows/reports/FrmStampa.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

using namespace numerella;

namespace {

// The end-of-practice box answers "No" (a new practice); no other box is expected.
class MessaggiBanco : public Messaggi
{
public:
    int mostra(const QString& testo, int stile, const QString&) override
    {
        if (stile == kStileFinePratica)
            return No;
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(testo));
        return Ok;
    }
};

// The program's windows on the real window manager and printer layer, with a scripted clock and
// generator; every document goes to one PDF file in a temporary folder.
struct Banco
{
    QTemporaryDir cartella;
    Modulo1 scheda;
    prova::OrologioFinto orologio;
    prova::CasualeFinto caso;
    prova::SuonoFinto suono;
    MessaggiBanco messaggi;
    prova::CicalinoFinto cicalino;
    prova::AvviatoreFinto avviatore;
    FabbricaStampanteQt stampanti{messaggi};
    prova::TerminazioneFinta terminazione;
    GestoreFinestre finestre{terminazione};
    Pratica pratica{scheda, {orologio, caso, suono, {}}};
    Servizi servizi{pratica, orologio, caso, suono, messaggi, cicalino, avviatore, stampanti, finestre, {}};

    Banco()
    {
        finestre.impostaServizi(servizi);
        dichiaraFinestre(finestre);
        stampanti.impostaFileOutput(cartella.filePath(QStringLiteral("banco.pdf")));
    }
};

Banco* banco = nullptr;

// The exercise window on range code 2 (1 to 20), every question shape, shown and exposed.
FrmOperativoMeno* esercizio()
{
    static FrmOperativoMeno* f = [] {
        prova::sceltaDiGiulia(banco->scheda);
        auto* w = banco->finestre.mostra<FrmOperativoMeno>();
        if (!w || !QTest::qWaitForWindowExposed(w))
            qFatal("the exercise window is not shown");
        return w;
    }();
    return f;
}

QLineEdit* casella()
{
    return esercizio()->findChild<QLineEdit*>(QStringLiteral("TxtRisultato"));
}

void scrivi(const QString& risposta)
{
    QTest::keyClicks(casella(), risposta);
    QTest::keyClick(casella(), Qt::Key_Return);
}

QString rispostaEsatta()
{
    return QString::fromStdString(banco->scheda.RispostaEsatta).trimmed();
}

// The next question, as the pupil reaches it: the next operation or the next exercise.
void avanza()
{
    const char* pulsante = banco->scheda.OperazioneN >= kOperazioniPerEsercizio ? "CmdEsercizio" : "CmdOperazione";
    esercizio()->findChild<QPushButton*>(QString::fromLatin1(pulsante))->click();
}

void ridisegnoEsercizio(benchmark::State& stato)
{
    FrmOperativoMeno* f = esercizio();
    for (auto _ : stato)
        benchmark::DoNotOptimize(f->grab());
}
BENCHMARK(ridisegnoEsercizio)->Unit(benchmark::kMicrosecond);

// Typing the answer, Enter and the window drawn again; reaching the next question is not counted. The fortieth
// answer of a practice (its box and the new practice) is given outside the count.
void verificaRisposta(benchmark::State& stato)
{
    FrmOperativoMeno* f = esercizio();
    for (auto _ : stato) {
        stato.PauseTiming();
        if (banco->scheda.NumeroOperazione >= kOperazioniPerPratica) {
            scrivi(rispostaEsatta());
            QCoreApplication::processEvents();
        }
        const QString risposta = rispostaEsatta();
        stato.ResumeTiming();
        scrivi(risposta);
        benchmark::DoNotOptimize(f->grab());
        stato.PauseTiming();
        avanza();
        QCoreApplication::processEvents();
        stato.ResumeTiming();
    }
}
BENCHMARK(verificaRisposta)->Unit(benchmark::kMicrosecond);

constexpr int kPraticheAlterne = 101;

// The results register, as the program makes it from its settings; it keeps its store in the bench's folder.
RegistroRisultati& registro()
{
    static std::unique_ptr<RegistroRisultati> r = [] {
        qputenv("XDG_DATA_HOME", banco->cartella.filePath(QStringLiteral("dati")).toUtf8());
        Impostazioni impostazioni;
        impostazioni.registro.attivo = true;
        auto nuovo = RegistroRisultati::daImpostazioni(impostazioni, QStringLiteral(NUMERELLA_MODULO_REGISTRO));
        if (!nuovo)
            qFatal("no register");
        return nuovo;
    }();
    return *r;
}

// The fortieth answer with the register listening and without, practices alternating (so that whatever else
// the machine does weighs on both alike); the thirty-nine before it are not counted, nor the event loop's turn
// after it, when the register's worker is woken. Prints the medians and their ratio.
void quarantesimaRisposta(benchmark::State& stato)
{
    FrmOperativoMeno* f = esercizio();
    std::vector<double> tempi[2], cpu[2];
    const auto cpuFilo = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
    };
    for (auto _ : stato) {
        for (int i = 0; i < 2 * kPraticheAlterne; ++i) {
            const bool conRegistro = i % 2 == 1;
            if (conRegistro)
                banco->pratica.aggiungiOsservatore(registro());
            while (banco->scheda.NumeroOperazione < kOperazioniPerPratica) {
                scrivi(rispostaEsatta());
                avanza();
                QCoreApplication::processEvents();
            }
            const QString risposta = rispostaEsatta();
            QElapsedTimer t;
            const double cpuPrima = cpuFilo();
            t.start();
            scrivi(risposta);
            benchmark::DoNotOptimize(f->grab());
            tempi[conRegistro].push_back(double(t.nsecsElapsed()) / 1e3);
            cpu[conRegistro].push_back(cpuFilo() - cpuPrima);
            banco->pratica.rimuoviOsservatore(registro());
            QCoreApplication::processEvents();
        }
    }
    const auto mediana = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double con = mediana(tempi[1]), senza = mediana(tempi[0]);
    const double cpuCon = mediana(cpu[1]), cpuSenza = mediana(cpu[0]);
    std::printf("the fortieth answer (typed, Enter, the box answered, the window drawn), medians of %d: register "
                "on %.0f us, off %.0f us, ratio %.2f (goal: within 1.1); the window thread's CPU time: on %.0f us, "
                "off %.0f us, ratio %.2f\n",
                kPraticheAlterne, con, senza, con / senza, cpuCon, cpuSenza, cpuCon / cpuSenza);
}
BENCHMARK(quarantesimaRisposta)->Iterations(1)->Unit(benchmark::kMillisecond);

// The review window's print-out of a practice with as many operations as the argument: 40, a whole
// practice; 1, the same sheet (heading, times, both faces of the font) with a single operation line.
void foglioOperazioni(benchmark::State& stato)
{
    Banco b;
    Modulo1& r = b.scheda;
    r.NumeroOperazione = long(stato.range(0));
    for (int k = 1; k <= r.NumeroOperazione; ++k)
        r.ElencoOperazioni(k) = QStringLiteral("%1 + %2 =  ?  (%3)  %4 Tp")
                                    .arg(k % 9 + 1, 2)
                                    .arg(k % 11 + 3, 2)
                                    .arg(k % 9 + k % 11 + 4, 4)
                                    .arg(k % 7 + 2, 3)
                                    .toStdString();
    for (int k = 1; k <= kEserciziPerPratica; ++k)
        r.TestoTempoEsercizio(k) = " 57";
    auto* rivista = b.finestre.carica<FrmStampa>();
    for (auto _ : stato)
        rivista->stampa();
}
BENCHMARK(foglioOperazioni)->Arg(kOperazioniPerPratica)->Arg(1)->Unit(benchmark::kMillisecond);

// A PDF of one line in the sheet's font, through the same printer layer.
void rigaSola(benchmark::State& stato)
{
    Banco b;
    const QString font = fontPassoFisso(b.stampanti.elencoFont());
    for (auto _ : stato) {
        std::unique_ptr<Stampante> stampante = b.stampanti.crea(QStringLiteral("Operazioni"));
        stampante->impostaFont(font);
        stampante->impostaDimensione(12);
        stampante->impostaX(1000);
        stampante->impostaY(1000);
        stampante->stampaRiga(QStringLiteral(" 7 + 12 =  ?  (19)   4 Tp"));
        stampante->fineDocumento();
    }
}
BENCHMARK(rigaSola)->Unit(benchmark::kMillisecond);

// Notes each benchmark's CPU time per iteration for the ratios: the median when it was repeated.
class Registratore : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> tempi, mediane;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                tempi[run.run_name.str()] = run.GetAdjustedCPUTime();
            else if (run.aggregate_name == "median")
                mediane[run.run_name.str()] = run.GetAdjustedCPUTime();
        }
    }
    double tempo(const std::string& nome) const
    {
        if (const auto m = mediane.find(nome); m != mediane.end())
            return m->second;
        const auto t = tempi.find(nome);
        return t == tempi.end() ? 0 : t->second;
    }
};

void stampaRapporto(const Registratore& r, const char* cosa, const std::string& a, const std::string& b,
                    double obiettivo)
{
    const double ta = r.tempo(a), tb = r.tempo(b);
    if (ta <= 0 || tb <= 0)
        return; // a filter left one out
    std::printf("%-48s %6.2f (goal: within %.1f)\n", cosa, ta / tb, obiettivo);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    preparaApplicazione();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Banco b;
    banco = &b;
    Registratore registratore;
    benchmark::RunSpecifiedBenchmarks(&registratore);
    registro().termina(600000);
    benchmark::Shutdown();
    std::printf("\n");
    stampaRapporto(registratore, "answer checked / exercise window drawn", "verificaRisposta", "ridisegnoEsercizio",
                   1.5);
    stampaRapporto(registratore, "operations sheet / one-line PDF", "foglioOperazioni/40", "rigaSola", 1.5);
    stampaRapporto(registratore, "operations sheet / the same sheet with one line", "foglioOperazioni/40",
                   "foglioOperazioni/1", 1.5);
    return 0;
}

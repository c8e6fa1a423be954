// Cost of the voice, printed as figures (run it under tests/platform/con-voce, or on a desktop with
// speech-dispatcher):
//  - at start (bench_voce_avvio, which links no Qt TextToSpeech, as the program): reading the settings and
//    making the voice and its reader; Qt TextToSpeech is not loaded before the first question;
//  - the first question said: the module loaded; the voice made and the question handed over on the
//    window's thread; the engine made on the voice's own thread (speech-dispatcher started when it is not
//    running) and the question said, up to the engine's Speaking state; a voice closed while its engine is
//    still being made;
//  - a later question: its cost on the window's thread, and from the question on screen to the engine's
//    Speaking state, against the time to show a question in the exercise window (the next operation pressed
//    and the window drawn).
#include "FakeCore.h"
#include "FakePlatform.h"
#include "FakePrinter.h"
#include "core/Pratica.h"
#include "platform/GestoreFinestre.h"
#include "platform/Moduli.h"
#include "platform/Servizi.h"
#include "platform/VoceInFilo.h"
#include "platform/VoceQt.h"
#include "windows/Finestre.h"
#include "windows/exercise/FrmOperativoMeno.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPluginLoader>
#include <QPushButton>
#include <QTest>
#include <QTextToSpeech>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace numerella;

namespace {

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds from fai() until the engine reports Speaking (-1 when it never does within 30 s).
template <class F> double finoAParlare(QTextToSpeech* motore, F fai)
{
    QEventLoop ciclo;
    bool parla = false;
    auto c = QObject::connect(motore, &QTextToSpeech::stateChanged, &ciclo, [&](QTextToSpeech::State s) {
        if (s == QTextToSpeech::Speaking) {
            parla = true;
            ciclo.quit();
        }
    });
    QTimer::singleShot(30000, &ciclo, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    fai();
    if (!parla)
        ciclo.exec();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QObject::disconnect(c);
    return parla ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString modulo = QStringLiteral(NUMERELLA_MODULO_VOCE);

    // The module loaded, as the program does at the first sentence.
    QElapsedTimer t;
    t.start();
    QPluginLoader caricatore(modulo);
    auto* mv = qobject_cast<ModuloVoce*>(caricatore.instance());
    if (!mv)
        qFatal("the voice module is not loaded: %s", qPrintable(caricatore.errorString()));
    const double msModulo = double(t.nsecsElapsed()) / 1e6;

    // The first question: the voice made as the module makes it (its engine on a thread of its own) and the
    // question handed over, on the window's thread; then the engine made there, the service started, and
    // the question said, up to the engine's Speaking state, told to this thread.
    QEventLoop attesaMotore;
    QEventLoop attesaParla;
    QTextToSpeech* motore = nullptr;
    double msParla = -1;
    QElapsedTimer dallaDomanda;
    t.restart();
    dallaDomanda.start();
    auto voce = std::make_unique<VoceInFilo>([&]() -> std::unique_ptr<Voce> {
        auto v = std::make_unique<VoceQt>(0);
        if (QTextToSpeech* m = v->motore()) {
            QObject::connect(m, &QTextToSpeech::stateChanged, &app, [&](QTextToSpeech::State s) {
                if (s == QTextToSpeech::Speaking && msParla < 0) {
                    msParla = double(dallaDomanda.nsecsElapsed()) / 1e6;
                    attesaParla.quit();
                }
            });
        }
        QMetaObject::invokeMethod(&app, [&, m = v->motore()] {
            motore = m;
            attesaMotore.quit();
        });
        return v;
    });
    LettoreVoce lettore(*voce);
    Modulo1 r;
    r.Addendo1 = 7;
    r.Addendo2 = 5;
    r.Forma = 1;
    lettore.domandaMostrata(r);
    const double usFinestra = double(t.nsecsElapsed()) / 1e3;
    attesaMotore.exec();
    if (!motore)
        qFatal("no Italian voice in the speech service");
    const double msPronto = double(dallaDomanda.nsecsElapsed()) / 1e6;
    if (msParla < 0) {
        QTimer::singleShot(30000, &attesaParla, &QEventLoop::quit);
        attesaParla.exec();
    }
    std::printf("first question: module loaded %.1f ms; on the window's thread, voice made and question handed "
                "over %.0f us; engine ready after %.1f ms, Speaking after %.1f ms\n",
                msModulo, usFinestra, msPronto, msParla);

    // Later questions, each cutting the previous one short.
    std::vector<double> dette;
    std::vector<double> consegne; // on the window's thread
    for (int i = 0; i < 11; ++i) {
        r.Addendo1 = 10 + i;
        r.Forma = std::int16_t(1 + i % 3);
        double us = 0;
        dette.push_back(finoAParlare(motore, [&] {
            QElapsedTimer h;
            h.start();
            lettore.domandaMostrata(r);
            us = double(h.nsecsElapsed()) / 1e3;
        }));
        consegne.push_back(us);
    }

    // A voice of the module closed while its engine is still being made (the program ending at once).
    t.restart();
    auto chiusa = mv->creaVoce(0);
    chiusa->pronuncia("Esatto");
    const double usCreata = double(t.nsecsElapsed()) / 1e3;
    t.restart();
    chiusa.reset();
    const double msChiusa = double(t.nsecsElapsed()) / 1e6;
    std::printf("module's voice made and a sentence handed over: %.0f us; closed while its engine is made: "
                "%.1f ms (the thread joined once the engine is made)\n",
                usCreata, msChiusa);

    // The question shown in the exercise window: the next operation pressed and the window drawn.
    Modulo1 registro;
    prova::OrologioFinto orologio;
    prova::CasualeFinto caso;
    prova::SuonoFinto suono;
    prova::MessaggiFinti messaggi;
    prova::CicalinoFinto cicalino;
    prova::AvviatoreFinto avviatore;
    prova::FabbricaStampanteFinta stampanti;
    prova::TerminazioneFinta terminazione;
    GestoreFinestre finestre{terminazione};
    Pratica pratica{registro, {orologio, caso, suono, {}}};
    Servizi servizi{pratica, orologio, caso, suono, messaggi, cicalino, avviatore, stampanti, finestre, {}};
    finestre.impostaServizi(servizi);
    dichiaraFinestre(finestre);
    prova::sceltaDiGiulia(registro);
    auto* f = finestre.mostra<FrmOperativoMeno>();
    if (!f || !QTest::qWaitForWindowExposed(f))
        qFatal("the exercise window is not shown");
    auto* casella = f->findChild<QLineEdit*>(QStringLiteral("TxtRisultato"));
    auto* avanti = f->findChild<QPushButton*>(QStringLiteral("CmdOperazione"));
    std::vector<double> mostrate;
    for (int i = 0; i < 9; ++i) {
        QTest::keyClicks(casella, QString::fromStdString(registro.RispostaEsatta).trimmed());
        QTest::keyClick(casella, Qt::Key_Return);
        QElapsedTimer m;
        m.start();
        avanti->click();
        f->grab();
        mostrate.push_back(double(m.nsecsElapsed()) / 1e6);
    }
    const double msDetta = mediana(dette);
    const double msMostrata = mediana(mostrate);
    std::printf("later question to Speaking, median of 11: %.1f ms; handed over on the window's thread: %.1f us\n",
                msDetta, mediana(consegne));
    std::printf("question shown in the exercise window (next operation, window drawn), median of 9: %.2f ms\n",
                msMostrata);
    std::printf("ratio, spoken / shown: %.1f\n", msDetta / msMostrata);
    return 0;
}

// Cost of the voice, printed as figures (run it under tests/platform/con-voce, or on a desktop with
// speech-dispatcher):
//  - at start (bench_voce_avvio, which links no Qt TextToSpeech, as the program): reading the settings and
//    making the voice and its reader; Qt TextToSpeech is not loaded before the first question;
//  - the first question said: the module loaded, the engine made (speech-dispatcher started when it is
//    not running) and the question handed over, up to the engine's Speaking state;
//  - a later question: from the question on screen to the engine's Speaking state, against the time to
//    show a question in the exercise window (the next operation pressed and the window drawn).
#include "FakeCore.h"
#include "FakePlatform.h"
#include "FakePrinter.h"
#include "platform/GestoreFinestre.h"
#include "platform/Moduli.h"
#include "platform/Servizi.h"
#include "platform/VoceQt.h"
#include "windows/Registro.h"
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

    // The first question: the module, the engine, the service.
    QElapsedTimer t;
    t.start();
    QPluginLoader caricatore(modulo);
    auto* mv = qobject_cast<ModuloVoce*>(caricatore.instance());
    if (!mv)
        qFatal("the voice module is not loaded: %s", qPrintable(caricatore.errorString()));
    const double msModulo = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    auto voce = mv->creaVoce(0);
    const double msMotore = double(t.nsecsElapsed()) / 1e6;
    auto* qt = dynamic_cast<VoceQt*>(voce.get());
    if (!qt || !qt->motore())
        qFatal("no Italian voice in the speech service");
    LettoreVoce lettore(*voce);
    Modulo1 r;
    r.Addendo1 = 7;
    r.Addendo2 = 5;
    r.Forma = 1;
    const double msPrima = finoAParlare(qt->motore(), [&] { lettore.domandaMostrata(r); });
    std::printf("first question: module loaded %.1f ms, engine made %.1f ms, question to Speaking %.1f ms\n", msModulo,
                msMotore, msPrima);

    // Later questions, each cutting the previous one short.
    std::vector<double> dette;
    for (int i = 0; i < 11; ++i) {
        r.Addendo1 = 10 + i;
        r.Forma = std::int16_t(1 + i % 3);
        dette.push_back(finoAParlare(qt->motore(), [&] { lettore.domandaMostrata(r); }));
    }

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
    Servizi servizi{registro, orologio, caso, suono, messaggi, cicalino, avviatore, stampanti, finestre, {}};
    finestre.impostaServizi(servizi);
    registraFinestre(finestre);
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
    std::printf("later question to Speaking, median of 11: %.1f ms\n", msDetta);
    std::printf("question shown in the exercise window (next operation, window drawn), median of 9: %.2f ms\n",
                msMostrata);
    std::printf("ratio, spoken / shown: %.1f\n", msDetta / msMostrata);
    return 0;
}

// The program: its command line, the real services, the window manager and the background window as the
// start-up object.
#include "app/AlPrimoSchermo.h"
#include "app/CartellaDati.h"
#include "app/Controllo.h"
#include "core/Pratica.h"
#include "platform/Applicazione.h"
#include "platform/CaricatoreModuli.h"
#include "platform/Finestra.h"
#include "platform/GestoreFinestre.h"
#include "platform/Impostazioni.h"
#include "platform/RegistroRisultati.h"
#include "platform/RipassoDalRegistro.h"
#include "platform/Servizi.h"
#include "platform/ServiziQt.h"
#include "platform/TraduzioniQt.h"
#include "platform/VoceDaModulo.h"
#include "windows/Finestre.h"
#include "windows/start/FrmInizio.h"
#include "windows/start/frmSfondo.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// True when the command line asks only for text (--help, --version): it is answered without a window
// system, so that it works on a console with no display.
bool soloTesto(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        for (const char* opzione : {"-h", "--help", "--help-all", "-?", "-v", "--version"})
            if (qstrcmp(argv[i], opzione) == 0)
                return true;
    return false;
}

// True when the command line asks for the installation check, which opens no window.
bool soloControllo(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--controlla") == 0)
            return true;
    return false;
}

const QCommandLineOption kControlla(QStringLiteral("controlla"),
                                    QStringLiteral("Controlla l'installazione (il suono, i moduli, i font), "
                                                   "scrive che cosa ha trovato e termina: 0 se è completa."));

// Answers --help and --version, which end the program, and ends it with an error on anything else. True
// when the installation check is asked for.
bool leggiRigaDiComando(const QCoreApplication& app)
{
    QCommandLineParser riga;
    riga.setApplicationDescription(QStringLiteral("NUMERELLA.1: esercizi di addizione per la scuola primaria."));
    riga.addHelpOption();
    riga.addVersionOption();
    riga.addOption(kControlla);
    riga.process(app);
    if (!riga.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "%s: argomento inatteso: %s\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(riga.positionalArguments().constFirst()));
        std::exit(EXIT_FAILURE);
    }
    return riga.isSet(kControlla);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("numerella"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NUMERELLA_VERSIONE));
    if (soloTesto(argc, argv)) {
        QCoreApplication testo(argc, argv);
        numerella::caricaTraduzioniQt();
        leggiRigaDiComando(testo);
        return EXIT_SUCCESS;
    }

    // The check shows no window: it needs no display.
    if (soloControllo(argc, argv) && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    numerella::Applicazione app(argc, argv);
    numerella::caricaTraduzioniQt();
    const bool controlla = leggiRigaDiComando(app);
    numerella::preparaApplicazione();
    // Ties the windows to the menu entry (and its icon) in the desktop's task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral(NUMERELLA_ID));

    numerella::Modulo1 scheda;
    numerella::OrologioQt orologio;
    numerella::CasualeMescolato caso;
    const QString cartellaProgramma = QCoreApplication::applicationDirPath();
    // Sound and printing are modules loaded when the program first plays or prints.
    const QString moduloSuono = numerella::percorsoModulo(cartellaProgramma, QStringLiteral(NUMERELLA_MODULO_SUONO));
    const QString moduloStampa = numerella::percorsoModulo(cartellaProgramma, QStringLiteral(NUMERELLA_MODULO_STAMPA));
    const QString moduloVoce = numerella::percorsoModulo(cartellaProgramma, QStringLiteral(NUMERELLA_MODULO_VOCE));
    // The chime is played from this folder: beside the program in a build tree, the data folder once installed.
    const QString cartellaSuono = numerella::cartellaDati(cartellaProgramma, QStringLiteral("positivo.wav"));
    const QString moduloRegistro =
        numerella::percorsoModulo(cartellaProgramma, QStringLiteral(NUMERELLA_MODULO_REGISTRO));
    if (controlla)
        return numerella::controllaInstallazione({QDir(cartellaSuono).filePath(QStringLiteral("positivo.wav")),
                                                  moduloSuono, moduloStampa, moduloRegistro},
                                                 stdout)
                   ? EXIT_SUCCESS
                   : EXIT_FAILURE;
    numerella::SuonoDaModulo suono(moduloSuono);
    numerella::MessaggiQt messaggi;
    app.impostaMessaggi(&messaggi);
    numerella::CicalinoQt cicalino;
    numerella::AvviatoreQt avviatore;
    // The printer is looked for only when something is printed.
    numerella::FabbricaStampanteDaModulo stampanti(messaggi, moduloStampa);
    numerella::TerminazioneQt terminazione;
    numerella::GestoreFinestre finestre(terminazione);
    numerella::Pratica pratica(scheda, {orologio, caso, suono, cartellaSuono.toStdString()});
    numerella::Servizi servizi{pratica,  orologio,  caso,      suono,    messaggi,
                               cicalino, avviatore, stampanti, finestre, cartellaSuono.toStdString()};
    finestre.impostaServizi(servizi);
    numerella::dichiaraFinestre(finestre);

    // The capabilities beyond the drill, each off unless the settings turn it on; they listen to the practice,
    // and no window knows them. Their modules are loaded at their first use.
    const numerella::Impostazioni impostazioni = numerella::leggiImpostazioni();
    // The results register: its module is loaded at the first question.
    const auto registroRisultati = numerella::RegistroRisultati::daImpostazioni(impostazioni, moduloRegistro);
    if (registroRisultati)
        pratica.aggiungiOsservatore(*registroRisultati);
    // The review brings back the facts a pupil misses: it reads them from the register.
    std::unique_ptr<numerella::RipassoDalRegistro> ripasso;
    if (registroRisultati && impostazioni.ripasso.attivo) {
        ripasso = std::make_unique<numerella::RipassoDalRegistro>(pratica, *registroRisultati, impostazioni.ripasso,
                                                                  impostazioni.fluenza.secondi);
        pratica.aggiungiOsservatore(*ripasso);
    }
    // The voice reads the practice aloud; F5 asks for the question again.
    std::unique_ptr<numerella::VoceDaModulo> voce;
    std::unique_ptr<numerella::LettoreVoce> lettore;
    if (impostazioni.voce.attiva) {
        voce = std::make_unique<numerella::VoceDaModulo>(moduloVoce, impostazioni.voce.velocita);
        lettore = std::make_unique<numerella::LettoreVoce>(*voce);
        pratica.aggiungiOsservatore(*lettore);
        servizi.ripetiDomanda = [&scheda, &lettore] { lettore->domandaRipetuta(scheda); };
    }

    // Once the first window is on screen, the register's module loads: it sends what waits and deletes what
    // is too old without delaying it.
    std::unique_ptr<numerella::AlPrimoSchermo> avvioRegistro;
    if (registroRisultati)
        avvioRegistro =
            std::make_unique<numerella::AlPrimoSchermo>([&registroRisultati] { registroRisultati->avvia(); });
    finestre.carica<numerella::frmSfondo>();
    app.esciSuSegnale();
    const int esito = app.exec();
    // The last window closed, "FINE SESSIONE" or a signal: a practice left with answers is told so.
    pratica.termina();
    if (registroRisultati)
        registroRisultati->termina(); // the register finishes its writing
    return esito;
}

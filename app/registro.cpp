// numerella-registro, the teacher's program: the register's window, or with --esporta a CSV file of the
// practices, with --importa-alunni a roster imported, with --esporta-alunno and --cancella-alunno a pupil's data
// exported or erased, without a window.
#include "app/CartellaDati.h"
#include "platform/ServiziQt.h"
#include "platform/StampanteQt.h"
#include "platform/TraduzioniQt.h"
#include "platform/VoceDaModulo.h"
#include "teacher/actions/AlunnoDaRigaDiComando.h"
#include "teacher/actions/Esportazione.h"
#include "teacher/actions/ImportaAlunni.h"
#include "teacher/window/FinestraRegistro.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

namespace {

// Matches an argument given exactly or in the "option=value" form that QCommandLineParser accepts.
// For example, "--esporta=out.csv" matches "--esporta". "--esporta-alunno" does not match it,
// since that is neither equal to "--esporta" nor starts with "--esporta=".
bool haOpzione(int argc, char** argv, std::initializer_list<const char*> opzioni)
{
    for (int i = 1; i < argc; ++i)
        for (const char* opzione : opzioni)
            if (qstrcmp(argv[i], opzione) == 0 || QByteArray(argv[i]).startsWith(QByteArray(opzione) + '='))
                return true;
    return false;
}

// True when the command line needs no window (--esporta, --esporta-fatti, --importa-alunni, --cancella-alunno,
// --help, --version).
bool senzaFinestra(int argc, char** argv)
{
    // These options get a plain QCoreApplication, with no window system. --esporta-alunno is left
    // out because its PDF needs a QGuiApplication, and options such as --da alone lead to the
    // window.
    return haOpzione(argc, argv,
                     {"-h", "--help", "--help-all", "-?", "-v", "--version", "--esporta", "--esporta-fatti",
                      "--importa-alunni", "--cancella-alunno"});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("numerella-registro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NUMERELLA_VERSIONE));
    std::unique_ptr<QCoreApplication> app;
    // Three kinds of application, from least to most needs: core for text-only actions, gui on the
    // offscreen platform for the PDF, and widgets for the register's window.
    if (senzaFinestra(argc, argv)) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else if (haOpzione(argc, argv, {"--esporta-alunno"})) {
        // The PDF needs fonts, not a screen: it is written from a terminal too.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QApplication>(argc, argv);
    }
    // Called only after the application object exists, whichever kind it is.
    numerella::caricaTraduzioniQt(); // Qt's own texts (dialog buttons, the calendar, the context menus) in Italian

    QCommandLineParser riga;
    riga.setApplicationDescription(QStringLiteral("Registro di NUMERELLA.1: le pratiche degli alunni, i grafici, "
                                                  "l'elenco della classe e l'esportazione in CSV."));
    riga.addHelpOption();
    riga.addVersionOption();
    const QCommandLineOption esporta(QStringLiteral("esporta"),
                                     QStringLiteral("Esporta le pratiche in CSV nel file (- per lo standard output)."),
                                     QStringLiteral("file"));
    const QCommandLineOption da(QStringLiteral("da"), QStringLiteral("Solo le pratiche da questo giorno (AAAA-MM-GG)."),
                                QStringLiteral("giorno"));
    const QCommandLineOption a(QStringLiteral("a"),
                               QStringLiteral("Solo le pratiche fino a questo giorno (AAAA-MM-GG)."),
                               QStringLiteral("giorno"));
    const QCommandLineOption locale(QStringLiteral("locale"),
                                    QStringLiteral("Legge il registro di questo computer anche quando le impostazioni "
                                                   "nominano un server."));
    const QCommandLineOption esportaFatti(
        QStringLiteral("esporta-fatti"),
        QStringLiteral("Esporta in CSV i fatti di ogni alunno (una riga per alunno e somma) nel file (- per lo "
                       "standard output)."),
        QStringLiteral("file"));
    const QCommandLineOption importa(QStringLiteral("importa-alunni"),
                                     QStringLiteral("Importa gli alunni di un file CSV (Cognome, Nome, Classe) "
                                                    "nell'anno scolastico."),
                                     QStringLiteral("file"));
    const QCommandLineOption anno(QStringLiteral("anno"),
                                  QStringLiteral("Con --importa-alunni e --classe: l'anno scolastico (2026/2027); "
                                                 "quello in corso se manca. Con --esporta-alunno e "
                                                 "--cancella-alunno: l'anno in cui cercare l'alunno; ogni anno se "
                                                 "manca."),
                                  QStringLiteral("anno"));
    const QCommandLineOption esportaAlunno(
        QStringLiteral("esporta-alunno"),
        QStringLiteral("Esporta in CSV e PDF tutti i dati dell'alunno (nome da digitare, o cognome e nome), di ogni "
                       "anno scolastico, nella cartella di --cartella. Esce con 1 se il ruolo non vede tutto."),
        QStringLiteral("nome"));
    const QCommandLineOption cartella(QStringLiteral("cartella"),
                                      QStringLiteral("Con --esporta-alunno: la cartella dei file."),
                                      QStringLiteral("cartella"));
    const QCommandLineOption cancellaAlunno(
        QStringLiteral("cancella-alunno"),
        QStringLiteral("Cancella senza chiedere tutti i dati dell'alunno (nome da digitare, o cognome e nome), di ogni "
                       "anno scolastico; scrive che cosa ha cancellato e che cosa il ruolo non raggiunge, ed esce "
                       "con 1 se è rimasto qualcosa."),
        QStringLiteral("nome"));
    const QCommandLineOption classe(QStringLiteral("classe"),
                                    QStringLiteral("Con --esporta e --esporta-fatti: solo le pratiche degli alunni "
                                                   "della classe. Con --importa-alunni: la classe di tutti gli "
                                                   "alunni di un file senza la colonna Classe, o la sola classe "
                                                   "presa da un file che ce l'ha."),
                                    QStringLiteral("nome"));
    riga.addOptions(
        {esporta, esportaFatti, da, a, locale, importa, anno, classe, esportaAlunno, cartella, cancellaAlunno});
    // process answers --help and --version and ends the program, and it also ends it on an unknown
    // option.
    riga.process(*app);
    if (!riga.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "numerella-registro: argomento inatteso: %s\n",
                     qPrintable(riga.positionalArguments().constFirst()));
        // Status 2 is kept for command-line mistakes, apart from the 1 the actions' own help texts
        // promise.
        return 2;
    }
    numerella::docente::Periodo periodo;
    // Each pair links an option to the field of periodo it fills, so both --da and --a share one
    // parse-and-check path.
    for (const auto& [opzione, giorno] : {std::pair{&da, &periodo.da}, std::pair{&a, &periodo.a}}) {
        if (!riga.isSet(*opzione))
            continue;
        *giorno = numerella::docente::leggiGiorno(riga.value(*opzione));
        if (!giorno->isValid()) {
            std::fprintf(stderr, "numerella-registro: giorno non valido per --%s: %s (si scrive AAAA-MM-GG)\n",
                         qPrintable(opzione->names().constFirst()), qPrintable(riga.value(*opzione)));
            return 2;
        }
    }
    // An option given empty is given: null only when it is missing.
    const auto dato = [&riga](const QCommandLineOption& o) {
        return riga.isSet(o) ? QStringLiteral("%1").arg(riga.value(o)) : QString();
    };
    // Only one action runs, checked in this order: erase, pupil export, roster import, facts
    // export, practices export. Whatever the chosen action returns becomes the program's exit
    // status.
    if (riga.isSet(cancellaAlunno))
        return numerella::docente::cancellaAlunnoDaRigaDiComando(riga.value(cancellaAlunno), dato(anno),
                                                                 riga.isSet(locale));
    if (riga.isSet(esportaAlunno))
        return numerella::docente::esportaAlunnoDaRigaDiComando(riga.value(esportaAlunno), riga.value(cartella),
                                                                dato(anno), riga.isSet(locale),
                                                                QDateTime::currentDateTime());
    if (riga.isSet(importa))
        return numerella::docente::importaDaRigaDiComando(riga.value(importa), dato(anno), dato(classe),
                                                          riga.isSet(locale), QDate::currentDate());
    if (riga.isSet(esportaFatti))
        return numerella::docente::esportaDaRigaDiComando(riga.value(esportaFatti), periodo, riga.isSet(locale),
                                                          numerella::docente::Esportato::Fatti, dato(classe),
                                                          dato(anno));
    if (riga.isSet(esporta))
        return numerella::docente::esportaDaRigaDiComando(riga.value(esporta), periodo, riga.isSet(locale),
                                                          numerella::docente::Esportato::Pratiche, dato(classe),
                                                          dato(anno));

    // Reached when no action option is set; the widgets below need the QApplication chosen above
    // for that case.
    QGuiApplication::setDesktopFileName(QStringLiteral(NUMERELLA_ID_REGISTRO));
    // The icon theme's entry is used when the desktop has one; otherwise the SVG built into the
    // program's resources is used.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(NUMERELLA_ID_REGISTRO),
                                                 QIcon(QStringLiteral(":/numerella/icona-registro.svg"))));
    numerella::MessaggiQt messaggi;
    numerella::FabbricaStampanteQt stampanti(messaggi);
    // What the voice lacks is asked of the pupil's program's voice module, beside this program or installed.
    const QString moduloVoce =
        numerella::percorsoModulo(QCoreApplication::applicationDirPath(), QStringLiteral(NUMERELLA_MODULO_VOCE));
    // The voice module is examined only when the window calls this, never at start-up.
    const auto mancaPerLaVoce = [moduloVoce] { return numerella::diagnosiVoce(moduloVoce); };
    numerella::docente::FinestraRegistro finestra({messaggi, stampanti, {}, {}, mancaPerLaVoce, {}});
    finestra.show();
    // avvia is told about --locale, so it reads this computer's register even when the settings
    // name a server.
    finestra.avvia(riga.isSet(locale));
    // The event loop runs until the register's window is closed, and its status becomes the
    // program's.
    return app->exec();
}

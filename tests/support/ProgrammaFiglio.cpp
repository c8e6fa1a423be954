/*
 * Starts the test program a second time as the pupil's program and drives a practice inside it.
 * The parent builds the child's environment in the constructor, so that the child's data and
 * settings resolve inside the test's folder. usaServer, imposta and tieniErrori only take effect
 * if they are called before avvia, which writes the settings file and starts the child. The parent
 * then reads the child's standard output line by line with riga. On the child's side, main()
 * checks eIlProgramma and calls diPronto once its application exists. PraticaFinta::gioca plays
 * answers through the real practice on fake devices.
 */
#include "ProgrammaFiglio.h"

#include "core/Regole.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace numerella::prova {

namespace {

const char* const kArgomento = "--programma";

} // namespace

ProgrammaFiglio::ProgrammaFiglio(const QString& cartella)
    : m_cartella(cartella), m_ambiente(QProcessEnvironment::systemEnvironment())
{
    m_ambiente.insert(QStringLiteral("XDG_DATA_HOME"), QDir(m_cartella).filePath(QStringLiteral("dati")));
    m_ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(m_cartella).filePath(QStringLiteral("config")));
    // The fallback configuration search is pointed at a folder this code never creates, so the
    // only settings the child can find are the ones avvia writes.
    m_ambiente.insert(QStringLiteral("XDG_CONFIG_DIRS"), QDir(m_cartella).filePath(QStringLiteral("nessuna")));
    m_ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
}

bool ProgrammaFiglio::avvia(const QStringList& argomenti)
{
    // This is the numerella folder under the XDG_CONFIG_HOME given to the child, where it looks
    // for numerella.conf.
    const QString config = QDir(m_cartella).filePath(QStringLiteral("config/numerella"));
    if (!QDir().mkpath(config))
        return false;
    {
        // The inner block destroys the QSettings object, so the file is fully written before the
        // child is started and reads it.
        QSettings f(config + QStringLiteral("/numerella.conf"), QSettings::IniFormat);
        f.setValue(QStringLiteral("registro/attivo"), true);
        if (m_server) {
            f.setValue(QStringLiteral("server/host"), m_server->host);
            f.setValue(QStringLiteral("server/porta"), m_server->porta);
            f.setValue(QStringLiteral("server/database"), m_server->database);
            f.setValue(QStringLiteral("server/utente"), m_server->utente);
            f.setValue(QStringLiteral("server/sslmode"), m_server->sslmode);
        }
        f.sync();
        // sync() reports a write failure only through status(); avvia then fails before any
        // process is started.
        if (f.status() != QSettings::NoError)
            return false;
    }
    m_processo.setProcessEnvironment(m_ambiente);
    // With tieniErrori the child's standard error stays readable through processo(); otherwise it
    // goes straight to the test's own standard error.
    m_processo.setProcessChannelMode(m_tieniErrori ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    // The child is this same executable, marked by kArgomento as its first argument, followed by
    // the caller's arguments.
    m_processo.start(QCoreApplication::applicationFilePath(), QStringList{QString::fromLatin1(kArgomento)} + argomenti);
    // riga() returns an empty array on a one-minute silence, so a child that never reports ready
    // makes avvia return false rather than hang.
    return m_processo.waitForStarted() && riga() == "pronto";
}

QByteArray ProgrammaFiglio::riga()
{
    // A readyRead can deliver part of a line, so the loop waits until a whole line is buffered;
    // each wait gets its own 60 s.
    while (!m_processo.canReadLine())
        if (!m_processo.waitForReadyRead(60000))
            return {};
    return m_processo.readLine().trimmed();
}

QString ProgrammaFiglio::archivio() const
{
    return QDir(m_cartella).filePath(QStringLiteral("dati/numerella/registro.sqlite"));
}

bool ProgrammaFiglio::eIlProgramma(int argc, char** argv)
{
    // argc is checked first, so argv[1] is only read when it exists.
    return argc > 1 && std::strcmp(argv[1], kArgomento) == 0;
}

void ProgrammaFiglio::diPronto(QCoreApplication& app)
{
    // Said from inside the loop: what the parent does next (a signal, a line on standard input) is read by it.
    QTimer::singleShot(0, &app, [] {
        std::printf("pronto\n");
        std::fflush(stdout);
    });
}

// gioca starts a practice through its real sequence of calls; it must be followed by nothing else
// on the practice for the trailing unanswered question to stay on screen.
void PraticaFinta::gioca(const char* nome, const Fascia& fascia, const Modo& modo, int risposte, int secondi,
                         bool (*sbagliata)(int))
{
    pratica.impostaNome(nome);
    pratica.scegliFascia(fascia);
    pratica.scegliModo(modo);
    pratica.inizia();
    for (int n = 1; n <= risposte; ++n) {
        pratica.nuovaDomanda();
        // The fake clock is moved forward before each answer, so each answer is timed at exactly
        // `secondi` seconds.
        orologio.ora += secondi;
        // A wrong answer is the exact answer with a "1" appended, which can never equal it.
        const std::string data = sbagliata(n) ? scheda.RispostaEsatta + "1" : scheda.RispostaEsatta;
        pratica.scriviRisposta(data);
        pratica.verifica(data);
        // After every kOperazioniPerEsercizio answers a new exercise begins; in between, the
        // practice only moves to the next operation.
        if (n % kOperazioniPerEsercizio == 0)
            pratica.nuovoEsercizio();
        else
            pratica.prossimaOperazione();
    }
    // The final question is asked but never answered, so the practice stays open and incomplete.
    pratica.nuovaDomanda();
}

} // namespace numerella::prova

#pragma once
// The test program started again as the pupil's program: its main() runs the program's part when the first
// argument is "--programma" (ProgrammaFiglio::eIlProgramma). The child keeps its settings and data in a folder
// of the test's own, has the register on, and says "pronto" on standard output once its event loop runs
// (ProgrammaFiglio::diPronto): a test waits for that line, never for a time.
#include "FakeCore.h"
#include "core/Modulo1.h"
#include "core/Pratica.h"
#include "core/Scelte.h"
#include "register/PraticaRegistrata.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

class QCoreApplication;

namespace numerella::prova {

// The parent's side.
class ProgrammaFiglio
{
public:
    // Settings under `cartella`/config, data under `cartella`/dati.
    explicit ProgrammaFiglio(const QString& cartella);

    // The school's server in the child's settings (none unless given).
    void usaServer(const ConfigurazioneServer& server) { m_server = server; }
    // A variable of the child's environment; QT_QPA_PLATFORM is offscreen unless given here.
    void imposta(const QString& nome, const QString& valore) { m_ambiente.insert(nome, valore); }
    // The child's standard error kept in processo() instead of passed on to the test's own.
    void tieniErrori() { m_tieniErrori = true; }

    // Writes the settings and starts the child with "--programma" and `argomenti`; true once it said "pronto".
    bool avvia(const QStringList& argomenti = {});
    // The child's next line on standard output, trimmed; empty when none comes within a minute.
    QByteArray riga();
    QProcess& processo() { return m_processo; }
    // The PC's store the child writes.
    QString archivio() const;

    // The child's side: whether this process is the child, and its word once `app`'s event loop runs.
    static bool eIlProgramma(int argc, char** argv);
    static void diPronto(QCoreApplication& app);

private:
    QString m_cartella;
    std::optional<ConfigurazioneServer> m_server;
    QProcessEnvironment m_ambiente;
    bool m_tieniErrori = false;
    QProcess m_processo;
};

// The child's side: a practice of Modulo1 on the fakes' clock, random source and sound, as app/main.cpp
// makes the real one.
struct PraticaFinta
{
    Modulo1 scheda;
    OrologioFinto orologio;
    CasualeFinto caso;
    SuonoFinto suono;
    Pratica pratica{scheda, {orologio, caso, suono, "/cartella/del/programma"}};

    // `nome`'s practice at `fascia` in `modo`: `risposte` answers `secondi` apart through the practice's own
    // functions, those for which `sbagliata(n)` holds wrong (n from 1), a new exercise after every tenth; the
    // next question is then on screen, unanswered.
    void gioca(const char* nome, const Fascia& fascia, const Modo& modo, int risposte, int secondi,
               bool (*sbagliata)(int));
};

} // namespace numerella::prova

#pragma once
// The program's side of the results register: a listener of the practice's moments that stamps what the
// core cannot know (the practice's UUID, the computer, the user account, the wall-clock start and end)
// and hands a copy of each finished or unfinished practice to the register's worker without waiting.
// The register module (ModuloRegistro.h) is loaded when the first question of the day appears, so never
// before the first window is shown; with the register off none of this exists and no file is opened.
#include "core/Osservatore.h"
#include "platform/Impostazioni.h"
#include "register/PraticaRegistrata.h"

#include <QDateTime>
#include <functional>
#include <memory>

namespace numerella {

// What the listener reads from the world, behind functions that tests replace.
struct TimbriRegistro
{
    std::function<QDateTime()> adesso; // the real one in UTC (cheap); shown as local time when written
    std::function<QString()> nuovoId;
    QString computer;
    QString utente;
    bool macchinaDaLeggere = false; // computer and utente are read at the first question
    bool utenteDaTenere = true;     // false: the account's name is neither read nor kept
    static TimbriRegistro veri();
};

class RegistroRisultati : public OsservatorePratica
{
public:
    using FabbricaScrittore = std::function<std::unique_ptr<ScrittoreRegistro>()>;
    RegistroRisultati(FabbricaScrittore fabbrica, TimbriRegistro timbri = TimbriRegistro::veri());
    ~RegistroRisultati() override;

    // The register the settings ask for, through the module at `percorsoModulo`; nullptr when it is off.
    static std::unique_ptr<RegistroRisultati> daImpostazioni(const Impostazioni& impostazioni,
                                                             const QString& percorsoModulo);

    void praticaIniziata() override;
    void domandaMostrata(const Modulo1&) override;
    void rispostaRegistrata(const Resoconto& inCorso) override;
    void praticaFinita(const ResocontoCondiviso& resoconto) override;
    void praticaIncompiuta(const ResocontoCondiviso& resoconto) override;

    // Starts the worker (loading the module): it writes what earlier runs left, ends the practices a crash
    // left open, deletes what is too old and sends what waits. Called once the first window is shown.
    void avvia() { scrittore(); }
    // At the program's end, after the practice's own end: lets the worker finish its writing, and its
    // sending for at most `millisecondi`; a server that holds it longer is not waited for (what it has not
    // got stays queued in the PC's store), so that the program ends within two seconds.
    bool termina(int millisecondi = kAttesaFineMs);
    static constexpr int kAttesaFineMs = 400;
    // Asks the worker for one pupil's facts (loading the module when it is not yet): `risposta` as
    // ScrittoreRegistro::chiediFatti says, on the worker's thread. False, and no answer, without a worker.
    bool chiediFatti(const QString& nome, double secondiFluenza, ScrittoreRegistro::RispostaFatti risposta);
    // True once the writer has been asked for (the module loaded).
    bool avviato() const { return m_avviato; }

private:
    // Stamps the practice and hands it to the worker, which makes the register's copy of it: the GUI thread
    // only reads the clock and queues the core's copy.
    void consegna(const ResocontoCondiviso& resoconto);
    ScrittoreRegistro* scrittore();

    FabbricaScrittore m_fabbrica;
    TimbriRegistro m_timbri;
    std::unique_ptr<ScrittoreRegistro> m_scrittore;
    bool m_avviato = false;
    // The practice under way: its id and start, made when its first question appeared.
    QString m_id;
    QDateTime m_inizio;
};

ConfigurazioneRegistro configurazioneRegistro(const Impostazioni& impostazioni);
ConfigurazioneServer configurazioneServer(const ImpostazioniServer& server);

} // namespace numerella

/*
 * Runs the installation check. controllaInstallazione looks at the chime file, loads the sound and
 * printing modules through modulo<I>, reads the settings and, when they turn the results register
 * on, loads its module and lets it run its own verifica. It then looks up the operations sheet's
 * fixed-pitch font and the certificate's Arial. Each finding goes through scrivi as one line on
 * the given stream, and each required item is ANDed into the single result. The certificate font
 * is printed but never counted, and settings warnings fail the check even with the register off.
 */
#include "app/Controllo.h"

#include "platform/Aspetto.h"
#include "platform/CaricatoreModuli.h"
#include "platform/FoglioOperazioni.h"
#include "platform/Impostazioni.h"
#include "platform/OrigineFont.h"
#include "platform/RegistroRisultati.h"
#include "register/ModuloRegistro.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <functional>

namespace numerella {

namespace {

void scrivi(std::FILE* uscita, const QString& riga)
{
    // toLocal8Bit converts to the locale's encoding, so the accented Italian texts print as the
    // console expects.
    std::fprintf(uscita, "%s\n", riga.toLocal8Bit().constData());
}

// The family that a font name turns into on this machine.
QString risolto(const QFont& font)
{
    // QFontInfo gives the family the font database actually matched, which can differ from the one
    // asked for when that one is not installed.
    return QFontInfo(font).family();
}

// Loads the module as the program does at its first use; true when it offers the interface I.
template <class I>
bool modulo(std::FILE* uscita, const QString& nome, const QString& percorso, const std::function<bool(I&)>& poi = {})
{
    CaricatoreModulo caricatore(percorso);
    QObject* istanza = caricatore.istanza();
    // A null instance means the library did not load at all; a non-null one that fails the cast is
    // some other plugin, reported separately.
    const bool caricato = qobject_cast<I*>(istanza) != nullptr;
    QString esito = QStringLiteral("caricato");
    if (!istanza)
        esito = QStringLiteral("non caricato (%1)").arg(caricatore.errore());
    else if (!caricato)
        esito = QStringLiteral("non caricato (non è il modulo atteso)");
    scrivi(uscita, QStringLiteral("%1: %2 %3").arg(nome, QDir::toNativeSeparators(percorso), esito));
    // poi runs only on a module that passed the cast, so verifica is never reached when loading
    // failed; with no poi, loading alone decides.
    return caricato && (!poi || poi(*qobject_cast<I*>(istanza)));
}

// The settings as read, and the results register when they turn it on.
bool controllaRegistro(std::FILE* uscita, const QString& percorsoModulo)
{
    QStringList avvisi;
    const Impostazioni imp = leggiImpostazioni(&avvisi);
    QStringList letti;
    for (const QString& f : fileImpostazioniPresenti())
        letti << QDir::toNativeSeparators(f);
    scrivi(uscita, letti.isEmpty() ? QStringLiteral("impostazioni: nessun file, valori predefiniti")
                                   : QStringLiteral("impostazioni: lette da %1").arg(letti.join(QStringLiteral(", "))));
    for (const QString& a : avvisi)
        scrivi(uscita, QStringLiteral("impostazioni: %1").arg(a));
    if (!imp.registro.attivo) {
        scrivi(uscita, QStringLiteral("registro dei risultati: spento"));
        // The register being off does not make this part pass: any settings warning still fails
        // the check.
        return avvisi.isEmpty();
    }
    const ImpostazioniServer& s = imp.server;
    scrivi(uscita, QStringLiteral("registro dei risultati: acceso, conserva_giorni=%1, %2")
                       .arg(imp.registro.conservaGiorni)
                       .arg(s.attivo() ? QStringLiteral("server host=%1 porta=%2 database=%3 utente=%4 sslmode=%5")
                                             .arg(s.host, QString::number(s.porta), s.database, s.utente, s.sslmode)
                                       : QStringLiteral("nessun server")));
    const bool registro =
        modulo<ModuloRegistro>(uscita, QStringLiteral("modulo del registro"), percorsoModulo, [&](ModuloRegistro& m) {
            QStringList righe;
            // verifica gets the configuration built from the same settings just printed, and its
            // own report lines are passed straight through.
            const bool ok = m.verifica(configurazioneRegistro(imp), &righe);
            for (const QString& r : righe)
                scrivi(uscita, r);
            return ok;
        });
    return registro && avvisi.isEmpty();
}

} // namespace

bool controllaInstallazione(const DaControllare& cosa, std::FILE* uscita)
{
    bool tutto = true;
    const QFileInfo suono(cosa.suono);
    // An empty file counts as missing, as do a folder or an absent path.
    const bool suonoPresente = suono.isFile() && suono.size() > 0;
    scrivi(uscita, QStringLiteral("suono: %1 %2")
                       .arg(QDir::toNativeSeparators(cosa.suono),
                            suonoPresente ? QStringLiteral("presente") : QStringLiteral("mancante")));
    // &= keeps every later check running after a failure, so every finding still gets printed.
    tutto &= suonoPresente;
    tutto &= modulo<ModuloSuono>(uscita, QStringLiteral("modulo del suono"), cosa.moduloSuono);
    tutto &= modulo<ModuloStampa>(uscita, QStringLiteral("modulo della stampa"), cosa.moduloStampa);
    tutto &= controllaRegistro(uscita, cosa.moduloRegistro);

    OrigineFontSistema sistema;
    const QString foglio = fontPassoFisso(fontDellaStampante(sistema));
    // An empty name fails the check, and the line names the families the sheet needs.
    if (foglio.isEmpty())
        scrivi(uscita, QStringLiteral("font del foglio delle operazioni: mancante (serve Courier o Courier New)"));
    else
        scrivi(uscita,
               QStringLiteral("font del foglio delle operazioni: %1 (%2)").arg(foglio, risolto(fontDi(foglio, 10))));
    tutto &= !foglio.isEmpty();
    // Arial is only reported with the family it resolves to; it never changes the result.
    scrivi(uscita, QStringLiteral("font dell'attestato: Arial (%1)").arg(risolto(arial(12))));

    scrivi(uscita,
           tutto ? QStringLiteral("esito: installazione completa") : QStringLiteral("esito: installazione incompleta"));
    return tutto;
}

} // namespace numerella

#include "app/Controllo.h"

#include "platform/Aspetto.h"
#include "platform/CaricatoreModuli.h"
#include "platform/OrigineFont.h"
#include "windows/reports/FrmStampa.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>

namespace numerella {

namespace {

void scrivi(std::FILE* uscita, const QString& riga)
{
    std::fprintf(uscita, "%s\n", riga.toLocal8Bit().constData());
}

// The family that a font name turns into on this machine.
QString risolto(const QFont& font)
{
    return QFontInfo(font).family();
}

// Loads the module as the program does at its first use; true when it offers the interface I.
template <class I> bool modulo(std::FILE* uscita, const QString& nome, const QString& percorso)
{
    CaricatoreModulo caricatore(percorso);
    QObject* istanza = caricatore.istanza();
    const bool caricato = qobject_cast<I*>(istanza) != nullptr;
    QString esito = QStringLiteral("caricato");
    if (!istanza)
        esito = QStringLiteral("non caricato (%1)").arg(caricatore.errore());
    else if (!caricato)
        esito = QStringLiteral("non caricato (non è il modulo atteso)");
    scrivi(uscita, QStringLiteral("%1: %2 %3").arg(nome, QDir::toNativeSeparators(percorso), esito));
    return caricato;
}

} // namespace

bool controllaInstallazione(const DaControllare& cosa, std::FILE* uscita)
{
    bool tutto = true;
    const QFileInfo suono(cosa.suono);
    const bool suonoPresente = suono.isFile() && suono.size() > 0;
    scrivi(uscita, QStringLiteral("suono: %1 %2")
                       .arg(QDir::toNativeSeparators(cosa.suono),
                            suonoPresente ? QStringLiteral("presente") : QStringLiteral("mancante")));
    tutto &= suonoPresente;
    tutto &= modulo<ModuloSuono>(uscita, QStringLiteral("modulo del suono"), cosa.moduloSuono);
    tutto &= modulo<ModuloStampa>(uscita, QStringLiteral("modulo della stampa"), cosa.moduloStampa);

    OrigineFontSistema sistema;
    const QString foglio = FrmStampa::cercaFontPassoFisso(fontDellaStampante(sistema));
    if (foglio.isEmpty())
        scrivi(uscita, QStringLiteral("font del foglio delle operazioni: mancante (serve Courier o Courier New)"));
    else
        scrivi(uscita,
               QStringLiteral("font del foglio delle operazioni: %1 (%2)").arg(foglio, risolto(fontDi(foglio, 10))));
    tutto &= !foglio.isEmpty();
    scrivi(uscita, QStringLiteral("font dell'attestato: Arial (%1)").arg(risolto(arial(12))));

    scrivi(uscita,
           tutto ? QStringLiteral("esito: installazione completa") : QStringLiteral("esito: installazione incompleta"));
    return tutto;
}

} // namespace numerella

/*
 * Builds the Italian sentences that the teacher's window shows about a server login role: which
 * classes the role sees, a refusal followed by the server's own text, and how the role's rights
 * limit a deletion. Each function only formats text from its arguments.
 */
#include "teacher/window/Ruolo.h"

namespace numerella::docente {

QString testoRuolo(const Ruolo& r)
{
    // A role that sees every class gets this sentence even when its class list is not empty.
    if (r.tutteLeClassi)
        return QStringLiteral("Il ruolo %1 può vedere tutte le classi.").arg(r.nome);
    if (r.classi.isEmpty())
        return QStringLiteral("Il ruolo %1 non ha classi: può vedere solo i nomi non ancora assegnati.").arg(r.nome);
    // With the classes 2A and 4B this reads "le classi 2A, 4B"; a single class takes "la classe".
    return QStringLiteral("Il ruolo %1 può vedere %2 %3 e i nomi non ancora assegnati.")
        .arg(r.nome, r.classi.size() == 1 ? QStringLiteral("la classe") : QStringLiteral("le classi"),
             r.classi.join(QStringLiteral(", ")));
}

QString testoPermesso(const QString& ruolo, const QString& cosa, const ErroreRegistro& errore)
{
    return QStringLiteral("Il server della scuola non permette al ruolo %1 di %2.").arg(ruolo, cosa) + QChar(13) +
           errore.testo;
}

QString testoLimitato(const QString& ruolo, qint64 chieste, qint64 cancellate)
{
    // The chained arg calls fill %1, %2 and %3 in order: 3 deleted of 10 asked reads "cancellato 3
    // delle 10 pratiche chieste".
    return QStringLiteral("Il server della scuola ha cancellato %1 delle %2 pratiche chieste: al ruolo %3 le sue "
                          "regole di accesso lasciano cancellare solo le pratiche delle sue classi e dei nomi non "
                          "ancora assegnati.")
        .arg(cancellate)
        .arg(chieste)
        .arg(ruolo);
}

QString testoSoloProprie(const Ruolo& r)
{
    if (r.tutteLeClassi)
        return {};
    return QStringLiteral("Il ruolo %1 cancella solo le pratiche delle sue classi e dei nomi non ancora assegnati: "
                          "quelle delle altre classi restano nel registro.")
        .arg(r.nome);
}

} // namespace numerella::docente

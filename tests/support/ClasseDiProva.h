#pragma once
// A class whose register has known answers: three pupils, seven practices. Anna is written three ways
// ("Anna", " anna ", "ANNA"), Nicolò two ("Nicolò", "NICOLÒ": case beyond ASCII), and the third pupil's
// name holds a quote, a ';', a line break and an accent. Every practice has the operations of
// prova::pratica(): operation n is primo 10 + n, secondo 200 - n, shape 1 + n % 3, missed when n % 3 == 0.
#include "PraticheDiProva.h"

#include <QList>

namespace numerella::prova {

inline const QString kNomeDifficile = QStringLiteral("Zoè \"la\"; rossa\nbis");

inline PraticaRegistrata praticaDellaClasse(const QString& nome, const QString& inizio, int fascia, int voto,
                                            int risposte, qint64 tempoPerEsercizio)
{
    PraticaRegistrata p = pratica(nome, risposte);
    p.inizio = inizio;
    p.fine = inizio;
    p.fascia = fascia;
    p.voto = voto;
    p.giudizio = p.completa ? QStringLiteral("BUONO") : QString();
    // Unfinished practices reach only their first exercise here.
    p.tempi = {tempoPerEsercizio, p.completa ? tempoPerEsercizio : 0, p.completa ? tempoPerEsercizio : 0,
               p.completa ? tempoPerEsercizio : 0};
    return p;
}

inline QList<PraticaRegistrata> classeDiProva()
{
    return {
        praticaDellaClasse(QStringLiteral("Anna"), QStringLiteral("2026-10-01T09:00:00+02:00"), 1, 6, 40, 100),
        praticaDellaClasse(QStringLiteral(" anna "), QStringLiteral("2026-10-08T09:00:00+02:00"), 1, 8, 40, 50),
        praticaDellaClasse(QStringLiteral("ANNA"), QStringLiteral("2026-11-05T10:00:00+01:00"), 3, 10, 40, 25),
        praticaDellaClasse(QStringLiteral("Anna"), QStringLiteral("2026-11-20T10:00:00+01:00"), 1, 0, 10, 60),
        praticaDellaClasse(QStringLiteral("Nicolò"), QStringLiteral("2026-10-02T11:00:00+02:00"), 2, 5, 40, 40),
        praticaDellaClasse(QStringLiteral("NICOLÒ"), QStringLiteral("2026-10-03T11:00:00+02:00"), 2, 7, 40, 40),
        praticaDellaClasse(kNomeDifficile, QStringLiteral("2026-10-05T12:00:00+02:00"), 4, 0, 5, 30),
    };
}

} // namespace numerella::prova

#pragma once
// Practices for the register's tests: whole ones as a pupil would leave them, with names that must be kept
// as typed.
#include "register/PraticaRegistrata.h"

#include <QUuid>

namespace numerella::prova {

inline QString nuovoId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A practice of `risposte` operations answered (40: complete), every third one wrong.
inline PraticaRegistrata pratica(const QString& nome = QStringLiteral("Giulia"), int risposte = 40,
                                 const QString& id = nuovoId())
{
    PraticaRegistrata p;
    p.id = id;
    p.nome = nome;
    p.computer = QStringLiteral("aula2-pc07");
    p.utente = QStringLiteral("alunno");
    p.inizio = QStringLiteral("2026-03-02T09:15:07+01:00");
    p.fine = QStringLiteral("2026-03-02T09:31:40+01:00");
    p.fascia = 3;
    p.modo = QStringLiteral("Trova la somma");
    p.completa = risposte == 40;
    p.risposte = risposte;
    for (int n = 1; n <= risposte; ++n) {
        OperazioneRegistrata o;
        o.numero = n;
        o.primo = 10 + n;
        o.secondo = 200 - n;
        o.forma = 1 + n % 3;
        o.attesa = QString::number(o.primo + o.secondo);
        o.esatta = n % 3 != 0;
        o.data = o.esatta ? o.attesa : QStringLiteral("7");
        o.secondi = n;
        o.riga = QStringLiteral("%1) %2 + %3 = %4  %5")
                     .arg(n)
                     .arg(o.primo)
                     .arg(o.secondo)
                     .arg(o.data, o.esatta ? "ESATTO" : "ERRATO");
        p.esatte += o.esatta ? 1 : 0;
        p.operazioni.append(o);
    }
    p.voto = p.completa ? 8 : 0;
    p.giudizio = p.completa ? QStringLiteral("Distinto") : QString();
    p.tempi = {95, risposte > 10 ? 88 : 0, risposte > 20 ? 120 : 0, risposte > 30 ? 101 : 0};
    return p;
}

} // namespace numerella::prova

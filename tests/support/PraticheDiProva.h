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

// One answer to a fact: its numbers, shape, outcome and time.
struct Risposta
{
    long primo, secondo;
    int forma;
    bool esatta;
    qint64 millisecondi;
    bool ripasso = false;
};

// A practice of `nome` started on `inizio` with these answers, in this order.
inline PraticaRegistrata praticaCon(const QString& nome, const QString& inizio, const QList<Risposta>& risposte)
{
    PraticaRegistrata p = pratica(nome, 0);
    p.inizio = inizio;
    p.risposte = int(risposte.size());
    for (const Risposta& r : risposte) {
        OperazioneRegistrata o;
        o.numero = int(p.operazioni.size()) + 1;
        o.primo = r.primo;
        o.secondo = r.secondo;
        o.forma = r.forma;
        o.attesa = QString::number(r.primo + r.secondo);
        o.esatta = r.esatta;
        o.data = r.esatta ? o.attesa : QStringLiteral("1");
        o.secondi = r.millisecondi / 1000;
        o.millisecondi = r.millisecondi;
        o.ripasso = r.ripasso;
        o.riga = QStringLiteral("%1)").arg(o.numero);
        p.operazioni << o;
    }
    return p;
}

} // namespace numerella::prova

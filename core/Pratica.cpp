/*
 * Drives one practice on the shared record m_r: each exercise step is forwarded to the numerella
 * free function of the same name, and the class keeps alongside it the list of listeners, a copy
 * of the judged operations, and the optional review that may pick the next question's fact. The
 * copy is a shared pointer handed to listeners; inCorso() clones it before any change once it has
 * been handed out. The flag m_detta ensures a practice is told ended at most once, as finished
 * from verifica or as unfinished from inizia or termina.
 */
#include "core/Pratica.h"

#include "core/Flusso.h"
#include "core/Regole.h"
#include "core/Scelte.h"
#include "core/Valutazione.h"

#include <algorithm>

namespace numerella {

Pratica::Pratica(Modulo1& scheda, ContestoDrill contesto) : m_r(scheda), m_contesto(std::move(contesto)) {}

void Pratica::aggiungiOsservatore(OsservatorePratica& osservatore)
{
    // A listener added twice is kept once, so each event reaches it once.
    if (std::find(m_osservatori.begin(), m_osservatori.end(), &osservatore) == m_osservatori.end())
        m_osservatori.push_back(&osservatore);
}

void Pratica::rimuoviOsservatore(OsservatorePratica& osservatore)
{
    std::erase(m_osservatori, &osservatore);
}

void Pratica::impostaNome(const std::string& nome)
{
    m_r.NomeAlunno = nome;
    for (OsservatorePratica* o : m_osservatori)
        o->nomeScelto(nome);
}

void Pratica::scegliFascia(const Fascia& fascia)
{
    m_r.NumeroMin = fascia.minimo;
    m_r.NumeroMax = fascia.massimo;
    m_r.Fascia = fascia.codice;
}

void Pratica::scegliModo(const Modo& modo)
{
    m_r.FormaMin = modo.formaMin;
    m_r.FormaMax = modo.formaMax;
    m_r.TestoModo = modo.didascalia;
}

void Pratica::scegliColoreTema(long accento)
{
    m_r.ColoreTema = std::to_string(accento);
}

std::string Pratica::inizia()
{
    // Runs before the copy is replaced, so the practice being left is told unfinished with its own
    // operations.
    diIncompiuta();
    m_inCorso = std::make_shared<Resoconto>();
    m_condiviso = false;
    m_detta = false;
    if (m_ripasso)
        m_ripasso->nuovaPratica();
    // The loop runs over a copy of the list, so a listener that adds or removes itself during the
    // call does not disturb the iteration.
    for (OsservatorePratica* o : std::vector(m_osservatori))
        o->praticaIniziata();
    return iniziaPratica(m_r);
}

void Pratica::preparaRipartenza()
{
    numerella::preparaRipartenza(m_r);
}

void Pratica::nuovoEsercizio()
{
    numerella::nuovoEsercizio(m_r);
}

void Pratica::prossimaOperazione()
{
    numerella::prossimaOperazione(m_r);
}

Domanda Pratica::nuovaDomanda(bool annuncia)
{
    // The review is asked first; with no review, or when it returns nothing, livello and visualize
    // draw by the recipe and shape 0 is passed.
    const std::optional<Fatto> f =
        m_ripasso ? m_ripasso->prossimo(m_r, m_inCorso->operazioni, m_contesto.caso) : std::nullopt;
    livello(m_r, m_contesto, f ? &*f : nullptr);
    const Domanda d = visualizza(m_r, m_stato, m_contesto, f ? f->forma : 0);
    // Set after the question is built; verifica stores it in the operation, and domandaDaRipasso
    // reports it.
    m_stato.ripasso = f.has_value();
    if (annuncia)
        for (OsservatorePratica* o : std::vector(m_osservatori))
            o->domandaMostrata(m_r);
    return d;
}

void Pratica::scriviRisposta(const std::string& risposta)
{
    m_r.Risposta = risposta;
}

Verdetto Pratica::verifica(const std::string& testoRisposta)
{
    // Taken before numerella::verifica, which receives the record writable, so the stored
    // operation keeps the number that was asked.
    const long numero = m_r.NumeroOperazione;
    const Verdetto v = numerella::verifica(m_r, m_stato, testoRisposta, m_contesto);
    // An answer that is not judged changes neither the copy nor the listeners.
    if (!v.giudicata)
        return v;
    OperazioneSvolta svolta;
    svolta.numero = int(numero);
    svolta.primo = m_r.Addendo1;
    svolta.secondo = m_r.Addendo2;
    svolta.forma = m_r.Forma;
    svolta.attesa = m_r.RispostaEsatta;
    svolta.data = testoRisposta;
    svolta.esatta = v.esatta;
    svolta.secondi = m_r.TempoParziale;
    svolta.millisecondi = m_stato.millisecondi;
    svolta.ripasso = m_stato.ripasso;
    // The log line is stored only for a number that is a valid index of the log.
    if (decltype(m_r.ElencoOperazioni)::valido(numero))
        svolta.riga = m_r.ElencoOperazioni(numero);
    Resoconto& c = inCorso();
    c.operazioni.push_back(std::move(svolta));
    c.nome = m_r.NomeAlunno;
    c.modo = voceDelModo(m_r.TestoModo);
    c.fascia = m_r.Fascia;

    const std::vector<OsservatorePratica*> osservatori = m_osservatori;
    for (OsservatorePratica* o : osservatori)
        o->rispostaGiudicata(m_r, v.esatta, v.esito);
    // Totals are compiled only when someone will read them.
    if (!osservatori.empty()) {
        Resoconto& attuale = inCorso();
        compila(attuale);
        for (OsservatorePratica* o : osservatori)
            o->rispostaRegistrata(attuale);
    }
    // m_detta makes this the only finished notice; a later diIncompiuta then returns at once.
    if (v.finePratica && !m_detta) {
        m_detta = true;
        if (!osservatori.empty()) {
            const ResocontoCondiviso copia = daDire();
            for (OsservatorePratica* o : osservatori)
                o->praticaFinita(copia);
        }
    }
    // Unlike the finished notice, the end message is told on every judged answer that ends the
    // practice.
    if (v.finePratica)
        for (OsservatorePratica* o : osservatori)
            o->testoMostrato(v.messaggio);
    return v;
}

bool Pratica::rispostaFinePratica(int risposta)
{
    return numerella::rispostaFinePratica(m_r, risposta);
}

bool Pratica::conclusa() const
{
    return praticaConclusa(m_r);
}

void Pratica::dimenticaTempiMostrati()
{
    // The exercise times are indexed from 1, one per exercise.
    for (int k = 1; k <= kEserciziPerPratica; ++k)
        m_r.TestoTempoEsercizio(k).clear();
}

Pratica::Valutazione Pratica::valuta()
{
    m_r.Voto = votoDi(m_r.TotaleEsatte, m_r.NumeroOperazione);
    m_r.Giudizio = giudizioDi(m_r.Voto);
    for (OsservatorePratica* o : std::vector(m_osservatori))
        o->testoMostrato(m_r.Giudizio);
    return {m_r.Voto, m_r.Giudizio};
}

void Pratica::termina()
{
    diIncompiuta();
}

void Pratica::diIncompiuta()
{
    // A practice already told, or one with no judged answer, is not told again.
    if (m_detta || m_inCorso->operazioni.empty())
        return;
    // Marked told even when nobody listens, so a listener added later is not told this practice.
    m_detta = true;
    const std::vector<OsservatorePratica*> osservatori = m_osservatori;
    if (osservatori.empty())
        return;
    const ResocontoCondiviso copia = daDire();
    for (OsservatorePratica* o : osservatori)
        o->praticaIncompiuta(copia);
}

Resoconto& Pratica::inCorso()
{
    if (m_condiviso) {
        // Listeners hold the old copy, so the change goes to a fresh clone and what they were told
        // stays as it was.
        m_inCorso = std::make_shared<Resoconto>(*m_inCorso);
        m_condiviso = false;
    }
    return *m_inCorso;
}

ResocontoCondiviso Pratica::daDire()
{
    compila(inCorso());
    // From here the listeners share m_inCorso, so the next write through inCorso() clones it
    // first.
    m_condiviso = true;
    return m_inCorso;
}

Resoconto Pratica::resoconto() const
{
    // Works on a private copy, leaving the shared one and its flag untouched.
    Resoconto c = *m_inCorso;
    compila(c);
    return c;
}

// The totals of a copy, from its operations and the record.
void Pratica::compila(Resoconto& c) const
{
    c.risposte = int(c.operazioni.size());
    c.completa = std::any_of(c.operazioni.begin(), c.operazioni.end(),
                             [](const OperazioneSvolta& o) { return o.numero == kOperazioniPerPratica; });
    c.esatte = m_r.TotaleEsatte;
    c.voto = votoDi(m_r.TotaleEsatte, m_r.NumeroOperazione);
    c.giudizio = giudizioDi(c.voto);
    c.tempi = {};
    for (const OperazioneSvolta& o : c.operazioni) {
        // Operations 1 to 10 fall in exercise 0 and 11 to 20 in exercise 1; for example, number 23
        // gives 22 / 10 = 2. Numbers outside 1 to 40 are skipped.
        const int esercizio = (o.numero - 1) / kOperazioniPerEsercizio;
        if (esercizio >= 0 && esercizio < kEserciziPerPratica)
            c.tempi[std::size_t(esercizio)] += o.secondi;
    }
}

void Pratica::impostaRipasso(PianoRipasso piano)
{
    // An existing review keeps its spent share and restarts from the plan's first fact.
    if (m_ripasso)
        m_ripasso->cambiaPiano(std::move(piano));
    else
        m_ripasso.emplace(std::move(piano));
}

void Pratica::togliRipasso()
{
    m_ripasso.reset();
}

const PianoRipasso* Pratica::pianoRipasso() const
{
    // Null when the review is off; the pointer lives inside m_ripasso and no longer holds after
    // togliRipasso.
    return m_ripasso ? &m_ripasso->piano() : nullptr;
}

} // namespace numerella

/*
 * Gives the fake outside world its behaviour: a clock whose date follows the days it has run
 * through, message boxes answered from a script or at random, and printers that record what they
 * are given. Each StampanteCasuale keeps a reference to the factory that made it and writes into
 * the factory's shared `ultimo`, `errori` and `guasti`, drawing its failures from the factory's
 * generator. crea clears `ultimo`, so a document's record holds only what the printer was given
 * since it was created. A failed document shows its notice through the factory's Messaggi.
 */
#include "Falsi.h"

#include <QAbstractButton>
#include <QDate>
#include <QWidget>

namespace numerella::casuale {

std::string OrologioCasuale::data()
{
    // The date is a fixed starting day moved on by `giorno` and written as two-digit day, month
    // and year, so a run that passes midnight twice shows a date two days later.
    return QDate(2026, 12, 11).addDays(giorno).toString(QStringLiteral("dd/MM/yy")).toStdString();
}

void OrologioCasuale::avanza(double secondi)
{
    // Whole days are taken off in a loop, so one long advance can pass several midnights; e.g. ora
    // 86000 plus 1000 seconds gives 87000, which becomes 600 with giorno one higher.
    double t = double(ora) + secondi;
    while (t >= 86400.0) {
        t -= 86400.0;
        ++giorno;
    }
    // Narrowing to float can turn a value just under 86400 into 86400 itself; the check below
    // keeps ora under 86400 and leaves giorno as it is.
    ora = float(t);
    if (ora >= 86400.0f) // a reading rounded up to midnight is midnight
        ora = 0.0f;
}

// Only SoloOk and SiNoInformazione have buttons; any other style is logged as an error and
// answered with Ok without drawing a random number.
int MessaggiCasuali::mostra(const QString& testo, int stile, const QString& titolo)
{
    ++mostrati;
    QList<int> pulsanti;
    if (stile == SoloOk)
        pulsanti = {Ok};
    else if (stile == SiNoInformazione)
        pulsanti = {Si, No};
    if (pulsanti.isEmpty()) {
        errori.append(QStringLiteral("a box with style %1 has no button to answer it: \"%2\"").arg(stile).arg(testo));
        return Ok;
    }
    if (titolo == QLatin1String("FINE ESERCITAZIONE"))
        ++finiPratica;
    // The random draw is made even when a scripted answer replaces it, so the generator moves the
    // same number of steps either way.
    int risposta = pulsanti.at(tira(m_g, int(pulsanti.size())));
    if (!risposte.empty()) {
        risposta = risposte.front();
        risposte.pop_front();
        // A scripted answer that is not one of the box's buttons is still returned, and is logged
        // as an error.
        if (!pulsanti.contains(risposta))
            errori.append(QStringLiteral("scripted answer %1 is not a button of \"%2\"").arg(risposta).arg(testo));
    }
    if (annota) {
        // Only the text up to the first carriage return is reported, cut to 40 characters with
        // "..." added.
        QString riga = testo.section(QChar(13), 0, 0);
        if (riga.size() > 40)
            riga = riga.left(40) + QStringLiteral("...");
        annota(QStringLiteral("box \"%1\" \"%2\" -> %3").arg(titolo, riga).arg(risposta));
    }
    return risposta;
}

namespace {
const QString kGuasto = QStringLiteral("La stampa non è riuscita: controlla che la stampante sia accesa e pronta.");
}

class StampanteCasuale : public Stampante
{
public:
    explicit StampanteCasuale(FabbricaStampanteCasuale& f) : m_f(f) {}
    QStringList fonts() override { return m_f.fonts; }
    void impostaFont(const QString&) override {}
    void impostaDimensione(double) override {}
    void impostaGrassetto(bool) override {}
    void impostaX(int) override {}
    void impostaY(int) override {}
    void stampaRiga(const QString& testo) override { m_f.ultimo.righe.append(testo); }
    void stampaImmagine(QWidget* finestra) override
    {
        ++m_f.ultimo.immagini;
        if (!finestra)
            return;
        // Only buttons visible within the window are recorded, and the certificate check reads
        // this list to find buttons in a printed image.
        for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(finestra))
                m_f.ultimo.pulsantiNellImmagine.append(b->objectName());
    }
    bool fineDocumento() override
    {
        // A second end adds an error and reports success without drawing from the generator.
        if (m_finito) {
            m_f.errori.append(QStringLiteral("document \"%1\" ended twice").arg(m_f.ultimo.cosa));
            return true;
        }
        m_finito = true;
        // In quiet mode the short-circuit skips the draw, so no random number is used; otherwise
        // about one document in five fails, shows kGuasto and returns false.
        if (!m_f.quieta && probabile(m_f.m_g, 0.2)) {
            ++m_f.guasti;
            m_f.m_messaggi.mostra(kGuasto);
            return false;
        }
        return true;
    }

private:
    FabbricaStampanteCasuale& m_f;
    bool m_finito = false;
};

FabbricaStampanteCasuale::FabbricaStampanteCasuale(Generatore& g, Messaggi& messaggi) : m_g(g), m_messaggi(messaggi)
{
    scegliFont();
}

void FabbricaStampanteCasuale::scegliFont()
{
    static const QStringList scelte[] = {
        {QStringLiteral("Arial"), QStringLiteral("Courier New"), QStringLiteral("Courier")},
        {QStringLiteral("Courier"), QStringLiteral("Times New Roman"), QStringLiteral("Courier New")},
        {QStringLiteral("Courier New")},
        {QStringLiteral("Courier")},
        {QStringLiteral("Arial"), QStringLiteral("courier new"), QStringLiteral("Courier ")},
        {},
    };
    // Most printers have a fixed-pitch font; a few have none.
    const int pesi[] = {30, 20, 20, 15, 10, 5};
    // The weights add up to 100, so e.g. the first list is drawn 30 times in 100 and the empty one
    // 5 times in 100.
    fonts = scelte[std::discrete_distribution<int>(std::begin(pesi), std::end(pesi))(m_g)];
}

std::unique_ptr<Stampante> FabbricaStampanteCasuale::crea(const QString& cosa)
{
    ++documenti;
    // The record is reset for each document, so lines and images never carry over from an earlier
    // one.
    ultimo = Documento{cosa, {}, 0, {}};
    // The printer holds a reference to this factory, so the factory has to outlive every printer
    // it creates.
    return std::make_unique<StampanteCasuale>(*this);
}

} // namespace numerella::casuale

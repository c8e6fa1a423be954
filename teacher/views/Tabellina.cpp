/*
 * Builds the teacher's map of facts and shows it as grid models or on paper. mappaDiAlunno and
 * mappaDiClasse turn register rows into a Mappa of cells keyed by fact. Mappa::cella fills in
 * facts never met. gruppiFatti totals the facts beyond the grids by tens and carry. ModelloGriglia
 * shows one shape's 21×21 grid over a Mappa it only points to. stampaMappa writes the legend,
 * three grids and the group totals in a fixed-pitch font.
 */
#include "teacher/views/Tabellina.h"

#include "platform/Interfacce.h"
#include "platform/Stampante.h"
#include "teacher/printouts/Stampe.h"

namespace numerella::docente {

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// The weaker state first: between as many pupils, a cell shows the state that asks for more work.
constexpr StatoFatto kDalPiuDebole[] = {StatoFatto::DaRipassare, StatoFatto::InCorso, StatoFatto::Fluente};

// MaiVista counts as 0, so it can never win a class cell's state.
int quanti(const CellaMappa& c, StatoFatto s)
{
    switch (s) {
    case StatoFatto::Fluente:
        return c.fluenti;
    case StatoFatto::InCorso:
        return c.inCorso;
    case StatoFatto::DaRipassare:
        return c.daRipassare;
    case StatoFatto::MaiVista:
        break;
    }
    return 0;
}

} // namespace

AspettoStato aspettoStato(StatoFatto stato)
{
    switch (stato) {
    case StatoFatto::Fluente:
        return {QColor(0x00, 0x9E, 0x73), Qt::white, u'F'}; // bluish green
    case StatoFatto::InCorso:
        return {QColor(0xF0, 0xE4, 0x42), Qt::black, u'C'}; // yellow
    case StatoFatto::DaRipassare:
        return {QColor(0xD5, 0x5E, 0x00), Qt::white, u'R'}; // vermilion
    case StatoFatto::MaiVista:
        break;
    }
    // MaiVista, and any value not listed above, is drawn white with a middle dot.
    return {Qt::white, Qt::black, QChar(0x00B7)};
}

QString legendaStati()
{
    QStringList voci;
    // The legend lists the states in this order, from fluent down to never seen.
    for (StatoFatto s : {StatoFatto::Fluente, StatoFatto::InCorso, StatoFatto::DaRipassare, StatoFatto::MaiVista})
        voci.append(QString(aspettoStato(s).lettera) + u' ' + qs(nomeStato(s)));
    return voci.join(QStringLiteral(", "));
}

bool inGriglia(const Fatto& f)
{
    // Both numbers must be non-negative and their sum at most 20. For example, 12 + 8 is on the
    // grid, while 12 + 9 is grouped by gruppiFatti.
    return f.primo >= 0 && f.secondo >= 0 && f.primo <= kMassimoGriglia && f.secondo <= kMassimoGriglia &&
           f.primo + f.secondo <= kMassimoGriglia;
}

QString nomeForma(int forma)
{
    switch (forma) {
    case 2: // the second number is the one hidden, the first shown after the box
        return QStringLiteral("? + a = a + b");
    case 3:
        return QStringLiteral("a + ? = a + b");
    default:
        // Shape 1, and any value other than 2 or 3, reads as the plain sum.
        return QStringLiteral("a + b = ?");
    }
}

CellaMappa Mappa::cella(const Fatto& f) const
{
    // A fact never met is not added to celle. Its cell is built anew on each call.
    const auto it = celle.find(f);
    if (it != celle.end())
        return it->second;
    CellaMappa vuota;
    StoriaFatto mai;
    mai.fatto = f;
    vuota.testo = QString(aspettoStato(StatoFatto::MaiVista).lettera);
    vuota.accessibile = qs(testoAccessibile(mai));
    return vuota;
}

Mappa mappaDiAlunno(const QVector<FattoDiAlunno>& fatti, double secondiFluenza)
{
    Mappa m;
    for (const FattoDiAlunno& f : fatti) {
        const StoriaFatto storia = f.storia();
        CellaMappa c;
        // The state depends on the fluency threshold in seconds given by the caller.
        c.stato = storia.stato(secondiFluenza);
        c.testo = QString(aspettoStato(c.stato).lettera);
        c.accessibile = qs(testoAccessibile(storia, secondiFluenza));
        // For one pupil each count is 0 or 1, so group totals of a pupil's map count facts.
        c.fluenti = c.stato == StatoFatto::Fluente;
        c.inCorso = c.stato == StatoFatto::InCorso;
        c.daRipassare = c.stato == StatoFatto::DaRipassare;
        m.celle[f.fatto] = c;
    }
    return m;
}

Mappa mappaDiClasse(const QVector<FattoDiClasse>& fatti)
{
    Mappa m;
    m.classe = true;
    for (const FattoDiClasse& f : fatti) {
        // Facts no pupil met are left out, so cella later shows them as never seen.
        if (f.alunni <= 0)
            continue;
        CellaMappa c;
        c.fluenti = f.fluenti;
        c.inCorso = f.inCorso();
        c.daRipassare = f.daRipassare;
        // The loop starts from the weakest state and replaces it only when a count is strictly
        // greater, so a tie keeps the weaker state. With fluenti 2, inCorso 2 and daRipassare 1,
        // the state goes from R to C and then stays C. With all three counts 0, it stays R.
        c.stato = kDalPiuDebole[0];
        for (StatoFatto s : kDalPiuDebole)
            if (quanti(c, s) > quanti(c, c.stato))
                c.stato = s;
        // With C chosen, 2 fluent and 5 pupils, the cell reads "C 2/5".
        c.testo = QStringLiteral("%1 %2/%3").arg(aspettoStato(c.stato).lettera).arg(f.fluenti).arg(f.alunni);
        // "7 + 5: fluente per 3 alunni su 5, in corso per 1, da ripassare per 1"
        QString testo =
            qs(testoFatto(f.fatto)) + QStringLiteral(": fluente per %1 %2 su %3")
                                          .arg(f.fluenti)
                                          .arg(f.fluenti == 1 ? QStringLiteral("alunno") : QStringLiteral("alunni"))
                                          .arg(f.alunni);
        // The states with no pupils are left out of the spoken text.
        if (c.inCorso > 0)
            testo += QStringLiteral(", in corso per %1").arg(c.inCorso);
        if (c.daRipassare > 0)
            testo += QStringLiteral(", da ripassare per %1").arg(c.daRipassare);
        c.accessibile = testo;
        m.celle[f.fatto] = c;
    }
    return m;
}

QString GruppoFatti::nome() const
{
    return QStringLiteral("%1, risultato da %2 a %3")
        .arg(riporto ? QStringLiteral("Con riporto") : QStringLiteral("Senza riporto"))
        .arg(decine * 10)
        .arg(decine * 10 + 9);
}

QVector<GruppoFatti> gruppiFatti(const Mappa& mappa)
{
    // The map keys on (tens, carry), so the list comes out ordered by tens, with each group
    // without carrying before the one with it.
    std::map<std::pair<long, bool>, GruppoFatti> gruppi;
    for (const auto& [f, c] : mappa.celle) {
        // Only the facts beyond the grids are grouped. The grids show the rest.
        if (inGriglia(f))
            continue;
        // Carrying happens when the units add up to 10 or more. For 17 + 25, 7 + 5 = 12 gives a
        // carry, and 42 / 10 gives tens 4, so the group is "Con riporto, risultato da 40 a 49".
        const bool riporto = f.primo % 10 + f.secondo % 10 >= 10;
        const long decine = (f.primo + f.secondo) / 10;
        GruppoFatti& g = gruppi[{decine, riporto}];
        g.riporto = riporto;
        g.decine = decine;
        // In a class map these add pupils over the group's facts. In a pupil's map they add facts.
        g.fluenti += c.fluenti;
        g.inCorso += c.inCorso;
        g.daRipassare += c.daRipassare;
    }
    QVector<GruppoFatti> elenco;
    for (const auto& [chiave, g] : gruppi)
        elenco.append(g);
    return elenco;
}

void ModelloGriglia::impostaMappa(const Mappa* mappa)
{
    // The model keeps only the pointer, so the Mappa must outlive it or be replaced through this
    // call. The reset makes the views ask for every cell again.
    beginResetModel();
    m_mappa = mappa;
    endResetModel();
}

int ModelloGriglia::rowCount(const QModelIndex& genitore) const
{
    // Rows and columns run from 0 to kMassimoGriglia inclusive, which gives 21 each.
    return genitore.isValid() ? 0 : kMassimoGriglia + 1;
}

int ModelloGriglia::columnCount(const QModelIndex& genitore) const
{
    return genitore.isValid() ? 0 : kMassimoGriglia + 1;
}

Qt::ItemFlags ModelloGriglia::flags(const QModelIndex& indice) const
{
    // Cells whose sum is past 20 are neither enabled nor selectable, and data returns nothing for
    // them.
    return indice.isValid() && inGriglia(fatto(indice)) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant ModelloGriglia::data(const QModelIndex& indice, int ruolo) const
{
    if (!indice.isValid() || !m_mappa || !inGriglia(fatto(indice)))
        return {};
    // The cell is looked up on every call to data.
    const CellaMappa c = m_mappa->cella(fatto(indice));
    const AspettoStato a = aspettoStato(c.stato);
    switch (ruolo) {
    case Qt::DisplayRole:
        return c.testo;
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return c.accessibile;
    case Qt::BackgroundRole:
        return a.sfondo;
    case Qt::ForegroundRole:
        return a.testo;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant ModelloGriglia::headerData(int sezione, Qt::Orientation verso, int ruolo) const
{
    if (ruolo == Qt::DisplayRole)
        return QString::number(sezione);
    if (ruolo == Qt::AccessibleTextRole)
        return verso == Qt::Vertical ? QStringLiteral("primo numero %1").arg(sezione)
                                     : QStringLiteral("secondo numero %1").arg(sezione);
    return QAbstractTableModel::headerData(sezione, verso, ruolo);
}

bool stampaMappa(FabbricaStampante& stampanti, Messaggi& messaggi, const Mappa& mappa, const QString& chi,
                 const QDate& oggi)
{
    // The grids line up by character columns, so without a fixed-pitch font nothing is printed and
    // false is returned.
    const QString font = fontPassoFisso(stampanti.elencoFont());
    if (font.isEmpty()) {
        messaggi.mostra(kSenzaFontPassoFisso);
        return false;
    }
    // Left margin, top, bottom limit and line height, in the units that impostaX and impostaY
    // take.
    constexpr int kSinistra = 700, kAlto = 700, kFondo = 15400, kRiga = 230;
    std::unique_ptr<Stampante> s = stampanti.crea(QStringLiteral("Tabellina"));
    s->impostaFont(font);
    int y = kAlto;
    auto scrivi = [&](const QString& testo, double punti, bool grassetto, int altezza) {
        // A line that would end past the bottom limit plus one line starts a new page at the top.
        if (y + altezza > kFondo + kRiga) {
            s->nuovaPagina();
            y = kAlto;
        }
        s->impostaDimensione(punti);
        s->impostaGrassetto(grassetto);
        s->impostaX(kSinistra);
        s->impostaY(y);
        s->stampaRiga(testo);
        y += altezza;
    };
    scrivi(QStringLiteral("REGISTRO DI NUMERELLA.1 - ANNO SCOLASTICO ") + annoScolastico(oggi), 14, true, 420);
    scrivi(QStringLiteral("Tabellina ") + chi + QStringLiteral(" al ") + oggi.toString(QStringLiteral("dd/MM/yyyy")),
           10, false, 300);
    scrivi(legendaStati() + (mappa.classe ? QStringLiteral(" (lo stato della maggior parte degli alunni)") : QString()),
           9, false, 360);
    for (int forma = 1; forma <= 3; ++forma) {
        // A grid that does not fit in what is left of the page begins the next one.
        if (y + (kMassimoGriglia + 3) * kRiga > kFondo + kRiga) {
            s->nuovaPagina();
            y = kAlto;
        }
        scrivi(QStringLiteral("Somme fino a 20, ") + nomeForma(forma) + QStringLiteral(" (righe a, colonne b)"), 10,
               true, 300);
        // Four spaces stand over the three-character row number and its space. Each column is
        // three characters wide.
        QString testata = QStringLiteral("    ");
        for (int b = 0; b <= kMassimoGriglia; ++b)
            testata += QString::number(b).rightJustified(3);
        scrivi(testata, 9, true, kRiga);
        for (int a = 0; a <= kMassimoGriglia; ++a) {
            QString riga = QString::number(a).rightJustified(3) + u' ';
            // Row a stops at b = 20 - a, so the grid is a triangle, and row 20 holds only b = 0.
            for (int b = 0; b + a <= kMassimoGriglia; ++b)
                riga += QStringLiteral("  ") + aspettoStato(mappa.cella({a, b, forma}).stato).lettera;
            scrivi(riga, 9, false, kRiga);
        }
        // Leaves a blank line after each grid.
        y += kRiga;
    }
    const QVector<GruppoFatti> gruppi = gruppiFatti(mappa);
    if (!gruppi.isEmpty()) {
        scrivi(QStringLiteral("Somme oltre il 20") +
                   (mappa.classe ? QStringLiteral(" (alunni per fatto)") : QStringLiteral(" (fatti)")),
               10, true, 300);
        // The negative width left-aligns the group name in 40 characters. The counts are
        // right-aligned in 6.
        scrivi(QStringLiteral("%1 %2 %3 %4")
                   .arg(QStringLiteral("Gruppo"), -40)
                   .arg(QStringLiteral("F"), 6)
                   .arg(QStringLiteral("C"), 6)
                   .arg(QStringLiteral("R"), 6),
               9, true, kRiga);
        for (const GruppoFatti& g : gruppi)
            scrivi(QStringLiteral("%1 %2 %3 %4")
                       .arg(g.nome(), -40)
                       .arg(g.fluenti, 6)
                       .arg(g.inCorso, 6)
                       .arg(g.daRipassare, 6),
                   9, false, kRiga);
    }
    // The result is whatever the printer reports on finishing the document.
    return s->fineDocumento();
}

} // namespace numerella::docente

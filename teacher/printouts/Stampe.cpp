/*
 * Turns register data into printouts and into the Pupils view's column texts. stampaPratica copies
 * a practice's operations and times into a FoglioOperazioni and passes it to the shared sheet
 * printer. stampaElenco lays out the class list itself, in a fixed-pitch font, on a Stampante made
 * by the factory, with a heading that is repeated on every new page. Its rows come from
 * testiAlunno, so the printed list and the view show the same values.
 */
#include "teacher/printouts/Stampe.h"

#include "platform/Interfacce.h"
#include "platform/Stampante.h"

#include <QLocale>

namespace numerella::docente {

namespace {

// A negative value stands for "no value yet" and prints as a dash. Any other value is shown with
// the Italian locale and one decimal, so 6.5 gives "6,5".
QString decimale(double valore)
{
    return valore < 0 ? QStringLiteral("—") : QLocale(QLocale::Italian).toString(valore, 'f', 1);
}

} // namespace

QStringList intestazioneAlunni()
{
    return {QStringLiteral("Alunno"),
            QStringLiteral("Complete"),
            QStringLiteral("Incompiute"),
            QStringLiteral("Ultima pratica"),
            QStringLiteral("Voto medio"),
            QStringLiteral("Voto migliore"),
            QStringLiteral("Secondi per operazione")};
}

QStringList testiAlunno(const Alunno& a)
{
    // Only the first ten characters are parsed, the yyyy-MM-dd part of a longer ISO timestamp.
    // When they do not form a valid date, the column stays empty instead of showing a wrong day.
    const QDate ultima = QDate::fromString(a.ultima.left(10), Qt::ISODate);
    return {a.nome,
            QString::number(a.complete),
            QString::number(a.incompiute),
            ultima.isValid() ? ultima.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
            decimale(a.media()),
            a.migliore < 0 ? QStringLiteral("—") : QString::number(a.migliore),
            decimale(a.secondiPerOperazione())};
}

bool stampaPratica(FabbricaStampante& stampanti, Messaggi& messaggi, const DettaglioPratica& d)
{
    FoglioOperazioni foglio;
    for (const Operazione& o : d.operazioni) {
        // The sheet holds forty lines, so any operation numbered outside 1..40 is dropped rather
        // than stretching or breaking the sheet.
        if (o.numero < 1 || o.numero > 40)
            continue;
        // Pads with empty lines so that index numero-1 exists and gaps stay blank. With only
        // operations 1 and 3, righe becomes [riga1, "", riga3].
        while (foglio.righe.size() < o.numero)
            foglio.righe.append(QString());
        foglio.righe[o.numero - 1] = o.riga;
    }
    // The four exercise times are copied as plain number text.
    for (std::size_t k = 0; k < 4; ++k)
        foglio.tempi[k] = QString::number(d.tempi[k]);
    return stampaFoglioOperazioni(stampanti, messaggi, foglio);
}

bool stampaElenco(FabbricaStampante& stampanti, Messaggi& messaggi, const QVector<Alunno>& alunni, const QDate& oggi,
                  const QString& periodo, const QString& classe, const QString& anno)
{
    // Columns are aligned by counting characters, which only works in a fixed-pitch font. When no
    // such font is found, the message is shown and nothing is created or printed.
    const QString font = fontPassoFisso(stampanti.elencoFont());
    if (font.isEmpty()) {
        messaggi.mostra(kSenzaFontPassoFisso);
        return false;
    }
    // Positions are in the printer's units. Once y passes kFondo, the next row goes to a new page;
    // kRiga is the height of a row.
    constexpr int kSinistra = 700, kAlto = 700, kFondo = 15400, kRiga = 260;
    // Widths of the columns in characters; the name is cut to its column.
    const int larghezze[] = {24, 9, 11, 11, 7, 9, 8};
    const QStringList titoli = {QStringLiteral("Alunno"),  QStringLiteral("Complete"), QStringLiteral("Incompiute"),
                                QStringLiteral("Ultima"),  QStringLiteral("Media"),    QStringLiteral("Migliore"),
                                QStringLiteral("Sec./op.")};
    auto riga = [&](const QStringList& campi) {
        QString testo;
        for (int c = 0; c < campi.size(); ++c) {
            const int w = larghezze[c];
            // Each field is cut to w-1 characters so that at least one space separates the
            // columns. With "Complete" and w 9, the field is right-justified to 8 and a space is
            // added, giving 9 characters. trimmed drops the last trailing space.
            const QString campo = campi[c].left(w - 1);
            testo += c == 0 ? campo.leftJustified(w) : campo.rightJustified(w - 1) + u' ';
        }
        return testo.trimmed();
    };

    std::unique_ptr<Stampante> s = stampanti.crea(QStringLiteral("Elenco della classe"));
    s->impostaFont(font);
    int y = kAlto;
    // scrivi always writes at the shared y and then moves y down by altezza. The page-break check
    // below depends on this.
    auto scrivi = [&](const QString& testo, double punti, bool grassetto, int altezza) {
        s->impostaDimensione(punti);
        s->impostaGrassetto(grassetto);
        s->impostaX(kSinistra);
        s->impostaY(y);
        s->stampaRiga(testo);
        y += altezza;
    };
    auto testata = [&] {
        // An empty `anno` falls back to the school year derived from `oggi`.
        scrivi(QStringLiteral("REGISTRO DI NUMERELLA.1 - ANNO SCOLASTICO ") +
                   (anno.isEmpty() ? annoScolastico(oggi) : anno),
               14, true, 420);
        if (!classe.isEmpty())
            scrivi(QStringLiteral("Classe ") + classe, 12, true, 380);
        scrivi(QStringLiteral("Elenco della classe al ") + oggi.toString(QStringLiteral("dd/MM/yyyy")) +
                   (periodo.isEmpty() ? QString() : QStringLiteral(" - ") + periodo),
               10, false, 420);
        scrivi(riga(titoli), 9, true, kRiga + 60);
    };
    testata();
    for (const Alunno& a : alunni) {
        // The page break is checked before each row, so a row may start at any y up to kFondo.
        // Each new page repeats the heading.
        if (y > kFondo) {
            s->nuovaPagina();
            y = kAlto;
            testata();
        }
        scrivi(riga(testiAlunno(a)), 9, false, kRiga);
    }
    // An empty list still prints the heading, followed by one explanatory line.
    if (alunni.isEmpty())
        scrivi(QStringLiteral("Nessuna pratica nel registro."), 9, false, kRiga);
    // The printout counts as done only if fineDocumento succeeds.
    return s->fineDocumento();
}

} // namespace numerella::docente

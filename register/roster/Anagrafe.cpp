#include "register/roster/Anagrafe.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <optional>

namespace numerella {

namespace {

const QString kUtf8 = QStringLiteral("UTF-8");
const QString kWindows1252 = QStringLiteral("Windows-1252");
constexpr QChar kSeparatori[] = {u';', u',', u'\t'};
// A title line is looked for among the first lines that are not blank.
constexpr int kRigheIntestazione = 10;
// The records (not blank) read with each separator to choose one.
constexpr qsizetype kRecordDiProva = 100;

// Windows-1252's characters for bytes 80 to 9F; the other bytes are Latin-1's. The five bytes it leaves
// undefined keep their control code, which a name never has.
constexpr char16_t k1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString daWindows1252(const QByteArray& dati)
{
    QString testo(dati.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < dati.size(); ++i) {
        const auto c = uchar(dati[i]);
        testo[i] = c >= 0x80 && c < 0xA0 ? QChar(k1252[c - 0x80]) : QChar(c);
    }
    return testo;
}

// UTF-8 (its BOM dropped) when the bytes are valid UTF-8, to the last one; otherwise Windows-1252.
QString decodifica(const QByteArray& dati, QString* codifica)
{
    const bool bom = dati.startsWith("\xEF\xBB\xBF");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString testo = utf8(dati);
    if (bom || !utf8.hasError()) {
        *codifica = kUtf8;
        return testo;
    }
    *codifica = kWindows1252;
    return daWindows1252(dati);
}

// One record of the file: its fields as written (quotes undone), and where it lies.
struct Record
{
    QStringList campi;
    int riga = 0;
    qsizetype inizio = 0, fine = 0;
    bool chiuso = true; // false: a quote opened and never closed
    bool vuoto() const
    {
        if (!chiuso)
            return false;
        for (const QString& c : campi)
            if (!c.trimmed().isEmpty())
                return false;
        return true;
    }
};

bool aCapo(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// RFC 4180 records, with some leniency: blanks before an opening quote and text after a closing one are
// kept out of and in the field respectively; a line break is CRLF, LF or CR. A record whose quote never
// closes is returned on its own first line, marked, and reading goes on from the next line. At most
// `quanti` records that are not blank.
QList<Record> leggiRecord(const QString& t, QChar sep, qsizetype quanti = -1)
{
    QList<Record> esito;
    const qsizetype n = t.size();
    qsizetype pos = 0;
    int riga = 1;
    auto saltaACapo = [&] {
        pos += t[pos] == u'\r' && pos + 1 < n && t[pos + 1] == u'\n' ? 2 : 1;
        ++riga;
    };
    qsizetype pieni = 0;
    while (pos < n && pieni != quanti) {
        Record r;
        r.riga = riga;
        r.inizio = pos;
        for (;;) {
            QString campo;
            qsizetype q = pos;
            while (q < n && (t[q] == u' ' || t[q] == u'\t') && t[q] != sep)
                ++q;
            if (q < n && t[q] == u'"') {
                pos = q + 1;
                for (;;) {
                    if (pos >= n) {
                        r.chiuso = false;
                        break;
                    }
                    if (t[pos] == u'"') {
                        if (pos + 1 < n && t[pos + 1] == u'"') {
                            campo += u'"';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    if (aCapo(t[pos])) {
                        campo += u'\n';
                        saltaACapo();
                        continue;
                    }
                    campo += t[pos++];
                }
                if (!r.chiuso)
                    break;
            }
            const qsizetype da = pos;
            while (pos < n && t[pos] != sep && !aCapo(t[pos]))
                ++pos;
            campo += QStringView(t).sliced(da, pos - da);
            r.campi << campo;
            if (pos < n && t[pos] == sep) {
                ++pos;
                continue;
            }
            break;
        }
        if (!r.chiuso) {
            pos = r.inizio;
            riga = r.riga;
            while (pos < n && !aCapo(t[pos]))
                ++pos;
        }
        r.fine = pos;
        if (pos < n)
            saltaACapo();
        pieni += !r.vuoto();
        esito << r;
    }
    return esito;
}

enum class Colonna
{
    Cognome,
    Nome,
    Classe,
    Altra
};

Colonna colonna(const QString& titolo)
{
    const QString k = titolo.simplified().toCaseFolded();
    if (k == u"cognome")
        return Colonna::Cognome;
    if (k == u"nome")
        return Colonna::Nome;
    if (k == u"classe")
        return Colonna::Classe;
    return Colonna::Altra;
}

// The index of the title line among the first records that are not blank (one naming a Nome column), or -1;
// `titoli` counts the columns it names.
qsizetype trovaIntestazione(const QList<Record>& record, int* titoli)
{
    int visti = 0;
    for (qsizetype i = 0; i < record.size() && visti < kRigheIntestazione; ++i) {
        if (record[i].vuoto())
            continue;
        ++visti;
        int nomi = 0, conosciuti = 0;
        for (const QString& c : record[i].campi) {
            const Colonna col = colonna(c);
            nomi += col == Colonna::Nome;
            conosciuti += col != Colonna::Altra;
        }
        if (nomi > 0) {
            *titoli = conosciuti;
            return i;
        }
    }
    return -1;
}

// Letters, marks, blanks, apostrophes, hyphens and dots: what names are made of, in any script.
bool caratteriDaNome(const QString& s)
{
    for (const char32_t c : s.toUcs4())
        if (!QChar::isLetter(c) && !QChar::isMark(c) && c != u' ' && c != u'\'' && c != u'\u2019' && c != u'-' &&
            c != u'.')
            return false;
    return true;
}

// A spreadsheet would take it for a formula.
bool iniziaComeFormula(const QString& s)
{
    return s.startsWith(u'=') || s.startsWith(u'+') || s.startsWith(u'-') || s.startsWith(u'@');
}

bool caratteriStampabili(const QString& s)
{
    for (const char32_t c : s.toUcs4())
        if (!QChar::isPrint(c))
            return false;
    return true;
}

QString testoRiga(const QString& t, const Record& r)
{
    QString s = t.mid(r.inizio, r.fine - r.inizio);
    s.replace(u'\r', u' ').replace(u'\n', u' ');
    return s.size() > 80 ? s.left(79) + u'…' : s;
}

// Why these fields cannot be a pupil; empty when they can.
QString motivoRifiuto(const AlunnoLetto& a, bool haClasse)
{
    if (a.nome.isEmpty())
        return QStringLiteral("manca il nome");
    const std::pair<QString, QString> nomi[] = {{a.nome, QStringLiteral("il nome")},
                                                {a.cognome, QStringLiteral("il cognome")}};
    for (const auto& [valore, che] : nomi) {
        if (!caratteriDaNome(valore))
            return QStringLiteral("%1 «%2» contiene caratteri che un nome non ha (cifre, segni)").arg(che, valore);
        if (iniziaComeFormula(valore))
            return QStringLiteral("%1 «%2» comincia con un segno (=, +, -, @)").arg(che, valore);
        if (valore.size() > kCaratteriNomeAnagrafe)
            return QStringLiteral("%1 è troppo lungo (più di %2 caratteri)").arg(che).arg(kCaratteriNomeAnagrafe);
    }
    if (haClasse && a.classe.isEmpty())
        return QStringLiteral("manca la classe");
    if (iniziaComeFormula(a.classe))
        return QStringLiteral("la classe «%1» comincia con un segno (=, +, -, @)").arg(a.classe);
    if (!caratteriStampabili(a.classe))
        return QStringLiteral("la classe contiene caratteri non validi");
    if (a.classe.size() > kCaratteriClasse)
        return QStringLiteral("la classe è troppo lunga (più di %1 caratteri)").arg(kCaratteriClasse);
    return {};
}

AnteprimaAnagrafe errore(const QString& testo)
{
    AnteprimaAnagrafe a;
    a.errore = testo;
    return a;
}

} // namespace

AnteprimaAnagrafe leggiAnagrafe(const QString& percorso)
{
    const QFileInfo info(percorso);
    if (!info.exists())
        return errore(QStringLiteral("Il file «%1» non esiste.").arg(percorso));
    if (info.isDir())
        return errore(QStringLiteral("«%1» è una cartella, non un file.").arg(percorso));
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return errore(QStringLiteral("Il file «%1» non si può leggere: controllare di avere il permesso di aprirlo.")
                          .arg(percorso));
    // Read no more than a roster can be, whatever the size says (a device, a pipe).
    const QByteArray dati = f.read(kByteAnagrafeMassimi + 1);
    if (dati.size() > kByteAnagrafeMassimi)
        return errore(QStringLiteral("Il file «%1» è troppo grande per un elenco di alunni (più di %2 MB).")
                          .arg(percorso)
                          .arg(kByteAnagrafeMassimi / (1024 * 1024)));
    if (f.error() != QFileDevice::NoError)
        return errore(QStringLiteral("Il file «%1» non si può leggere fino in fondo.").arg(percorso));
    return leggiAnagrafeDa(dati, percorso);
}

AnteprimaAnagrafe leggiAnagrafeDa(const QByteArray& contenuto, const QString& nomeFile)
{
    if (contenuto.startsWith("PK\x03\x04") || contenuto.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return errore(QStringLiteral("Il file «%1» è un foglio di calcolo, non un file CSV: aprirlo, salvarlo come "
                                     "CSV e riprovare.")
                          .arg(nomeFile));
    if (contenuto.startsWith("\xFF\xFE") || contenuto.startsWith("\xFE\xFF"))
        return errore(
            QStringLiteral("Il file «%1» è scritto in UTF-16: salvarlo come CSV in UTF-8 e riprovare.").arg(nomeFile));
    if (contenuto.contains('\0'))
        return errore(QStringLiteral("Il file «%1» non è un file di testo: un elenco di alunni va salvato come CSV.")
                          .arg(nomeFile));

    AnteprimaAnagrafe a;
    // Composed (NFC), as a keyboard types accents: "ò", not "o" and a combining accent as some programs save it.
    // Without the BOMs that a file saved again, or files put together, have within.
    QString testo = decodifica(contenuto, &a.codifica).normalized(QString::NormalizationForm_C);
    testo.remove(QChar(0xFEFF));
    if (testo.trimmed().isEmpty())
        return errore(QStringLiteral("Il file «%1» è vuoto.").arg(nomeFile));

    // The separator under which a title line names most columns; without one, the one the file's first lines
    // have most of. The file is then read whole with it.
    struct Lettura
    {
        QChar separatore;
        QList<Record> record;
        qsizetype intestazione = -1;
        int titoli = 0;
        qsizetype separatori = 0;
    };
    std::optional<Lettura> conTitoli, senzaTitoli;
    for (const QChar sep : kSeparatori) {
        Lettura l{sep, leggiRecord(testo, sep, kRecordDiProva)};
        l.intestazione = trovaIntestazione(l.record, &l.titoli);
        for (const Record& r : l.record)
            l.separatori += r.campi.size() - 1;
        if (l.intestazione >= 0 && (!conTitoli || l.titoli > conTitoli->titoli))
            conTitoli = l;
        if (!senzaTitoli || l.separatori > senzaTitoli->separatori)
            senzaTitoli = std::move(l);
    }
    const Lettura& lettura = conTitoli ? *conTitoli : *senzaTitoli;
    const QList<Record> record = leggiRecord(testo, lettura.separatore);
    const qsizetype intestazione = lettura.intestazione;
    a.separatore = lettura.separatore;

    qsizetype cognome = -1, nome = -1, classe = -1;
    qsizetype primo = 0;
    if (intestazione >= 0) {
        a.intestazione = true;
        const QStringList& titoli = record[intestazione].campi;
        for (qsizetype c = titoli.size() - 1; c >= 0; --c) {
            switch (colonna(titoli[c])) {
            case Colonna::Cognome:
                cognome = c;
                break;
            case Colonna::Nome:
                nome = c;
                break;
            case Colonna::Classe:
                classe = c;
                break;
            case Colonna::Altra:
                break;
            }
        }
        for (qsizetype i = 0; i < intestazione; ++i)
            if (!record[i].vuoto())
                a.rifiutate.append({record[i].riga, testoRiga(testo, record[i]),
                                    QStringLiteral("prima della riga dei titoli: non letta")});
        primo = intestazione + 1;
    } else {
        const Record* primoRecord = nullptr;
        for (const Record& r : record)
            if (!r.vuoto()) {
                primoRecord = &r;
                break;
            }
        if (!primoRecord) // separators and blanks only
            return errore(QStringLiteral("Il file «%1» è vuoto.").arg(nomeFile));
        if (primoRecord->campi.size() > 1 || colonna(primoRecord->campi.value(0)) != Colonna::Altra)
            return errore(QStringLiteral("Nel file «%1» manca la colonna Nome: la prima riga deve dare i titoli "
                                         "delle colonne (Cognome, Nome, Classe, in qualsiasi ordine), oppure ogni "
                                         "riga deve avere un solo nome.")
                              .arg(nomeFile));
        nome = 0;
    }
    a.haCognome = cognome >= 0;
    a.haClasse = classe >= 0;

    QHash<QString, int> giaLetti; // a pupil's folded fields: the line that first had them
    for (qsizetype i = primo; i < record.size(); ++i) {
        const Record& r = record[i];
        if (r.vuoto())
            continue;
        auto rifiuta = [&](const QString& motivo) { a.rifiutate.append({r.riga, testoRiga(testo, r), motivo}); };
        if (!r.chiuso) {
            rifiuta(QStringLiteral("le virgolette aperte in questa riga non si chiudono"));
            continue;
        }
        AlunnoLetto alunno;
        alunno.riga = r.riga;
        if (intestazione < 0) {
            QStringList valori;
            for (const QString& c : r.campi)
                if (!c.trimmed().isEmpty())
                    valori << c.simplified();
            if (valori.size() > 1) {
                rifiuta(QStringLiteral("più di un valore, ma il file non ha la riga dei titoli (Cognome, Nome, "
                                       "Classe)"));
                continue;
            }
            alunno.nome = valori.value(0);
        } else {
            alunno.nome = r.campi.value(nome).simplified();
            if (cognome >= 0)
                alunno.cognome = r.campi.value(cognome).simplified();
            if (classe >= 0)
                alunno.classe = r.campi.value(classe).simplified();
        }
        if (const QString motivo = motivoRifiuto(alunno, a.haClasse); !motivo.isEmpty()) {
            rifiuta(motivo);
            continue;
        }
        const QString chiave = QStringList{alunno.cognome, alunno.nome, alunno.classe}.join(u'\n').toCaseFolded();
        if (const auto gia = giaLetti.constFind(chiave); gia != giaLetti.cend()) {
            rifiuta(QStringLiteral("ripete la riga %1").arg(*gia));
            continue;
        }
        giaLetti.insert(chiave, alunno.riga);
        a.alunni << alunno;
    }
    if (a.alunni.isEmpty() && a.rifiutate.isEmpty())
        return errore(
            QStringLiteral("Il file «%1» non contiene nessun alunno: c'è solo la riga dei titoli.").arg(nomeFile));
    return a;
}

} // namespace numerella

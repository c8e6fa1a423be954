#include "register/roster/NomiDaDigitare.h"

#include "core/Regole.h"
#include "register/PraticaRegistrata.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace numerella {

namespace {

bool inizioParola(QChar precedente)
{
    return precedente == u' ' || precedente == u'\'' || precedente == u'\u2019' || precedente == u'-';
}

// A name as a register exports it, written all in capitals or all in small letters, with a capital at the
// start of each word (after a blank, an apostrophe or a hyphen) and the rest small; a name in mixed case is
// kept as written ("McKenzie", "D'Amico"). Accents composed, as a keyboard types them.
QString inForma(const QString& testo)
{
    const QString t = testo.simplified().normalized(QString::NormalizationForm_C);
    if (t != t.toUpper() && t != t.toLower())
        return t;
    QString r = t.toLower();
    for (qsizetype i = 0; i < r.size(); ++i)
        if (i == 0 || inizioParola(r[i - 1]))
            r[i] = r[i].toUpper();
    return r;
}

// `base` then `coda`, the base cut (and its end trimmed) so that the whole fits the name box.
QString adatta(const QString& base, const QString& coda)
{
    const qsizetype spazio = kCaratteriNome - coda.size();
    const QString b = base.size() > spazio ? base.left(std::max<qsizetype>(1, spazio)).trimmed() : base;
    return (b + coda).left(kCaratteriNome);
}

// The surname's first `lettere` characters, taken on to a letter when they end on a blank or an apostrophe,
// with a dot unless they are the whole surname: "R.", "Ro.", "Di S.", "D'A.", "Ross".
QString iniziali(const QString& cognome, qsizetype lettere)
{
    qsizetype n = std::min(lettere, cognome.size());
    while (n < cognome.size() && !cognome[n - 1].isLetter())
        ++n;
    return n < cognome.size() ? cognome.left(n) + u'.' : cognome;
}

qsizetype prefissoComune(const QString& a, const QString& b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

struct AlunnoInEsame
{
    QString nome, cognome; // in form
    QString nudo;          // the first name as the box takes it
    QString chiaveNudo, chiaveCognome;
    bool nuovo = false;
};

// Whether `coda` leaves room for the first three letters of the first name (all of a shorter one).
bool entra(const AlunnoInEsame& a, const QString& coda)
{
    return kCaratteriNome - coda.size() >= std::min<qsizetype>(3, a.nome.size());
}

} // namespace

QList<NomeProposto> proponiNomiDaDigitare(const QList<AlunnoDaNominare>& alunni)
{
    const qsizetype n = alunni.size();
    std::vector<AlunnoInEsame> d(n);
    QHash<QString, QList<qsizetype>> gruppi; // pupils by the key of their bare first name
    for (qsizetype i = 0; i < n; ++i) {
        AlunnoInEsame& a = d[i];
        a.cognome = inForma(alunni[i].cognome);
        a.nome = inForma(alunni[i].nome);
        if (a.nome.isEmpty())
            a.nome = a.cognome;
        a.nudo = adatta(a.nome, {});
        a.chiaveNudo = chiaveAlunno(a.nudo);
        a.chiaveCognome = chiaveAlunno(a.cognome);
        a.nuovo = chiaveAlunno(alunni[i].nomeDaDigitare).isEmpty();
        gruppi[a.chiaveNudo] << i;
    }

    // Existing pupils keep their names, but the bare first name of a group that a new pupil joins, and a name
    // that an earlier pupil already has.
    QList<NomeProposto> esito(n);
    QSet<QString> presi;
    std::vector<bool> daNominare(n, false);
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i].nuovo) {
            daNominare[i] = true;
            continue;
        }
        const QList<qsizetype>& gruppo = gruppi[d[i].chiaveNudo];
        const bool ambiguo =
            gruppo.size() > 1 && std::any_of(gruppo.cbegin(), gruppo.cend(), [&](qsizetype j) { return d[j].nuovo; });
        const QString chiave = chiaveAlunno(alunni[i].nomeDaDigitare);
        if ((ambiguo && chiave == d[i].chiaveNudo) || presi.contains(chiave)) {
            daNominare[i] = true;
            esito[i].cambiato = true;
        } else {
            presi.insert(chiave);
            esito[i].nome = alunni[i].nomeDaDigitare;
        }
    }

    auto libero = [&](const QString& nome) {
        const QString chiave = chiaveAlunno(nome);
        if (chiave.isEmpty() || presi.contains(chiave))
            return false;
        presi.insert(chiave);
        return true;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const AlunnoInEsame& a = d[i];
        if (!daNominare[i] || a.nome.isEmpty()) // no name: nothing to propose
            continue;
        const QList<qsizetype>& gruppo = gruppi[a.chiaveNudo];
        QString& nome = esito[i].nome;
        const bool solo = gruppo.size() == 1;
        if (solo && libero(a.nudo)) {
            nome = a.nudo;
            continue;
        }
        // As many letters of the surname as tell it from the group's other surnames; more only when those
        // are taken and no one else in the group has the same surname; then a number.
        QString lettereScelte; // " R." before the number, when there is a surname
        int numero = solo ? 2 : 1;
        if (!a.cognome.isEmpty()) {
            qsizetype lettere = 1;
            bool unico = true;
            for (const qsizetype j : gruppo) {
                if (j == i)
                    continue;
                if (d[j].chiaveCognome == a.chiaveCognome)
                    unico = false;
                else
                    lettere = std::max(lettere, prefissoComune(a.chiaveCognome, d[j].chiaveCognome) + 1);
            }
            lettere = std::min(lettere, a.cognome.size());
            const qsizetype ultime = unico ? a.cognome.size() : lettere;
            bool trovato = false;
            for (qsizetype l = lettere; l <= ultime && !trovato && entra(a, u' ' + iniziali(a.cognome, l)); ++l)
                trovato = libero(nome = adatta(a.nome, u' ' + iniziali(a.cognome, l)));
            if (trovato)
                continue;
            if (entra(a, u' ' + iniziali(a.cognome, lettere) + QStringLiteral(" 2"))) {
                lettereScelte = u' ' + iniziali(a.cognome, lettere);
                numero = 2;
            }
        }
        // Each name taken rules out at most one number, and the number is always kept whole: this ends.
        for (;; ++numero) {
            const QString coda = u' ' + QString::number(numero);
            if (!entra(a, lettereScelte + coda))
                lettereScelte.clear();
            if (libero(nome = adatta(a.nome, lettereScelte + coda)))
                break;
        }
    }
    return esito;
}

QString motivoNomeNonValido(const QString& nome, const QStringList& altri)
{
    const QString chiave = chiaveAlunno(nome);
    if (chiave.isEmpty())
        return QStringLiteral("Il nome da digitare è vuoto.");
    if (nome.trimmed().size() > kCaratteriNome)
        return QStringLiteral("Il nome da digitare è più lungo di %1 caratteri: la casella del nome ne prende %1.")
            .arg(kCaratteriNome);
    for (const char32_t c : nome.toUcs4())
        if (!QChar::isPrint(c))
            return QStringLiteral("Il nome da digitare contiene caratteri che non si possono scrivere.");
    for (const QString& altro : altri)
        if (chiaveAlunno(altro) == chiave)
            return QStringLiteral("Il nome «%1» è già di un altro alunno di quest'anno.").arg(nome.trimmed());
    return {};
}

namespace {

// Lowrance and Wagner's algorithm: the table has a row and a column before the first, at "infinity"; for each
// character of `a`, the last row it was on (names are short: a list is quicker than a hash).
int distanza(std::u32string_view a, std::u32string_view b)
{
    const int m = int(a.size());
    const int n = int(b.size());
    const int infinito = m + n;
    std::vector<int> tabella(std::size_t(m + 2) * std::size_t(n + 2));
    auto d = [&](int i, int j) -> int& {
        return tabella[std::size_t(i + 1) * std::size_t(n + 2) + std::size_t(j + 1)];
    };
    d(-1, -1) = infinito;
    for (int i = 0; i <= m; ++i) {
        d(i, -1) = infinito;
        d(i, 0) = i;
    }
    for (int j = 0; j <= n; ++j) {
        d(-1, j) = infinito;
        d(0, j) = j;
    }
    std::vector<std::pair<char32_t, int>> ultimaRiga;
    auto rigaDi = [&](char32_t c) {
        for (const auto& [carattere, riga] : ultimaRiga)
            if (carattere == c)
                return riga;
        return 0;
    };
    for (int i = 1; i <= m; ++i) {
        int ultimaColonna = 0;
        for (int j = 1; j <= n; ++j) {
            const int k = rigaDi(b[j - 1]);
            const int l = ultimaColonna;
            int costo = 1;
            if (a[i - 1] == b[j - 1]) {
                costo = 0;
                ultimaColonna = j;
            }
            d(i, j) = std::min({d(i - 1, j - 1) + costo, d(i, j - 1) + 1, d(i - 1, j) + 1,
                                d(k - 1, l - 1) + (i - k - 1) + 1 + (j - l - 1)});
        }
        const auto gia =
            std::find_if(ultimaRiga.begin(), ultimaRiga.end(), [&](const auto& x) { return x.first == a[i - 1]; });
        if (gia != ultimaRiga.end())
            gia->second = i;
        else
            ultimaRiga.emplace_back(a[i - 1], i);
    }
    return d(m, n);
}

std::u32string puntiCodice(const QString& s)
{
    return s.toStdU32String();
}

} // namespace

int distanzaNomi(const QString& a, const QString& b)
{
    return distanza(puntiCodice(a), puntiCodice(b));
}

NomiVicini::NomiVicini(const QStringList& candidati)
{
    QSet<QString> viste;
    for (const QString& c : candidati) {
        const QString k = chiaveAlunno(c);
        if (k.isEmpty() || viste.contains(k))
            continue;
        viste.insert(k);
        m_candidati.push_back({c, k, puntiCodice(k)});
    }
    std::sort(m_candidati.begin(), m_candidati.end(),
              [](const Candidato& x, const Candidato& y) { return x.chiave < y.chiave; });
}

QList<Suggerimento> NomiVicini::suggerisci(const QString& nome, int quanti) const
{
    const std::u32string cercato = puntiCodice(chiaveAlunno(nome));
    if (cercato.empty() || quanti <= 0)
        return {};
    const int limite = std::max(1, int(cercato.size()) / 3);
    std::vector<Suggerimento> trovati;
    for (const Candidato& c : m_candidati) {
        // The distance is at least the difference of the lengths.
        if (std::abs(qsizetype(c.punti.size()) - qsizetype(cercato.size())) > limite)
            continue;
        const int d = distanza(cercato, c.punti);
        if (d <= limite)
            trovati.push_back({c.nome, d});
    }
    // By distance; among equals, by key, as the candidates are.
    std::stable_sort(trovati.begin(), trovati.end(),
                     [](const Suggerimento& x, const Suggerimento& y) { return x.distanza < y.distanza; });
    if (trovati.size() > std::size_t(quanti))
        trovati.resize(std::size_t(quanti));
    return QList<Suggerimento>(trovati.begin(), trovati.end());
}

QList<Suggerimento> suggerisciNomi(const QString& nome, const QStringList& candidati, int quanti)
{
    return NomiVicini(candidati).suggerisci(nome, quanti);
}

} // namespace numerella

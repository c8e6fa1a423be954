/*
 * Manages a school year's classes and their pupils. ricarica gathers the year's classes, every
 * class's pupils, the taken keys and, on the server, the chosen class's teachers in one worker
 * call, and mostraDati stores the result. The pupil table is filtered from the cached year list by
 * the chosen class id, so picking a class updates it before the fresh read arrives. Writes go
 * through ScrittureAnagrafe; its scritta signal calls ricarica, so the view always redraws from
 * the register after a change. m_nomeClasse carries the wanted class across reloads, including a
 * class just added.
 */
#include "teacher/views/VistaClassi.h"

#include "register/roster/Anagrafe.h"
#include "register/roster/NomiDaDigitare.h"
#include "teacher/actions/ImportaAlunni.h"
#include "teacher/data/FiloRegistro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace numerella::docente {

// Starting from "2024/2025", two steps back give "2022/2023". The second loop then adds four years
// through "2025/2026", stopping early if annoSeguente gives an empty string. Because each year has
// the same "YYYY/YYYY" form, the plain string sort puts them in time order.
QStringList anniProposti(const QString& corrente, const QString& anno)
{
    QStringList anni;
    QString a = corrente;
    for (int i = 0; i < 2; ++i) {
        const int primo = a.left(4).toInt() - 1;
        a = QStringLiteral("%1/%2").arg(primo).arg(primo + 1);
    }
    for (int i = 0; i < 4 && !a.isEmpty(); ++i, a = annoSeguente(a))
        anni << a;
    if (!anno.isEmpty() && !anni.contains(anno))
        anni << anno;
    anni.sort();
    return anni;
}

// The worker's result, carried back to the interface thread as one value. errore is set when a
// read failed, together with whatever was read before it.
struct VistaClassi::Dati
{
    bool suServer = false;
    QList<Classe> classi;
    QList<Iscritto> iscritti; // of the whole year
    QStringList docenti;      // of the chosen class, on the server
    QStringList chiavi;       // the year's keys taken that the role sees
    qint64 classe = 0;
    QString nomeClasse;
    QString errore;
};

namespace {

QVector<Colonna<Iscritto>> colonne()
{
    return {{QStringLiteral("Cognome"), [](const Iscritto& i) { return i.cognome; }, {}},
            {QStringLiteral("Nome"), [](const Iscritto& i) { return i.nome; }, {}},
            {QStringLiteral("Nome da digitare"), [](const Iscritto& i) { return i.nomeDaDigitare; }, {}}};
}

// The accessible name drops '&', which only marks the keyboard shortcut: "&Aggiungi" is read as
// "Aggiungi".
QPushButton* pulsante(const QString& testo, const QString& nome, QWidget* genitore)
{
    auto* p = new QPushButton(testo, genitore);
    p->setObjectName(nome);
    p->setAccessibleName(QString(testo).remove(u'&'));
    return p;
}

// The description serves both as the visible hint in the empty box and as the name read by screen
// readers.
QLineEdit* casella(const QString& descrizione, const QString& nome, QWidget* genitore)
{
    auto* c = new QLineEdit(genitore);
    c->setObjectName(nome);
    c->setPlaceholderText(descrizione);
    c->setAccessibleName(descrizione);
    return c;
}

} // namespace

VistaClassi::VistaClassi(QWidget* genitore)
    : Vista(genitore), m_anno(annoScolastico(QDate::currentDate())), m_modello(colonne()), m_ordinato(&m_modello)
{
    setObjectName(QStringLiteral("VistaClassi"));
    m_sceltaAnno = new QComboBox(this);
    m_sceltaAnno->setObjectName(QStringLiteral("SceltaAnno"));
    m_sceltaAnno->setAccessibleName(QStringLiteral("Anno scolastico"));
    // Offers the years around the current one, so a year can be picked without typing it.
    m_sceltaAnno->addItems(anniProposti(m_anno));
    m_sceltaAnno->setCurrentText(m_anno);
    auto* etichettaAnno = new QLabel(QStringLiteral("&Anno scolastico:"), this);
    etichettaAnno->setBuddy(m_sceltaAnno);
    m_titolo = new QLabel(this);
    m_titolo->setObjectName(QStringLiteral("TitoloClassi"));
    QFont grassetto = m_titolo->font();
    grassetto.setBold(true);
    m_titolo->setFont(grassetto);

    m_classi = new QListWidget(this);
    m_classi->setObjectName(QStringLiteral("ElencoClassi"));
    m_classi->setAccessibleName(QStringLiteral("Classi"));
    m_nuovaClasse = casella(QStringLiteral("Nuova classe (per esempio 2A)"), QStringLiteral("NomeNuovaClasse"), this);
    QPushButton* aggiungiClasse =
        pulsante(QStringLiteral("Aggiungi la classe"), QStringLiteral("AggiungiClasse"), this);

    m_tabella = new QTableView(this);
    m_tabella->setObjectName(QStringLiteral("TabellaIscritti"));
    m_tabella->setAccessibleName(QStringLiteral("Alunni della classe"));
    m_tabella->setModel(&m_ordinato);
    m_tabella->setSortingEnabled(true);
    // Pupils start ordered by surname.
    m_tabella->sortByColumn(0, Qt::AscendingOrder);
    m_tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabella->horizontalHeader()->setStretchLastSection(true);
    m_tabella->verticalHeader()->hide();

    m_cognome = casella(QStringLiteral("Cognome (si può lasciare vuoto)"), QStringLiteral("CognomeNuovo"), this);
    m_nome = casella(QStringLiteral("Nome"), QStringLiteral("NomeNuovo"), this);
    m_nomeDaDigitare = casella(QStringLiteral("Nome da digitare"), QStringLiteral("NomeDaDigitareNuovo"), this);
    QPushButton* aggiungiAlunno = pulsante(QStringLiteral("Aggiungi l'alunno"), QStringLiteral("AggiungiAlunno"), this);
    m_nomeScelto =
        casella(QStringLiteral("Nome da digitare dell'alunno scelto"), QStringLiteral("NomeDaDigitareScelto"), this);
    QPushButton* cambia =
        pulsante(QStringLiteral("Cambia il nome da digitare"), QStringLiteral("CambiaNomeDaDigitare"), this);
    QPushButton* importa = pulsante(QStringLiteral("Importa da CSV..."), QStringLiteral("ImportaCsv"), this);
    m_soloClasse = new QCheckBox(QStringLiteral("Solo gli alunni della classe scelta"), this);
    m_soloClasse->setObjectName(QStringLiteral("SoloClasseScelta"));
    m_soloClasse->setAccessibleName(m_soloClasse->text());

    // The lambdas read m_lettore when each write runs, not when the view is built, so a reader set
    // later is still used.
    m_scritture = new ScrittureAnagrafe([this] { return m_lettore; }, this);
    m_importazione =
        new ImportazioneClassi([this] { return m_lettore; }, [this] { return m_anno; }, *m_scritture, this);
    m_gruppoDocenti = new DocentiClassi(*m_scritture, this);
    // Shown by mostraDati only when the register is on the server.
    m_gruppoDocenti->hide();

    m_esito = new QLabel(this);
    m_esito->setObjectName(QStringLiteral("EsitoClassi"));
    m_esito->setWordWrap(true);

    auto* riga = new QHBoxLayout;
    riga->addWidget(etichettaAnno);
    riga->addWidget(m_sceltaAnno);
    riga->addWidget(m_titolo, 1);
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(m_classi, 1);
    sinistra->addWidget(m_nuovaClasse);
    sinistra->addWidget(aggiungiClasse);
    sinistra->addWidget(m_gruppoDocenti, 1);
    auto* nuovo = new QHBoxLayout;
    nuovo->addWidget(m_cognome);
    nuovo->addWidget(m_nome);
    nuovo->addWidget(m_nomeDaDigitare);
    nuovo->addWidget(aggiungiAlunno);
    auto* scelto = new QHBoxLayout;
    scelto->addWidget(m_nomeScelto, 1);
    scelto->addWidget(cambia);
    scelto->addSpacing(24);
    scelto->addWidget(m_soloClasse);
    scelto->addWidget(importa);
    auto* destra = new QVBoxLayout;
    destra->addWidget(m_tabella, 1);
    destra->addLayout(nuovo);
    destra->addLayout(scelto);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(sinistra, 1);
    corpo->addLayout(destra, 3);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(riga);
    colonna->addLayout(corpo, 1);
    colonna->addWidget(m_esito);

    connect(m_sceltaAnno, &QComboBox::textActivated, this, &VistaClassi::scegliAnno);
    // An empty name comes from the list being cleared. Re-selecting the class already shown would
    // only repeat the read.
    connect(m_classi, &QListWidget::currentTextChanged, this, [this](const QString& nome) {
        if (!nome.isEmpty() && nome != m_nomeClasse)
            scegliClasse(nome);
    });
    connect(m_tabella->selectionModel(), &QItemSelectionModel::selectionChanged, this, &VistaClassi::scegliIscritto);
    connect(m_cognome, &QLineEdit::textEdited, this, &VistaClassi::proponiNome);
    connect(m_nome, &QLineEdit::textEdited, this, &VistaClassi::proponiNome);
    // textEdited fires only on the teacher's own typing, not on proponiNome's setText. Clearing
    // the box lets proposals resume.
    connect(m_nomeDaDigitare, &QLineEdit::textEdited, this,
            [this](const QString& testo) { m_nomeToccato = !testo.isEmpty(); });
    connect(aggiungiClasse, &QPushButton::clicked, this, &VistaClassi::aggiungiClasse);
    connect(m_nuovaClasse, &QLineEdit::returnPressed, this, &VistaClassi::aggiungiClasse);
    connect(aggiungiAlunno, &QPushButton::clicked, this, &VistaClassi::aggiungiAlunno);
    connect(cambia, &QPushButton::clicked, this, &VistaClassi::cambiaNome);
    connect(importa, &QPushButton::clicked, this, &VistaClassi::importa);
    // A write done or refused: its words, then the view as the register is now.
    connect(m_scritture, &ScrittureAnagrafe::esito, m_esito, &QLabel::setText);
    connect(m_scritture, &ScrittureAnagrafe::rifiutata, this, &Vista::errore);
    connect(m_scritture, &ScrittureAnagrafe::scritta, this, &VistaClassi::ricarica);
    connect(m_importazione, &ImportazioneClassi::esito, m_esito, &QLabel::setText);
    connect(m_importazione, &ImportazioneClassi::errore, this, &Vista::errore);
    connect(m_importazione, &ImportazioneClassi::finita, this, &Vista::caricata);
    connect(m_gruppoDocenti, &DocentiClassi::errore, this, &Vista::errore);
}

QString VistaClassi::nomeEsportazione() const
{
    // With no class chosen, the trailing space left by the empty argument is trimmed away.
    return QStringLiteral("alunni della classe %1").arg(m_nomeClasse).trimmed();
}

void VistaClassi::scegliAnno(const QString& anno)
{
    // Text that annoSeguente cannot advance is not accepted as a year, and the view stays as it
    // was.
    if (annoSeguente(anno).isEmpty())
        return;
    // A year outside the offered list is added to it, so the combo can show it.
    if (m_sceltaAnno->findText(anno) < 0) {
        m_sceltaAnno->clear();
        m_sceltaAnno->addItems(anniProposti(annoScolastico(QDate::currentDate()), anno));
    }
    m_sceltaAnno->setCurrentText(anno);
    // The chosen class is forgotten only when the year really changes; ricarica then picks the new
    // year's first class.
    if (anno != m_anno) {
        m_anno = anno;
        m_nomeClasse.clear();
        m_classe = 0;
    }
    ricarica();
}

void VistaClassi::scegliClasse(const QString& nome)
{
    m_nomeClasse = nome;
    m_classe = 0;
    // The id comes from the last list read; a name not in it leaves 0, and a repeated name takes
    // the last match.
    for (const Classe& c : std::as_const(m_elenco))
        if (c.nome == nome)
            m_classe = c.id;
    // Shows the class's pupils at once from the cached year; ricarica then replaces them with a
    // fresh read.
    mostraIscritti();
    ricarica();
}

void VistaClassi::ricarica()
{
    if (!m_lettore)
        return;
    // Copied by value for the worker lambda, since the teacher may change year or class before it
    // runs.
    const QString anno = m_anno;
    const QString nomeClasse = m_nomeClasse;
    m_lettore->chiedi<Dati>(
        m_turno,
        [anno, nomeClasse](Accesso& a) {
            Dati d;
            d.suServer = a.letture().suServer();
            AccessoAnagrafe& anagrafe = a.anagrafe();
            const auto classi = anagrafe.classi(anno);
            if (!classi) {
                d.errore = QStringLiteral("Le classi dell'anno %1 non si possono leggere: %2.")
                               .arg(anno, classi.errore().testo);
                return d;
            }
            d.classi = *classi;
            for (const Classe& c : *classi) {
                // The first class is taken until one matches the wanted name. Asking for "2A"
                // among 1A and 2A first takes 1A, then 2A replaces it. A class just added is
                // therefore chosen once it appears.
                if (c.nome == nomeClasse || d.classe == 0) {
                    d.classe = c.id;
                    d.nomeClasse = c.nome;
                }
                const auto iscritti = anagrafe.iscritti(c.id);
                // A failure stops the read, returning the classes and the pupils of the classes
                // read before it.
                if (!iscritti) {
                    d.errore = QStringLiteral("Gli alunni della classe %1 non si possono leggere: %2.")
                                   .arg(c.nome, iscritti.errore().testo);
                    return d;
                }
                d.iscritti += *iscritti;
            }
            // On the server, only the names of the classes the role sees: one taken in another class is
            // refused by the database when the pupil is added.
            const auto chiavi = anagrafe.chiavi(anno);
            if (!chiavi) {
                d.errore =
                    QStringLiteral("I nomi dell'anno %1 non si possono leggere: %2.").arg(anno, chiavi.errore().testo);
                return d;
            }
            d.chiavi = *chiavi;
            // Teachers are read only on the server and only when a class exists. Their failure is
            // recorded but does not drop the rest of the data.
            if (d.suServer && d.classe != 0) {
                const auto docenti = anagrafe.docenti(d.classe);
                if (!docenti)
                    d.errore = QStringLiteral("I docenti della classe %1 non si possono leggere: %2.")
                                   .arg(d.nomeClasse, docenti.errore().testo);
                else
                    d.docenti = *docenti;
            }
            return d;
        },
        [this](const Dati& d, const ErroreRegistro&) { mostraDati(d); });
}

void VistaClassi::mostraDati(const Dati& d)
{
    m_elenco = d.classi;
    m_iscrittiAnno = d.iscritti;
    m_chiavi = d.chiavi;
    m_classe = d.classe;
    m_nomeClasse = d.nomeClasse;
    {
        // Without the blocker, clearing and refilling the list would fire currentTextChanged and
        // start scegliClasse and another read.
        const QSignalBlocker blocco(m_classi);
        m_classi->clear();
        for (const Classe& c : d.classi) {
            m_classi->addItem(c.nome);
            if (c.id == d.classe)
                m_classi->setCurrentRow(m_classi->count() - 1);
        }
    }
    m_gruppoDocenti->setVisible(d.suServer);
    m_gruppoDocenti->mostra(d.classe, d.nomeClasse, d.docenti);
    mostraIscritti();
    // Partial data is shown first, then the error is reported, and caricata is emitted either way.
    if (!d.errore.isEmpty())
        emit errore(d.errore);
    emit caricata();
}

void VistaClassi::mostraIscritti()
{
    // The year's pupils are filtered by class id. With m_classe 0, no pupil matches and the title
    // says the year has no class.
    QVector<Iscritto> righe;
    for (const Iscritto& i : std::as_const(m_iscrittiAnno))
        if (i.classe == m_classe)
            righe.append(i);
    m_titolo->setText(
        m_classe == 0
            ? QStringLiteral("Nessuna classe nell'anno scolastico %1").arg(m_anno)
            : QStringLiteral("Classe %1, anno scolastico %2: %3 alunni").arg(m_nomeClasse, m_anno).arg(righe.size()));
    m_modello.impostaRighe(std::move(righe));
    // The rows have just been replaced, so the previous pupil's name to type no longer belongs to
    // a chosen row.
    m_nomeScelto->clear();
}

void VistaClassi::scegliIscritto()
{
    const QModelIndexList scelte = m_tabella->selectionModel()->selectedRows();
    // The selected row is in the sorted proxy and is mapped back to m_modello; no selection
    // empties the box.
    const int r = scelte.isEmpty() ? -1 : m_ordinato.origine(scelte.first());
    m_nomeScelto->setText(r >= 0 ? m_modello.riga(r).nomeDaDigitare : QString());
}

void VistaClassi::proponiNome()
{
    if (m_nomeToccato)
        return;
    // As an import of this one pupil would propose it: unique among the year's names to type and assigned
    // spellings the role sees.
    AnteprimaAnagrafe uno;
    uno.alunni = {{m_cognome->text().simplified(), m_nome->text().simplified(), m_nomeClasse, 1}};
    // The one-row preview is marked as having a header, a surname and a class column, so the
    // planner reads every field given.
    uno.intestazione = uno.haCognome = uno.haClasse = true;
    QString proposto;
    // A name and a chosen class are both needed. Otherwise the proposal is cleared by setting an
    // empty text.
    if (!uno.alunni.first().nome.isEmpty() && m_classe != 0) {
        const PianoImportazione piano = pianificaImportazione(uno, m_nomeClasse, m_elenco, m_iscrittiAnno, m_chiavi);
        // If the plan adds no pupil, nothing is proposed.
        if (!piano.nuovi.isEmpty())
            proposto = piano.nuovi.first().nomeDaDigitare;
    }
    m_nomeDaDigitare->setText(proposto);
}

void VistaClassi::aggiungiClasse()
{
    // simplified trims the name and collapses inner runs of spaces, so "  2  A " becomes "2 A".
    const QString nome = m_nuovaClasse->text().simplified();
    if (nome.isEmpty()) {
        emit errore(QStringLiteral("Scrivi il nome della classe, per esempio 2A."));
        return;
    }
    const QString anno = m_anno;
    // Setting the wanted class before the write makes the reload that follows the write select the
    // new class.
    m_nomeClasse = nome;
    m_nuovaClasse->clear();
    m_scritture->aggiungiClasse(anno, nome);
}

void VistaClassi::aggiungiAlunno()
{
    if (m_classe == 0) {
        emit errore(QStringLiteral("Scegli prima una classe, o aggiungine una."));
        return;
    }
    const QString cognome = m_cognome->text().simplified();
    const QString nome = m_nome->text().simplified();
    // The surname may stay empty; the name may not.
    if (nome.isEmpty()) {
        emit errore(QStringLiteral("Scrivi il nome dell'alunno."));
        return;
    }
    // An empty name to type is filled with the proposal before checking, even if the teacher had
    // cleared it by hand.
    if (m_nomeDaDigitare->text().trimmed().isEmpty()) {
        m_nomeToccato = false;
        proponiNome();
    }
    const QString daDigitare = m_nomeDaDigitare->text().trimmed();
    // The name is checked against every name to type in the year, not only those in the chosen
    // class.
    QStringList altri;
    for (const Iscritto& i : std::as_const(m_iscrittiAnno))
        altri << i.nomeDaDigitare;
    if (const QString motivo = motivoNomeNonValido(daDigitare, altri); !motivo.isEmpty()) {
        emit errore(motivo);
        return;
    }
    // The fields are cleared and the flag reset before the write, so the next pupil starts from
    // empty boxes and fresh proposals.
    const qint64 classe = m_classe;
    m_cognome->clear();
    m_nome->clear();
    m_nomeDaDigitare->clear();
    m_nomeToccato = false;
    m_scritture->aggiungiIscritto(classe, m_nomeClasse, cognome, nome, daDigitare);
}

void VistaClassi::cambiaNome()
{
    const QModelIndexList scelte = m_tabella->selectionModel()->selectedRows();
    const int r = scelte.isEmpty() ? -1 : m_ordinato.origine(scelte.first());
    if (r < 0) {
        emit errore(QStringLiteral("Scegli prima un alunno nell'elenco della classe."));
        return;
    }
    const Iscritto iscritto = m_modello.riga(r);
    const QString daDigitare = m_nomeScelto->text().trimmed();
    QStringList altri;
    // The pupil's own current name is left out, so it is not compared against itself.
    for (const Iscritto& i : std::as_const(m_iscrittiAnno))
        if (i.id != iscritto.id)
            altri << i.nomeDaDigitare;
    if (const QString motivo = motivoNomeNonValido(daDigitare, altri); !motivo.isEmpty()) {
        emit errore(motivo);
        return;
    }
    m_scritture->cambiaNomeDaDigitare(iscritto, daDigitare);
}

void VistaClassi::aggiungiDocente()
{
    m_gruppoDocenti->aggiungi();
}

void VistaClassi::togliDocente()
{
    m_gruppoDocenti->togli();
}

void VistaClassi::importa()
{
    // Without a reader nothing is started. The checkbox limits the import to the chosen class.
    if (m_lettore)
        m_importazione->importa(m_anno, m_nomeClasse, m_soloClasse->isChecked());
}

} // namespace numerella::docente

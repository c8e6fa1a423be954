/*
 * A group box that shows the chosen class's teachers, with a field for a login name and buttons to
 * give or take the class. mostra sets the class that the buttons act on. aggiungi and togli only
 * hand the write to ScrittureAnagrafe, which runs it and reports the outcome. The list changes
 * only when mostra is called again. Missing input is reported through errore.
 */
#include "teacher/views/DocentiClassi.h"

#include "teacher/views/ScrittureAnagrafe.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace numerella::docente {

DocentiClassi::DocentiClassi(ScrittureAnagrafe& scritture, QWidget* genitore)
    : QGroupBox(QStringLiteral("Docenti della classe"), genitore), m_scritture(scritture)
{
    // Object names give the widgets stable names for findChild-style lookup. Accessible names are
    // what screen readers announce.
    setObjectName(QStringLiteral("GruppoDocenti"));
    setAccessibleName(title());
    m_docenti = new QListWidget(this);
    m_docenti->setObjectName(QStringLiteral("ElencoDocenti"));
    m_docenti->setAccessibleName(QStringLiteral("Docenti della classe"));
    m_ruolo = new QLineEdit(this);
    m_ruolo->setObjectName(QStringLiteral("RuoloDocente"));
    m_ruolo->setPlaceholderText(QStringLiteral("Nome di accesso del docente"));
    m_ruolo->setAccessibleName(m_ruolo->placeholderText());
    // Each button is parented to the group and announces its own text as its accessible name.
    const auto pulsante = [this](const QString& testo, const QString& nome) {
        auto* p = new QPushButton(testo, this);
        p->setObjectName(nome);
        p->setAccessibleName(testo);
        return p;
    };
    QPushButton* aggiungi = pulsante(QStringLiteral("Assegna la classe"), QStringLiteral("AggiungiDocente"));
    QPushButton* togli = pulsante(QStringLiteral("Togli la classe al docente scelto"), QStringLiteral("TogliDocente"));
    auto* colonna = new QVBoxLayout(this);
    // Stretch factor 1 lets the list take all the extra height.
    colonna->addWidget(m_docenti, 1);
    colonna->addWidget(m_ruolo);
    colonna->addWidget(aggiungi);
    colonna->addWidget(togli);
    connect(aggiungi, &QPushButton::clicked, this, &DocentiClassi::aggiungi);
    connect(togli, &QPushButton::clicked, this, &DocentiClassi::togli);
}

void DocentiClassi::mostra(qint64 classe, const QString& nomeClasse, const QStringList& docenti)
{
    // Class 0 means no class is chosen, and both buttons then refuse with errore.
    m_classe = classe;
    m_nomeClasse = nomeClasse;
    m_docenti->clear();
    m_docenti->addItems(docenti);
}

void DocentiClassi::aggiungi()
{
    const QString ruolo = m_ruolo->text().trimmed();
    if (m_classe == 0 || ruolo.isEmpty()) {
        emit errore(QStringLiteral("Scegli una classe e scrivi il nome di accesso del docente."));
        return;
    }
    // The field is cleared once the write is queued; the list waits for the next mostra.
    m_ruolo->clear();
    m_scritture.assegnaDocente(m_classe, m_nomeClasse, ruolo);
}

void DocentiClassi::togli()
{
    // The text of the current item is the role removed from the class. Without a current item,
    // nothing is sent.
    const QListWidgetItem* scelto = m_docenti->currentItem();
    if (m_classe == 0 || !scelto) {
        emit errore(QStringLiteral("Scegli prima un docente nell'elenco dei docenti della classe."));
        return;
    }
    m_scritture.togliDocente(m_classe, m_nomeClasse, scelto->text());
}

} // namespace numerella::docente

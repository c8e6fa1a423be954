#pragma once
// The school's classes: a school year's classes, the chosen class's pupils with the name each one types,
// and the roster's editing (a class, a pupil by hand, a pupil's name to type, a CSV roster imported after
// its preview). On the school's server, also which teachers' roles have the chosen class (the office's
// editing). Every read and write goes through the window's reader (register/roster/Classi.h on its connection).
#include "register/roster/Classi.h"
#include "teacher/views/Tabella.h"
#include "teacher/views/Vista.h"

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace numerella::docente {

struct PianoImportazione;

// The school years offered: from two before the current one to the next, and `anno` when it is another.
QStringList anniProposti(const QString& corrente, const QString& anno = {});
// The teacher's text for a refusal of the store: `permesso` when the role may not, `duplicato` when a name
// is taken, otherwise `cosa` ("aggiungere la classe") with the store's own words.
QString testoRifiuto(const ErroreRegistro& errore, const QString& cosa, const QString& permesso,
                     const QString& duplicato);

// A view's writes, each on a line of its own: none overtakes (and so drops) another, as a newer read does an
// older one.
class Scritture
{
public:
    explicit Scritture(QObject* contesto) : m_contesto(contesto) {}
    // The line of a new write, kept until its answer comes (finita) or the view goes.
    Turno& nuova()
    {
        m_turni.push_back(std::make_unique<Turno>(m_contesto));
        return *m_turni.back();
    }
    void finita(const Turno* turno)
    {
        std::erase_if(m_turni, [turno](const std::unique_ptr<Turno>& t) { return t.get() == turno; });
    }

private:
    QObject* m_contesto;
    std::vector<std::unique_ptr<Turno>> m_turni;
};

// What the roster's import asks of the outside world, behind seams that tests replace.
struct ServiziClassi
{
    // The roster file to import (empty: the teacher gave up).
    std::function<QString()> fileAnagrafe;
    // Shows the import's preview; true when the teacher confirms.
    std::function<bool(QWidget* genitore, const PianoImportazione& piano, const QString& anno)> confermaImportazione;
};

class VistaClassi : public Vista
{
    Q_OBJECT
public:
    explicit VistaClassi(QWidget* genitore = nullptr);

    void usaServizi(ServiziClassi servizi) { m_servizi = std::move(servizi); }
    void ricarica() override;
    QAbstractItemModel* tabellaMostrata() override { return &m_ordinato; }
    QString nomeEsportazione() const override;
    bool principale() const override { return true; }

    // The actions, as the buttons run them.
    void scegliAnno(const QString& anno);
    void scegliClasse(const QString& nome);
    void aggiungiClasse();
    void aggiungiAlunno();
    void cambiaNome();
    void importa();
    void aggiungiDocente();
    void togliDocente();

    QString anno() const { return m_anno; }
    // The chosen class, 0 when none.
    qint64 classe() const { return m_classe; }
    FiltroTabella& modello() { return m_ordinato; }
    QListWidget* classi() const { return m_classi; }
    QListWidget* docenti() const { return m_docenti; }
    QGroupBox* gruppoDocenti() const { return m_gruppoDocenti; }
    QLabel* esito() const { return m_esito; }

private:
    struct Dati;
    // Runs a write on the reader; on success says `fatto` and reads again, otherwise `rifiuto` of the error.
    void scrivi(std::function<ErroreRegistro(AccessoAnagrafe&)> lavoro, const QString& fatto,
                std::function<QString(const ErroreRegistro&)> rifiuto);
    void mostraDati(const Dati& dati);
    void mostraIscritti();
    void proponiNome();
    void scegliIscritto();
    void salvaPiano(const PianoImportazione& piano);

    ServiziClassi m_servizi;
    QString m_anno;
    qint64 m_classe = 0;
    QString m_nomeClasse;
    QList<Classe> m_elenco;
    QList<Iscritto> m_iscrittiAnno; // every pupil of the year the role sees, for the names proposed
    QStringList m_chiavi;           // the year's keys taken, as chiaviDellAnno
    bool m_nomeToccato = false;     // the teacher wrote the new pupil's name to type
    Scritture m_scritture{this};
    Turno m_turnoImporta{this};
    ModelloRighe<Iscritto> m_modello;
    FiltroTabella m_ordinato;
    QComboBox* m_sceltaAnno;
    QLabel* m_titolo;
    QListWidget* m_classi;
    QLineEdit* m_nuovaClasse;
    QTableView* m_tabella;
    QLineEdit* m_cognome;
    QLineEdit* m_nome;
    QLineEdit* m_nomeDaDigitare;
    QLineEdit* m_nomeScelto;
    QCheckBox* m_soloClasse;
    QGroupBox* m_gruppoDocenti;
    QListWidget* m_docenti;
    QLineEdit* m_ruolo;
    QLabel* m_esito;
};

} // namespace numerella::docente

#pragma once
// The school's classes: a school year's classes, the chosen class's pupils with the name each one types,
// and the roster's editing (a class, a pupil by hand, a pupil's name to type: ScrittureAnagrafe; a CSV roster
// imported after its preview: ImportazioneClassi). On the school's server, also which teachers' roles have
// the chosen class (DocentiClassi). Every read and write goes through the window's reader
// (register/access/AccessoAnagrafe.h on its connection).
#include "register/roster/Classi.h"
#include "teacher/views/DocentiClassi.h"
#include "teacher/views/ImportazioneClassi.h"
#include "teacher/views/ScrittureAnagrafe.h"
#include "teacher/views/Tabella.h"
#include "teacher/views/Vista.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace numerella::docente {

// The school years offered: from two before the current one to the next, and `anno` when it is another.
QStringList anniProposti(const QString& corrente, const QString& anno = {});

class VistaClassi : public Vista
{
    Q_OBJECT
public:
    explicit VistaClassi(QWidget* genitore = nullptr);

    void usaServizi(ServiziClassi servizi) { m_importazione->usaServizi(std::move(servizi)); }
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
    QListWidget* docenti() const { return m_gruppoDocenti->elenco(); }
    QGroupBox* gruppoDocenti() const { return m_gruppoDocenti; }
    QLabel* esito() const { return m_esito; }

private:
    struct Dati;
    void mostraDati(const Dati& dati);
    void mostraIscritti();
    void proponiNome();
    void scegliIscritto();

    QString m_anno;
    qint64 m_classe = 0;
    QString m_nomeClasse;
    QList<Classe> m_elenco;
    QList<Iscritto> m_iscrittiAnno; // every pupil of the year the role sees, for the names proposed
    QStringList m_chiavi;           // the year's keys taken, as chiaviDellAnno
    bool m_nomeToccato = false;     // the teacher wrote the new pupil's name to type
    ScrittureAnagrafe* m_scritture;
    ImportazioneClassi* m_importazione;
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
    DocentiClassi* m_gruppoDocenti;
    QLabel* m_esito;
};

} // namespace numerella::docente

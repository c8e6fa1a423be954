#pragma once
// The teachers of the chosen class, on the school's server: the roles that have it, and the office's giving
// and taking of the class (ScrittureAnagrafe).
#include <QGroupBox>

class QLineEdit;
class QListWidget;

namespace numerella::docente {

class ScrittureAnagrafe;

class DocentiClassi : public QGroupBox
{
    Q_OBJECT
public:
    DocentiClassi(ScrittureAnagrafe& scritture, QWidget* genitore);

    // The class chosen (0: none) and its teachers' roles.
    void mostra(qint64 classe, const QString& nomeClasse, const QStringList& docenti);
    void aggiungi();
    void togli();
    QListWidget* elenco() const { return m_docenti; }

signals:
    void errore(const QString& testo);

private:
    ScrittureAnagrafe& m_scritture;
    qint64 m_classe = 0;
    QString m_nomeClasse;
    QListWidget* m_docenti;
    QLineEdit* m_ruolo;
};

} // namespace numerella::docente

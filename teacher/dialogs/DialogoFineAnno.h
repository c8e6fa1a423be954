#pragma once
// The move up of a year's classes: each class with the name it takes in the next year (proposed by
// nomeSeguente, editable) and its pupils, each with a tick box, all ticked. An unticked class stays where it
// is; an unticked pupil is left out of the new class.
#include "register/roster/Classi.h"

#include <QDialog>
#include <QSet>
#include <optional>

class QTreeWidget;

namespace numerella::docente {

struct ClasseDaPassare
{
    Classe classe;
    QList<Iscritto> iscritti;
};

struct SceltaPassaggio
{
    QList<Passaggio> passaggi;
    QSet<qint64> esclusi; // Iscritto::id
};

class DialogoFineAnno : public QDialog
{
    Q_OBJECT
public:
    DialogoFineAnno(const QString& anno, const QList<ClasseDaPassare>& classi, QWidget* genitore = nullptr);

    // One row per class (column 0 its name and tick box, column 1 its new name), its pupils as its children.
    QTreeWidget* albero() const { return m_albero; }
    SceltaPassaggio scelta() const;

private:
    QList<ClasseDaPassare> m_classi;
    QTreeWidget* m_albero;
};

} // namespace numerella::docente

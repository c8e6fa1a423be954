#pragma once
// What every view of the teacher's window is to the window: where it reads from, how it reads again, its
// table (the one exported), the name of that export, whether Print prints it, and the pupil it shows. The
// window asks these of the view on screen; a new view is one more class.
#include "teacher/data/FiloRegistro.h"
#include "teacher/data/Registro.h"

#include <QWidget>
#include <optional>

class QAbstractItemModel;

namespace numerella {
class FabbricaStampante;
class Messaggi;
} // namespace numerella

namespace numerella::docente {

class Vista : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The reader of the register open now; nullptr when none is. What was asked of the one before is
    // dropped.
    void usaFilo(FiloRegistro* lettore)
    {
        m_turno.annulla();
        m_lettore = lettore;
    }
    // Reads again what the view shows, as the register is now.
    virtual void ricarica() = 0;
    // The table as it is shown (sorted and filtered), as it is exported; nullptr for a view without one.
    virtual QAbstractItemModel* tabellaMostrata() { return nullptr; }
    // The exported file's proposed name, without its extension.
    virtual QString nomeEsportazione() const { return {}; }
    // Whether the Print action prints this view, and the print-out itself; false when nothing was printed.
    virtual bool stampabile() const { return false; }
    virtual bool stampa(FabbricaStampante& stampanti, Messaggi& messaggi);
    // The pupil shown or chosen here, for whose most-missed sums the window is asked; none for the class.
    virtual std::optional<Alunno> alunnoMostrato() const { return std::nullopt; }
    // The pupil whose practices Delete offers to delete from here.
    virtual std::optional<Alunno> alunnoDaCancellare() const { return alunnoMostrato(); }
    // A view the menus open directly (not reached from another), which the window opens again next time.
    virtual bool principale() const { return false; }

signals:
    void caricata();
    void errore(const QString& testo);

protected:
    FiloRegistro* m_lettore = nullptr;
    // The view's requests: the newest overtakes those before it.
    Turno m_turno{this};
};

} // namespace numerella::docente

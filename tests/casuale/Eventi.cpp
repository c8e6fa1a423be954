/*
 * Turns an Evento into real input for the program's windows and returns a one-line account of it.
 * applica first closes an open pop-up when the event reaches past it. It then dispatches on the
 * kind: keys go through QTest to the focus window or to the pop-up; clicks go to a control's
 * centre or to a raw point, after the window is brought forward as a window manager would; menu
 * entries are triggered directly; and the fake clock advances. risposta builds clears, digits and
 * an optional check from the card's right answer. guardaResoconto uses the same event and the
 * current screen to tell whether the event only opens or looks at a report.
 */
#include "Eventi.h"

#include "Programma.h"
#include "Schermo.h"
#include "platform/Finestra.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

namespace numerella::casuale {

namespace {

QString descriviWidget(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    // Lets an account name an unnamed widget by its class.
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// As a window manager does on a click: the window comes to the front and becomes active (not while a
// pop-up is open, which takes the click itself).
void portaDavanti(QWidget* finestra)
{
    // Does nothing while a pop-up is open or when the window is already active.
    if (popup() || finestra->isActiveWindow())
        return;
    finestra->raise();
    finestra->activateWindow();
    QCoreApplication::processEvents();
}

QString clicA(QWidget* finestra, const QString& nome, QPoint punto, bool doppio)
{
    // The click is sent to the native QWindow, so a window without one cannot be clicked.
    if (!visibile(finestra) || !finestra->windowHandle())
        return QStringLiteral("%1: window not on screen").arg(nome);
    portaDavanti(finestra);
    // Bringing the window forward runs events, which can hide it, so visibility is checked again.
    if (!visibile(finestra))
        return QStringLiteral("%1: window gone when brought to the front").arg(nome);
    // The widget is read before the click, which may change or close the window.
    const QString colpito = descriviWidget(finestra->childAt(punto));
    if (doppio)
        QTest::mouseDClick(finestra->windowHandle(), Qt::LeftButton, {}, punto);
    else
        QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, {}, punto);
    return QStringLiteral("%1 %2 (%3,%4) on %5")
        .arg(doppio ? QStringLiteral("double click") : QStringLiteral("click"), nome)
        .arg(punto.x())
        .arg(punto.y())
        .arg(colpito);
}

QString clicControllo(Programma& p, const QString& nome, const QString& controllo)
{
    QWidget* finestra = finestraDi(p, nome);
    if (!visibile(finestra))
        return QStringLiteral("click %1/%2: window not on screen").arg(nome, controllo);
    QWidget* c = finestra->findChild<QWidget*>(controllo);
    if (!visibile(c))
        return QStringLiteral("click %1/%2: control not on screen").arg(nome, controllo);
    // A direct child at (10,20) sized 80x30 has its rect centre at (39,14) and is clicked at
    // window point (49,34).
    const QPoint punto = c->mapTo(finestra, c->rect().center());
    return clicA(finestra, nome, punto, false);
}

QString tasto(Programma& p, const Evento& e)
{
    // Uses the focus window first and, when there is none, the open pop-up's window.
    QWindow* bersaglio = QGuiApplication::focusWindow();
    if (QWidget* aperto = popup(); !bersaglio && aperto)
        bersaglio = aperto->windowHandle();
    if (!bersaglio)
        return QStringLiteral("key %1: no active window").arg(QKeySequence(e.tasto | e.modificatori).toString());
    // Described before it is sent: the key may close the window that has the focus.
    QString nomeTasto = QKeySequence(e.tasto | e.modificatori).toString();
    // A key with no sequence name is described by its text.
    if (nomeTasto.isEmpty())
        nomeTasto = e.testo;
    const QString descrizione =
        QStringLiteral("key %1 to %2/%3")
            .arg(nomeTasto, popup() ? kPopup : finestraAttiva(p), descriviWidget(QApplication::focusWidget()));
    QTest::sendKeyEvent(QTest::Click, bersaglio, Qt::Key(e.tasto), e.testo, e.modificatori);
    return descrizione;
}

// A pupil who knows the answer: empties the box, enters the digits and, when `testo` is "check", checks.
QString risposta(Programma& p, const Evento& e)
{
    const QString esatta = QString::fromStdString(p.scheda.RispostaEsatta);
    const bool verifica = e.testo == QLatin1String("check");
    // On the keyboard, three backspaces clear at most three characters before the digits.
    if (e.tastierino)
        clicControllo(p, kEsercizio, QStringLiteral("cmdCancella"));
    else
        for (int i = 0; i < 3; ++i)
            tasto(p, Evento::diTasto(Qt::Key_Backspace, QStringLiteral("\b")));
    // Non-digit characters are skipped: an answer "1,5" enters 1 and then 5.
    for (const QChar c : esatta) {
        if (!c.isDigit())
            continue;
        if (e.tastierino)
            clicControllo(p, kEsercizio, tastoCifra(c));
        else
            tasto(p, Evento::diTasto(Qt::Key(Qt::Key_0 + c.digitValue()), QString(c)));
    }
    if (verifica && e.tastierino)
        clicControllo(p, kEsercizio, QStringLiteral("CmdVerifica"));
    else if (verifica)
        tasto(p, Evento::diTasto(Qt::Key_Return, QStringLiteral("\r")));
    // The account states the intent; the results of the individual clicks and keys are discarded.
    return QStringLiteral("right answer %1 %2%3")
        .arg(esatta, e.tastierino ? QStringLiteral("on the keypad") : QStringLiteral("typed"),
             verifica ? QStringLiteral(", checked") : QString());
}

} // namespace

Evento Evento::diTasto(Qt::Key tasto, const QString& testo, Qt::KeyboardModifiers m)
{
    Evento e;
    e.tipo = Tasto;
    e.tasto = tasto;
    e.testo = testo;
    e.modificatori = m;
    return e;
}

Evento Evento::clic(const QString& finestra, const QString& controllo)
{
    Evento e;
    e.tipo = Clic;
    e.finestra = finestra;
    e.controllo = controllo;
    return e;
}

Evento Evento::menu(const QString& finestra, const QString& voce)
{
    // Built as a click and then retyped, so controllo holds the menu entry's name.
    Evento e = clic(finestra, voce);
    e.tipo = Menu;
    return e;
}

Evento Evento::conTipo(Tipo tipo, const QString& finestra)
{
    Evento e;
    e.tipo = tipo;
    e.finestra = finestra;
    return e;
}

QString applica(Programma& p, const Evento& e)
{
    // A pop-up closes when the pupil reaches past it for a menu entry, a window's frame or its close box.
    if (QWidget* aperto = popup(); aperto && (e.tipo == Evento::Menu || e.tipo == Evento::Chiudi ||
                                              e.tipo == Evento::Attiva || e.tipo == Evento::Risposta)) {
        // The pop-up is closed before the event is dispatched; processEvents lets the close take
        // effect.
        aperto->close();
        QCoreApplication::processEvents();
    }
    switch (e.tipo) {
    case Evento::Tasto:
        return tasto(p, e);
    case Evento::Incolla: {
        QGuiApplication::clipboard()->setText(e.testo);
        QString mostrato = e.testo;
        // Newlines and tabs are escaped so that the account stays on one line.
        mostrato.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\t'), QLatin1String("\\t"));
        QString fatto = QStringLiteral("paste \"%1\": ").arg(mostrato) +
                        tasto(p, Evento::diTasto(Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier));
        // When a line edit has the focus, its text after the paste is added to the account.
        if (auto* casella = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            fatto += QStringLiteral(", the box holds \"%1\"").arg(casella->text());
        return fatto;
    }
    case Evento::Clic:
    case Evento::DoppioClic:
        // A named control takes precedence over punto.
        if (!e.controllo.isEmpty())
            return clicControllo(p, e.finestra, e.controllo);
        return clicA(finestraDi(p, e.finestra), e.finestra, e.punto, e.tipo == Evento::DoppioClic);
    case Evento::Menu: {
        QWidget* finestra = finestraDi(p, e.finestra);
        QAction* voce = visibile(finestra) ? voceMenu(finestra, e.controllo) : nullptr;
        if (!voce)
            return QStringLiteral("menu %1/%2: not available").arg(e.finestra, e.controllo);
        portaDavanti(finestra);
        // The action is triggered without opening the menu on screen.
        voce->trigger();
        return QStringLiteral("menu %1/%2").arg(e.finestra, e.controllo);
    }
    case Evento::Chiudi: {
        QWidget* finestra = finestraDi(p, e.finestra);
        if (!visibile(finestra))
            return QStringLiteral("close %1: not on screen").arg(e.finestra);
        finestra->close();
        return QStringLiteral("close %1").arg(e.finestra);
    }
    case Evento::Attiva: {
        QWidget* finestra = finestraDi(p, e.finestra);
        if (!visibile(finestra))
            return QStringLiteral("activate %1: not on screen").arg(e.finestra);
        // Unlike portaDavanti, this has no pop-up test; any pop-up was already closed above.
        finestra->raise();
        finestra->activateWindow();
        return QStringLiteral("activate %1").arg(e.finestra);
    }
    case Evento::Orologio:
        p.orologio.avanza(e.secondi);
        // Seconds are printed with two decimals: advancing 1.5 reads "clock +1.50 s".
        return QStringLiteral("clock +%1 s -> %2 (day %3)")
            .arg(e.secondi, 0, 'f', 2)
            .arg(p.orologio.ora, 0, 'f', 2)
            .arg(p.orologio.giorno);
    case Evento::Risposta:
        return risposta(p, e);
    }
    return {};
}

bool guardaResoconto(Programma& p, const Evento& e)
{
    static const QString stampa = QStringLiteral("FrmStampa");
    static const QString attestato = QStringLiteral("FrmAttestato");
    switch (e.tipo) {
    case Evento::Tasto:
    case Evento::Incolla: {
        // Keys on the review's "ESCI" empty the exercise times; every other key of a report only looks.
        const QString dove = finestraAttiva(p);
        const QWidget* fuoco = QApplication::focusWidget();
        if (dove == attestato)
            return true;
        return dove == stampa && !(fuoco && fuoco->objectName() == QLatin1String("Command1"));
    }
    case Evento::Clic:
    case Evento::DoppioClic: {
        QString controllo = e.controllo;
        if (controllo.isEmpty()) {
            QWidget* finestra = finestraDi(p, e.finestra);
            // For a bare-surface click, the control is whichever widget lies under punto.
            if (QWidget* c = visibile(finestra) ? finestra->childAt(e.punto) : nullptr)
                controllo = c->objectName();
        }
        if (e.finestra == attestato)
            return true;
        if (e.finestra == stampa)
            return controllo != QLatin1String("Command1");
        // In the exercise window, only CmdStampa opens a report.
        return e.finestra == kEsercizio && controllo == QLatin1String("CmdStampa");
    }
    case Evento::Menu:
        // Any entry of the print window counts, as do the exercise window's mnuStampa and
        // mnuAttestato.
        return e.finestra == stampa || (e.finestra == kEsercizio && (e.controllo == QLatin1String("mnuStampa") ||
                                                                     e.controllo == QLatin1String("mnuAttestato")));
    case Evento::Chiudi:
    case Evento::Attiva:
        // Closing or activating one of the two report windows only looks.
        return e.finestra == stampa || e.finestra == attestato;
    default:
        return false;
    }
}

} // namespace numerella::casuale
